/*
 * These tests cover the path helpers and folder opening of opened_folder.h. AbsolutePath joins a
 * relative path to a working folder and drops ".", ".." and doubled separators under either style,
 * and FolderOfPath gives a parent that stops at a root. OpenFolderOf runs against FakeLists and a
 * map-backed PathKindOf, and the tests check the order of calls the lists log and that a refusal
 * leaves folder and drive as they were. DroppedFolder picks the folder to open from a drop.
 */
#include "opened_folder.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_form_lists.h"

namespace ledgerly {
namespace {

using testing::Ascii;
using testing::FakeLists;
using Log = std::vector<std::string>;

// Each row is a path, the working folder, the style and the result. ".." past the root stays at
// "/", a bare "\top" takes the working folder's drive, "e:x" on another drive is rooted at that
// drive, and ".." cannot climb above a UNC share.
TEST(AbsolutePath, IsMadeWholeAndPlainOnEitherStyle) {
  struct Case {
    std::u16string path, working;
    PathStyle style;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"/a/b", u"/w", kPosixPaths, u"/a/b"},
      {u"sub dir/x", u"/w/v", kPosixPaths, u"/w/v/sub dir/x"},
      {u".", u"/w/v", kPosixPaths, u"/w/v"},
      {u"..", u"/w/v", kPosixPaths, u"/w"},
      {u"../../../..", u"/w/v", kPosixPaths, u"/"},
      {u"/a//b/./c/../", u"/w", kPosixPaths, u"/a/b"},
      {u"/", u"/w", kPosixPaths, u"/"},
      {u"a\\b", u"/w", kPosixPaths, u"/w/a\\b"},  // a backslash is part of a POSIX name
      {u"C:\\Tools\\", u"D:\\w", kWindowsPaths, u"C:\\Tools"},
      {u"c:/tools/./x/..", u"D:\\w", kWindowsPaths, u"c:\\tools"},
      {u"C:\\", u"D:\\w", kWindowsPaths, u"C:\\"},
      {u"sub", u"D:\\w", kWindowsPaths, u"D:\\w\\sub"},
      {u"..\\..", u"D:\\w", kWindowsPaths, u"D:\\"},
      {u"\\top", u"D:\\w", kWindowsPaths, u"D:\\top"},
      {u"e:x", u"D:\\w", kWindowsPaths, u"e:\\x"},
      {u"\\\\server\\share\\a\\..\\..", u"D:\\w", kWindowsPaths, u"\\\\server\\share\\"},
  };
  for (const Case& c : cases) {
    // Streaming the input path makes a failing row name which case it was.
    EXPECT_EQ(Ascii(AbsolutePath(c.path, c.working, c.style)), Ascii(c.expected)) << Ascii(c.path);
  }
}

TEST(FolderOfPath, IsTheParentAndStopsAtTheRoot) {
  EXPECT_EQ(FolderOfPath(u"/a/b.txt", kPosixPaths), u"/a");
  EXPECT_EQ(FolderOfPath(u"/b.txt", kPosixPaths), u"/");
  EXPECT_EQ(FolderOfPath(u"C:\\a\\b.txt", kWindowsPaths), u"C:\\a");
  EXPECT_EQ(FolderOfPath(u"C:\\b.txt", kWindowsPaths), u"C:\\");
  // A UNC share is a root like "C:\", so it keeps its trailing backslash.
  EXPECT_EQ(FolderOfPath(u"\\\\s\\share\\b.txt", kWindowsPaths), u"\\\\s\\share\\");
}

// What each path is, as a map; anything not in it is missing.
PathKindOf Kinds(std::map<std::u16string, PathKind> kinds) {
  // The map is moved into the lambda so the returned PathKindOf owns it. Lookups match the text
  // exactly, so any path not spelled as a key counts as missing.
  return [kinds = std::move(kinds)](const std::u16string& path) {
    const auto it = kinds.find(path);
    return it == kinds.end() ? PathKind::kMissing : it->second;
  };
}

struct OpenFixture : ::testing::Test {
  OpenFixture() {
    // "D:\listless" is a folder to `kinds` but is not in `readable`, which is the case noted below
    // where the list refuses it.
    lists.items = {u"c:", u"d: [DATA]"};
    lists.readable = {u"C:\\start", u"D:\\photos", u"D:\\locked"};
    lists.dir = u"C:\\start";
    lists.selected = 0;
  }
  FakeLists lists;
  // "D:\hidden\x.txt" exists, but its folder is unreadable, so opening the file fails at its
  // folder.
  PathKindOf kinds = Kinds({{u"D:\\photos", PathKind::kFolder},
                            {u"D:\\photos\\a.jpg", PathKind::kFile},
                            {u"D:\\locked", PathKind::kUnreadable},
                            {u"D:\\listless", PathKind::kFolder},
                            {u"D:\\hidden\\x.txt", PathKind::kFile},
                            {u"D:\\hidden", PathKind::kUnreadable}});
};

TEST_F(OpenFixture, AFolderOrAFileOpensItsFolderOnItsDriveWithoutADriveChange) {
  for (const std::u16string path : {u"D:\\photos", u"D:\\photos\\a.jpg"}) {
    // The state is reset each time so the second path also starts from C:\start. The log shows the
    // folder set first and the drive list moved quietly to item 1, with no drive change run.
    lists.log.clear();
    lists.dir = u"C:\\start";
    lists.selected = 0;
    EXPECT_EQ(OpenFolderOf(lists, path, kWindowsPaths, kinds), OpenOutcome::kOpened);
    EXPECT_EQ(lists.log, (Log{"dir D:\\photos", "quietly d: [DATA]"})) << Ascii(path);
    EXPECT_EQ(lists.selected, 1);
  }
}

TEST_F(OpenFixture, WhatCannotBeOpenedLeavesBothListsAndIsNamedInTheNote) {
  struct Case {
    std::u16string path;
    OpenOutcome outcome;
  };
  const Case cases[] = {
      {u"D:\\gone", OpenOutcome::kMissing},
      {u"D:\\locked", OpenOutcome::kUnreadable},
      {u"D:\\listless", OpenOutcome::kUnreadable},  // the list refuses it
      {u"D:\\hidden\\x.txt", OpenOutcome::kUnreadable},
  };
  // State is not reset between cases, so each check also proves that no earlier refusal moved the
  // folder or the drive.
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFolderOf(lists, c.path, kWindowsPaths, kinds), c.outcome) << Ascii(c.path);
    EXPECT_EQ(lists.dir, u"C:\\start");
    EXPECT_EQ(lists.selected, 0);
  }
  EXPECT_EQ(OpenFailureNote(OpenOutcome::kMissing, u"D:\\gone"),
            u"\"D:\\gone\" was not opened: there is no such folder or file.");
  EXPECT_EQ(OpenFailureNote(OpenOutcome::kUnreadable, u"/root/x"),
            u"\"/root/x\" was not opened: it cannot be read.");
  // An opened outcome has no note.
  EXPECT_EQ(OpenFailureNote(OpenOutcome::kOpened, u"/x"), u"");
}

