#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "processors.h"

namespace ledgerly {
namespace {

// A process held to some processors (as `taskset` holds it) counts only those: on one, a
// second thread could only take turns with the first.
TEST(UsableProcessorsTest, CountsOnlyTheProcessorsTheProcessMayRunOn) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&allowed)));

  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  unsigned held_to_one = 0;
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) held_to_one = UsableProcessors();
  });
  held.join();
  EXPECT_EQ(held_to_one, 1u);
}

}  // namespace
}  // namespace ledgerly
