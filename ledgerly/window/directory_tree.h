// The folders of the directory list as a tree whose nodes keep the system's bytes for their
// names and paths, so that a folder whose name is not UTF-8 can be shown, chosen and listed
// like any other. A node's children are read when first asked for; they are the
// directories inside it (hidden ones and links to directories included), in the natural
// order of their shown names, letter case ignored. A front end's model sits on top of it and
// hears of every row that comes or goes. A folder may also be read elsewhere (a share that
// answers late must not hold the window): BeginRead hands out what to read, ApplyRead takes
// the names back on the tree's own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledgerly {

// The names of the directories directly inside the directory at `path`, in any order, "."
// and ".." left out. Empty when it cannot be read.
using ReadSubdirectories = std::function<std::vector<std::string>(const std::string& path)>;

class DirectoryTree {
 public:
  using NodeId = std::size_t;
  // The top of the tree, "/".
  static constexpr NodeId kRoot = 0;

  // Told before and after the children of a node change: rows first to last (0-based).
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void BeginInsertRows(NodeId parent, int first, int last) = 0;
    virtual void EndInsertRows() = 0;
    virtual void BeginRemoveRows(NodeId parent, int first, int last) = 0;
    virtual void EndRemoveRows() = 0;
  };

  explicit DirectoryTree(ReadSubdirectories read);

  void SetListener(Listener* listener) { listener_ = listener; }

  // The absolute path, as bytes: "/" for the top, else without a trailing '/'.
  const std::string& Path(NodeId id) const { return nodes_[id].path; }
  // The name as a listing line shows it: "/" for the top.
  const std::u16string& ShownName(NodeId id) const { return nodes_[id].shown; }
  // Empty for the top.
  std::optional<NodeId> Parent(NodeId id) const;
  // The position of `id` among its parent's children (0 for the top).
  int Row(NodeId id) const;

  bool ChildrenRead(NodeId id) const { return nodes_[id].read; }
  // The children read so far, in their order; none before they were read.
  const std::vector<NodeId>& Children(NodeId id) const { return nodes_[id].children; }

  // Reads the children of `id` unless they were read already.
  void ReadChildren(NodeId id);
  // Reads the children of `id` again: folders that have gone are taken out, new ones put in
  // their places, and the others keep their nodes.
  void Refresh(NodeId id);

  // One read of a folder made away from the tree.
  struct PendingRead {
    NodeId node = kRoot;
    std::uint64_t serial = 0;  // tells this read from any later one of the same node
    std::string path;
  };
  // Marks `id` as being read and says what to read; empty while a read of it is pending
  // already (a folder that does not answer is not asked again and again).
  std::optional<PendingRead> BeginRead(NodeId id);
  // The names a read gave: the children are set as ReadChildren (first read) or Refresh
  // (later ones) would set them. False, and nothing changes, when the read no longer counts:
  // the node was read here meanwhile, by ReadChildren, Refresh or Find.
  bool ApplyRead(const PendingRead& read, std::vector<std::string> names);
  // A read of `id` begun and not applied yet.
  bool Reading(NodeId id) const { return nodes_[id].pending != 0; }

  // The node of the directory at the absolute `path`, reading the folders on the way. A
  // folder made after its parent was read is found too. Empty when `path` is not absolute or
  // some part of it is no directory.
  std::optional<NodeId> Find(std::string_view path);

 private:
  struct Node {
    std::string path;
    std::string name;
    std::u16string shown;
    NodeId parent = kRoot;
    bool read = false;
    std::uint64_t pending = 0;  // the serial of the read in flight, 0 when none
    std::vector<NodeId> children;
  };

  std::vector<std::string> ReadSortedNames(NodeId id) const;
  std::vector<std::string> SortNames(std::vector<std::string> names) const;
  // Makes `names` (sorted) the children of `id`, keeping the nodes of those it had.
  void SetChildren(NodeId id, std::vector<std::string> names);
  bool ComesBefore(const std::u16string& shown1, std::string_view name1,
                   const std::u16string& shown2, std::string_view name2) const;
  NodeId NewNode(NodeId parent, std::string name);
  std::optional<NodeId> FindChild(NodeId id, std::string_view name) const;

  ReadSubdirectories read_;
  Listener* listener_ = nullptr;
  std::vector<Node> nodes_;
  std::uint64_t last_serial_ = 0;
};

}  // namespace ledgerly
