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

}  // namespace
}  // namespace ledgerly
