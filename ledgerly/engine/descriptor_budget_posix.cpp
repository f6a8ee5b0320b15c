/*
 * Derives the walk's descriptor budget from the process's current soft limit on open files.
 */
#include <sys/resource.h>

#include <limits>

#include "descriptor_budget.h"

namespace ledgerly {

DescriptorBudget WalkDescriptorBudget() {
  rlimit limit{};
  // If the limit cannot be read, it falls back to the budget for 1,024 files, the same as on
  // Windows.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return BudgetForOpenFiles(1024);
  // An unlimited soft limit becomes the largest 64-bit value, which BudgetForOpenFiles clamps to
  // its ceilings.
  return BudgetForOpenFiles(limit.rlim_cur == RLIM_INFINITY
                                ? std::numeric_limits<std::uint64_t>::max()
                                : static_cast<std::uint64_t>(limit.rlim_cur));
}

}  // namespace ledgerly
