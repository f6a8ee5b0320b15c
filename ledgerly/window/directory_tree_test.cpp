#include "directory_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ledgerly {
namespace {

// Folders in memory, with a record of the reads and of the rows the tree announced.
struct TreeRig : DirectoryTree::Listener {
  TreeRig()
      : tree([this](const std::string& path) {
          reads.push_back(path);
          return folders[path];
        }) {
    tree.SetListener(this);
  }

  std::vector<std::string> ChildPaths(DirectoryTree::NodeId id) {
    std::vector<std::string> paths;
    for (DirectoryTree::NodeId child : tree.Children(id)) paths.push_back(tree.Path(child));
    return paths;
  }

  void BeginInsertRows(DirectoryTree::NodeId parent, int first, int last) override {
    rows.push_back("+" + tree.Path(parent) + " " + std::to_string(first) + "-" +
                   std::to_string(last));
  }
  void EndInsertRows() override { rows.push_back("end"); }
  void BeginRemoveRows(DirectoryTree::NodeId parent, int first, int last) override {
    rows.push_back("-" + tree.Path(parent) + " " + std::to_string(first) + "-" +
                   std::to_string(last));
  }
  void EndRemoveRows() override { rows.push_back("end"); }

  std::map<std::string, std::vector<std::string>> folders;
  std::vector<std::string> reads;
  std::vector<std::string> rows;
  DirectoryTree tree;
};

TEST(DirectoryTreeTest, ChildrenComeInNaturalOrderIgnoringCaseAndKeepTheirBytes) {
  TreeRig rig;
  rig.folders["/"] = {"b", "a10", ".hidden", "A2", "B", "bad\xff", "..", "."};
  rig.tree.ReadChildren(DirectoryTree::kRoot);
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot),
            (std::vector<std::string>{"/.hidden", "/A2", "/a10", "/B", "/b", "/bad\xff"}));
  const DirectoryTree::NodeId bad = rig.tree.Children(DirectoryTree::kRoot).back();
  EXPECT_EQ(rig.tree.ShownName(bad), u"bad\uFFFD");
  EXPECT_EQ(rig.tree.Row(bad), 5);
  EXPECT_EQ(rig.tree.Parent(bad), DirectoryTree::kRoot);
  EXPECT_EQ(rig.tree.ShownName(DirectoryTree::kRoot), u"/");
  EXPECT_EQ(rig.rows, (std::vector<std::string>{"+/ 0-5", "end"}));
}

TEST(DirectoryTreeTest, FolderIsReadOnceAndOnlyWhenAskedFor) {
  TreeRig rig;
  rig.folders["/"] = {"home"};
  rig.folders["/home"] = {"ann"};
  EXPECT_TRUE(rig.reads.empty());
  EXPECT_FALSE(rig.tree.ChildrenRead(DirectoryTree::kRoot));
  rig.tree.ReadChildren(DirectoryTree::kRoot);
  rig.tree.ReadChildren(DirectoryTree::kRoot);
  EXPECT_EQ(rig.reads, std::vector<std::string>{"/"});
  const DirectoryTree::NodeId home = rig.tree.Children(DirectoryTree::kRoot)[0];
  EXPECT_FALSE(rig.tree.ChildrenRead(home));
  EXPECT_TRUE(rig.tree.Children(home).empty());
}

TEST(DirectoryTreeTest, FindTakesEachPartAsBytes) {
  TreeRig rig;
  rig.folders["/"] = {"tmp", "usr"};
  rig.folders["/tmp"] = {"bad\xff", "bad\xfe"};
  rig.folders["/tmp/bad\xff"] = {"in"};
  struct Case {
    std::string path;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"/", "/"},
      {"/tmp/bad\xff", "/tmp/bad\xff"},
      {"/tmp/bad\xfe", "/tmp/bad\xfe"},  // the same shown name, another folder
      {"//tmp/./bad\xff/in/", "/tmp/bad\xff/in"},
      {"/tmp/bad\xff/../bad\xfe", "/tmp/bad\xfe"},
      {"/..", "/"},
      {"/tmp/bad\xef\xbf\xbd", std::nullopt},  // the shown name is no path
      {"/tmp/missing", std::nullopt},
      {"tmp", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto node = rig.tree.Find(c.path);
    ASSERT_EQ(node.has_value(), c.found.has_value()) << c.path;
    if (node) {
      EXPECT_EQ(rig.tree.Path(*node), *c.found) << c.path;
    }
  }
}

