// This system's FileReplacement on real files in a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "listing_file.h"
#include "path_units.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode; a missing file reads as an empty string.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes the bytes exactly as given, with no newline translation.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ReplaceFileTest : ::testing::Test {
  ReplaceFileTest() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The shared folder's name has non-ASCII letters, so every save passes a non-ASCII path
    // through PathUnits; each test gets a subfolder named after itself.
    dir = fs::temp_directory_path() / fs::path(u"ledgerly replace \u00e9t\u00e9") / test;
    // Clears anything an earlier run left under the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ReplaceFileTest() override {
    fs::remove_all(dir);
    std::error_code ignored;
    // Removing a folder that still holds files fails; the error_code form keeps that failure from
    // throwing.
    fs::remove(dir.parent_path(), ignored);  // when no other test's folder is left in it
  }

  // The names in the scratch folder: a failed save leaves no new file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // directory_iterator gives no set order, hence the sort before comparing.
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  SaveError Save(const fs::path& target, const std::string& bytes) {
    std::unique_ptr<FileReplacement> file = NewFileReplacement();
    SaveError error = file->Begin(PathUnits(target));
    if (error == SaveError::kNone) error = file->Write(bytes);
    if (error == SaveError::kNone) error = file->Commit();
    return error;
  }

  fs::path dir;
};

TEST_F(ReplaceFileTest, MakesANewFileAndReplacesAnOldOneWhole) {
  const fs::path target = dir / "list.txt";
  EXPECT_EQ(Save(target, "one\n"), SaveError::kNone);
  EXPECT_EQ(Contents(target), "one\n");
  // Saving over an existing file must also leave nothing but list.txt behind, as Names checks
  // below.
  EXPECT_EQ(Save(target, "two, longer\n"), SaveError::kNone);
  EXPECT_EQ(Contents(target), "two, longer\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"list.txt"});
}

TEST_F(ReplaceFileTest, AReplacementNotCommittedLeavesTheOldFileAndNoOther) {
  const fs::path target = dir / "list.txt";
  Put(target, "old");
  {
    std::unique_ptr<FileReplacement> file = NewFileReplacement();
    ASSERT_EQ(file->Begin(PathUnits(target)), SaveError::kNone);
    ASSERT_EQ(file->Write("new, never committed"), SaveError::kNone);
  }
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"list.txt"});
}

TEST_F(ReplaceFileTest, AFolderOfThatNameOrNoFolderToPutItInIsRefused) {
  fs::create_directory(dir / "taken");
  Put(dir / "taken" / "inside", "kept");
  // The refusal must leave the folder's contents as they were, as the next line checks.
  EXPECT_EQ(Save(dir / "taken", "x"), SaveError::kIsFolder);
  EXPECT_EQ(Contents(dir / "taken" / "inside"), "kept");
  // The parent folder "nowhere" does not exist.
  EXPECT_EQ(Save(dir / "nowhere" / "list.txt", "x"), SaveError::kNoFolder);
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace ledgerly
