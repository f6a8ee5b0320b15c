#include "descriptor_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "read_ahead_tuning.h"

namespace ledgerly {
namespace {

// A walk keeps to a quarter of the open files a process may hold, searches first: however low
// the limit, the walk's own search has its place, and what held parents get is what is left.
TEST(DescriptorBudgetTest, WalkKeepsToAQuarterOfTheOpenFileLimit) {
  const struct {
    std::uint64_t limit;
    unsigned searches;
    std::size_t held;
  } cases[] = {
      {0, 1, 0},     {8, 1, 0},      {16, 1, 1},      {32, 1, 5},
      {64, 2, 10},   {128, 4, 20},   {1024, 17, 205}, {4096, 17, 256},
      {std::numeric_limits<std::uint64_t>::max(), 17, 256},
  };
  for (const auto& c : cases) {
    const DescriptorBudget budget = BudgetForOpenFiles(c.limit);
    EXPECT_EQ(budget.searches, c.searches) << c.limit;
    EXPECT_EQ(budget.held_directories, c.held) << c.limit;
    if (c.limit >= 4 * kDescriptorsPerSearch) {
      EXPECT_LE(budget.searches * kDescriptorsPerSearch + budget.held_directories, c.limit / 4)
          << c.limit;
    }
  }
}

}  // namespace
}  // namespace ledgerly