TEST(DirectoryTreeTest, FolderMadeOrRemovedAfterReadingIsTakenUp) {
  TreeRig rig;
  rig.folders["/"] = {"a", "c", "d"};
  rig.tree.ReadChildren(DirectoryTree::kRoot);
  const DirectoryTree::NodeId c = rig.tree.Children(DirectoryTree::kRoot)[1];
  rig.rows.clear();

  // Find reads a folder again when the part it looks for is not there yet.
  rig.folders["/"] = {"a", "B", "c", "d"};
  const auto b = rig.tree.Find("/B");
  ASSERT_TRUE(b);
  EXPECT_EQ(rig.tree.Row(*b), 1);
  EXPECT_EQ(rig.rows, (std::vector<std::string>{"+/ 1-1", "end"}));

  rig.rows.clear();
  rig.folders["/"] = {"c", "e", "B"};
  rig.tree.Refresh(DirectoryTree::kRoot);
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot), (std::vector<std::string>{"/B", "/c", "/e"}));
  EXPECT_EQ(rig.tree.Children(DirectoryTree::kRoot)[1], c);  // kept its node
  EXPECT_EQ(rig.rows,
            (std::vector<std::string>{"-/ 3-3", "end", "-/ 0-0", "end", "+/ 2-2", "end"}));
  EXPECT_FALSE(rig.tree.Find("/a"));
}

// A read made elsewhere sets the rows as a read here would: all at once the first time, only
// what changed later on, the nodes of folders still there kept.
TEST(DirectoryTreeTest, ReadMadeElsewhereSetsTheChildrenAsAReadHere) {
  TreeRig rig;
  const auto first = rig.tree.BeginRead(DirectoryTree::kRoot);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, "/");
  EXPECT_TRUE(rig.tree.Reading(DirectoryTree::kRoot));
  EXPECT_FALSE(rig.tree.BeginRead(DirectoryTree::kRoot));  // one read of a folder at a time
  EXPECT_TRUE(rig.tree.ApplyRead(*first, {"b", "a10", "A2", "..", "b"}));
  EXPECT_TRUE(rig.reads.empty());
  EXPECT_FALSE(rig.tree.Reading(DirectoryTree::kRoot));
  EXPECT_TRUE(rig.tree.ChildrenRead(DirectoryTree::kRoot));
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot), (std::vector<std::string>{"/A2", "/a10", "/b"}));
  EXPECT_EQ(rig.rows, (std::vector<std::string>{"+/ 0-2", "end"}));
  EXPECT_FALSE(rig.tree.ApplyRead(*first, {"x"}));  // applied once only

  const DirectoryTree::NodeId b = rig.tree.Children(DirectoryTree::kRoot)[2];
  rig.rows.clear();
  const auto again = rig.tree.BeginRead(DirectoryTree::kRoot);
  ASSERT_TRUE(again);
  EXPECT_TRUE(rig.tree.ApplyRead(*again, {"b", "c"}));
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot), (std::vector<std::string>{"/b", "/c"}));
  EXPECT_EQ(rig.tree.Children(DirectoryTree::kRoot)[0], b);
  EXPECT_EQ(rig.rows,
            (std::vector<std::string>{"-/ 1-1", "end", "-/ 0-0", "end", "+/ 1-1", "end"}));

  // A folder that holds none is read all the same.
  const auto empty = rig.tree.BeginRead(b);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(rig.tree.ApplyRead(*empty, {}));
  EXPECT_TRUE(rig.tree.ChildrenRead(b));
}

// A read that ends after the folder was read here, or after the folder itself went, changes
// nothing: what it brings is older than what the tree shows.
TEST(DirectoryTreeTest, ReadOvertakenByAnotherIsDropped) {
  TreeRig rig;
  rig.folders["/"] = {"a", "b"};
  const auto late = rig.tree.BeginRead(DirectoryTree::kRoot);
  ASSERT_TRUE(late);
  const auto a = rig.tree.Find("/a");  // reads "/" here and now
  ASSERT_TRUE(a);
  EXPECT_FALSE(rig.tree.Reading(DirectoryTree::kRoot));
  rig.rows.clear();
  EXPECT_FALSE(rig.tree.ApplyRead(*late, {"old"}));
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot), (std::vector<std::string>{"/a", "/b"}));

  const auto of_a = rig.tree.BeginRead(*a);
  ASSERT_TRUE(of_a);
  const auto refresh = rig.tree.BeginRead(DirectoryTree::kRoot);
  ASSERT_TRUE(refresh);
  EXPECT_TRUE(rig.tree.ApplyRead(*refresh, {"b"}));
  rig.rows.clear();
  EXPECT_FALSE(rig.tree.ApplyRead(*of_a, {"inner"}));
  EXPECT_TRUE(rig.rows.empty());
  EXPECT_FALSE(rig.tree.Reading(*a));

  // Refresh overtakes a read in flight too.
  const auto before_refresh = rig.tree.BeginRead(DirectoryTree::kRoot);
  ASSERT_TRUE(before_refresh);
  rig.tree.Refresh(DirectoryTree::kRoot);
  EXPECT_FALSE(rig.tree.ApplyRead(*before_refresh, {"gone"}));
  EXPECT_EQ(rig.ChildPaths(DirectoryTree::kRoot), (std::vector<std::string>{"/a", "/b"}));
}

}  // namespace
}  // namespace ledgerly
