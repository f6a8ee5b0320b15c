/*
 * Drives ReadAheadPolicy through a table of search-cost scenarios and checks the workers and
 * waiting flag it settles on. Each case builds a fresh policy, feeds its runs of alike searches in
 * order, then compares both results, naming the case when one fails.
 */
#include "read_ahead_policy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <initializer_list>

namespace ledgerly {
namespace {

using std::chrono::microseconds;

// A run of `count` searches alike.
struct Searches {
  int count;
  // Each search's time: it counts as waiting beyond 500 us plus 2 us an entry, as long from 50 us,
  // and as big from 256 entries.
  int micros;
  std::size_t entries;
};

// The workers the policy allows after each scenario of search costs, as a walk would feed them.
TEST(ReadAheadPolicyTest, WorkersFollowWhatSearchesCost) {
  const struct {
    const char* name;
    unsigned most_workers;
    unsigned processors;
    // With from_start the policy begins at most_workers, waiting unless that is 0, and no search
    // changes either.
    bool from_start;
    std::initializer_list<Searches> searches;
    // Expected after the last search: with {8, 9000, 5000}, 9000 - 2 x 5000 us is under the 500 us
    // bound, so no waiting, but 5000 entries are big, so 1 worker on 2 processors.
    unsigned workers;
    bool waits;
  } cases[] = {
      {"nothing seen yet", 16, 2, false, {}, 0, false},
      {"too few to tell", 16, 2, false, {{7, 400, 300}}, 0, false},
      {"one search that waited", 16, 2, false, {{1, 5000, 10}}, 0, false},
      {"the first searches all wait", 16, 2, false, {{2, 5000, 10}}, 16, true},
      {"a quick one among the first", 16, 2, false, {{1, 5000, 10}, {1, 20, 10}, {1, 5000, 10}},
       0, false},
      {"a slow start, then quick ones", 16, 2, false, {{2, 5000, 5}, {6, 20, 5}}, 0, false},
      {"small quick folders: alone", 16, 2, false, {{8, 20, 5}}, 0, false},
      {"big quick folders: one beside", 16, 2, false, {{8, 400, 300}}, 1, false},
      {"big folders on one processor: alone", 16, 1, false, {{8, 400, 300}}, 0, false},
      {"long searches of few entries: one beside", 16, 2, false, {{8, 70, 40}}, 1, false},
      {"half of them long", 16, 2, false, {{4, 20, 40}, {4, 70, 40}}, 1, false},
      {"fewer than half long", 16, 2, false, {{5, 20, 40}, {3, 70, 40}}, 0, false},
      {"one huge folder among small ones", 16, 2, false, {{7, 20, 5}, {1, 9000, 4000}}, 0, false},
      {"a folder's time explained by its entries", 16, 2, false, {{8, 9000, 5000}}, 1, false},
      {"searches that wait: all", 16, 2, false, {{8, 2000, 10}}, 16, true},
      {"waits on one processor too", 16, 1, false, {{8, 2000, 10}}, 16, true},
      {"waits within the budget", 3, 2, false, {{8, 2000, 10}}, 3, true},
      {"one quick search among waits", 16, 2, false, {{7, 2000, 10}, {1, 20, 10}}, 16, true},
      {"waits no more", 16, 2, false, {{8, 2000, 10}, {5, 20, 10}}, 0, false},
      {"one slow moment among quick ones", 16, 2, false, {{7, 20, 5}, {1, 50000, 5}}, 0, false},
      {"from the start", 16, 1, true, {}, 16, true},
      {"from the start, whatever the searches", 16, 2, true, {{8, 20, 5}}, 16, true},
      {"off", 0, 2, false, {{8, 2000, 60}}, 0, false},
      {"off from the start", 0, 2, true, {}, 0, false},
  };
  for (const auto& c : cases) {
    ReadAheadPolicy policy(c.most_workers, c.processors, c.from_start);
    for (const Searches& run : c.searches) {
      // Searches go in one at a time, in the order of the runs, since the policy decides again
      // after each.
      for (int i = 0; i < run.count; ++i) policy.CountSearch(microseconds(run.micros), run.entries);
    }
    EXPECT_EQ(policy.Workers(), c.workers) << c.name;
    EXPECT_EQ(policy.SearchesWait(), c.waits) << c.name;
  }
}

}  // namespace
}  // namespace ledgerly
