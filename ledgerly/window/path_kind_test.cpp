// KindOfPath of this system on real entries in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "opened_folder.h"
#include "path_units.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

TEST(KindOfPath, TellsFoldersFilesAndWhatIsNotThere) {
  // The name holds a space and a non-ASCII letter so that PathUnits' conversion of such names
  // reaches KindOfPath. remove_all first clears anything an earlier run left behind.
  const fs::path dir = fs::temp_directory_path() / fs::path(u"ledgerly kind \u00e9t\u00e9");
  fs::remove_all(dir);
  fs::create_directories(dir / "sub folder");
  std::ofstream(dir / "file.txt") << "x";
  EXPECT_EQ(KindOfPath(PathUnits(dir)), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(PathUnits(dir / "sub folder")), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(PathUnits(dir / "file.txt")), PathKind::kFile);
  EXPECT_EQ(KindOfPath(PathUnits(dir / "gone")), PathKind::kMissing);
  // A path going on below a regular file counts as missing, not unreadable, as ENOTDIR does in the
  // POSIX form.
  EXPECT_EQ(KindOfPath(PathUnits(dir / "file.txt" / "below")), PathKind::kMissing);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ledgerly
