#include "shell_sort.h"

namespace ledgerly {

std::vector<std::int64_t> ShellGaps(std::int64_t count) {
  std::vector<std::int64_t> gaps;
  if (count < 2) return gaps;
  for (std::int64_t gap = ShellGapAfter(count); gap > 0; gap = ShellGapAfter(gap)) {
    gaps.push_back(gap);
  }
  return gaps;
}

}  // namespace ledgerly
