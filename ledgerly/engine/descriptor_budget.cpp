#include "descriptor_budget.h"

#include <algorithm>

#include "read_ahead_tuning.h"

namespace ledgerly {

DescriptorBudget BudgetForOpenFiles(std::uint64_t open_file_limit) {
  const std::uint64_t share = open_file_limit / kOpenFileShareDivisor;
  DescriptorBudget budget;
  // An eighth of the share for searches leaves most of it to held parents, which save a walk
  // from the root for every directory.
  budget.searches = static_cast<unsigned>(
      std::clamp<std::uint64_t>(share / 8, 1, std::uint64_t{kReadAheadThreads} + 1));
  const std::uint64_t for_searches = std::uint64_t{budget.searches} * kDescriptorsPerSearch;
  budget.held_directories = static_cast<std::size_t>(std::min<std::uint64_t>(
      share > for_searches ? share - for_searches : 0, kMaxHeldDirectories));
  return budget;
}

}  // namespace ledgerly