// "/b/f.txt", "/a", "/b" gives "/a" because a folder anywhere beats an earlier file. "/gone",
// "/shut", "/a/g.txt" gives "/a" because missing and unreadable entries are passed over.
// "/shut/h.txt" is refused because its folder is unreadable.
TEST(DroppedFolder, TheFirstFolderElseTheFirstFilesFolderElseRefused) {
  const PathKindOf kinds = Kinds({{u"/a", PathKind::kFolder},
                                  {u"/b", PathKind::kFolder},
                                  {u"/b/f.txt", PathKind::kFile},
                                  {u"/a/g.txt", PathKind::kFile},
                                  {u"/shut", PathKind::kUnreadable},
                                  {u"/shut/h.txt", PathKind::kFile}});
  struct Case {
    std::vector<std::u16string> paths;
    std::optional<std::u16string> folder;
  };
  const Case cases[] = {
      {{u"/a"}, u"/a"},
      {{u"/b/f.txt", u"/a", u"/b"}, u"/a"},
      {{u"/b/f.txt", u"/a/g.txt"}, u"/b"},
      {{u"/gone", u"/shut", u"/a/g.txt"}, u"/a"},
      {{u"/shut/h.txt"}, std::nullopt},
      {{u"/gone"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DroppedFolder(c.paths, kPosixPaths, kinds), c.folder) << c.paths.size();
  }
}

}  // namespace
}  // namespace ledgerly
