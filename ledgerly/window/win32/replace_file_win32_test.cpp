// What only Windows' FileReplacement shows: a read-only file is left as it is.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "listing_file.h"

namespace ledgerly {
namespace {

namespace fs = std::filesystem;

// Begin must return kReadOnlyFile; afterwards the file still reads "old" and the directory holds
// one entry, the target.
TEST(Win32Replace, AReadOnlyFileIsLeftAsItIsAndNoOtherFileStays) {
  const fs::path dir = fs::temp_directory_path() / "ledgerly-replace-read-only";
  // Clearing leftovers first keeps that count of one true even after an earlier run stopped
  // midway.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path target = dir / "list.txt";
  std::ofstream(target, std::ios::binary) << "old";
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  std::unique_ptr<FileReplacement> file = NewFileReplacement();
  const std::wstring& native = target.native();
  EXPECT_EQ(file->Begin(std::u16string(native.begin(), native.end())), SaveError::kReadOnlyFile);
  // Destroying the replacement before the checks means they see only what remains once it is gone.
  file.reset();
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old");
  in.close();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // The read-only flag is cleared so the file can be deleted along with the directory.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ledgerly
