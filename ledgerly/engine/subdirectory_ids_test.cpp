#include "subdirectory_ids.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ledgerly {
namespace {

// Each subdirectory is found once by its name, in whatever order they are opened, and the
// directory is done with once all were; a name given twice keeps the id given last.
TEST(SubdirectoryIdsTest, EachNameIsTakenOnceWithItsId) {
  SubdirectoryIds ids;
  EXPECT_TRUE(ids.Empty());
  for (int i = 0; i < 300; ++i) ids.Add("dir " + std::to_string(i), 1000 + i);
  ids.Add("dir 7", 7);
  ids.Add("Dir 7", 8);  // names differ in case: two directories
  ids.Sort();
  EXPECT_FALSE(ids.Empty());
  EXPECT_EQ(ids.Take("dir 7"), std::optional<std::int64_t>(7));
  EXPECT_EQ(ids.Take("dir 7"), std::nullopt);
  EXPECT_EQ(ids.Take("Dir 7"), std::optional<std::int64_t>(8));
  EXPECT_EQ(ids.Take("dir 300"), std::nullopt);
  EXPECT_EQ(ids.Take(""), std::nullopt);
  for (int i = 299; i >= 0; --i) {
    if (i == 7) continue;
    EXPECT_FALSE(ids.AllTaken()) << i;
    EXPECT_EQ(ids.Take("dir " + std::to_string(i)), std::optional<std::int64_t>(1000 + i)) << i;
  }
  EXPECT_TRUE(ids.AllTaken());
}

}  // namespace
}  // namespace ledgerly
