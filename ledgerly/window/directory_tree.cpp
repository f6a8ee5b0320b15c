/*
 * Keeps every folder node in one vector, indexed by NodeId; a node is never deleted, only taken
 * off its parent's children. Each node holds its path and name as bytes, plus the shown text used
 * for ordering. Children are read either here, through ReadChildren, Refresh or Find, or
 * elsewhere, through BeginRead then ApplyRead. The pending serial lets a read done here turn away
 * an older one still in flight. SetChildren is where children change, and it announces each row
 * change to the listener around the change.
 */
#include "directory_tree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "display_text.h"
#include "natural_order.h"

namespace ledgerly {

// The top node goes in first, so it sits at index 0, kRoot.
DirectoryTree::DirectoryTree(ReadSubdirectories read) : read_(std::move(read)) {
  Node top;
  top.path = top.name = "/";
  top.shown = DisplayText(top.name);
  nodes_.push_back(std::move(top));
}

// The top node's parent field holds kRoot by default, so the top is answered apart.
std::optional<DirectoryTree::NodeId> DirectoryTree::Parent(NodeId id) const {
  if (id == kRoot) return std::nullopt;
  return nodes_[id].parent;
}

// The comparator ignores the searched value and compares each sibling with `node`. The result is
// the first sibling that does not come before it.
int DirectoryTree::Row(NodeId id) const {
  if (id == kRoot) return 0;
  // The children are kept in order, so a node is found by halving (views ask this often).
  const Node& node = nodes_[id];
  const std::vector<NodeId>& siblings = nodes_[node.parent].children;
  const auto at = std::lower_bound(siblings.begin(), siblings.end(), id, [&](NodeId other, NodeId) {
    return ComesBefore(nodes_[other].shown, nodes_[other].name, node.shown, node.name);
  });
  if (at != siblings.end() && *at == id) return static_cast<int>(at - siblings.begin());
  // Not where the order says: look the whole row through rather than answer a wrong row;
  // -1 when the node is no longer among its parent's children.
  const auto found = std::find(siblings.begin(), siblings.end(), id);
  // A node dropped by SetChildren stays in nodes_ but not among its siblings. It gives -1 here,
  // which ApplyRead relies on.
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

// Shown names that differ decide the order, e.g. "A2" before "a10". Only equal ones fall back to
// bytes, so "B" (0x42) comes before "b".
bool DirectoryTree::ComesBefore(const std::u16string& shown1, std::string_view name1,
                                const std::u16string& shown2, std::string_view name2) const {
  const int order = CompareNatural(shown1, shown2);
  // Names the natural order counts as equal ("Docs", "docs") still keep one fixed order.
  return order != 0 ? order < 0 : name1 < name2;
}

std::vector<std::string> DirectoryTree::ReadSortedNames(NodeId id) const {
  return SortNames(read_(nodes_[id].path));
}

// Drops empty names, "." and "..", and names holding '/', then sorts and removes duplicate bytes.
// Equal bytes give equal keys, so duplicates end up adjacent for std::unique. E.g. {"b", "a10",
// "A2", "..", "b"} becomes {"A2", "a10", "b"}.
std::vector<std::string> DirectoryTree::SortNames(std::vector<std::string> names) const {
  std::vector<std::pair<std::u16string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
      continue;
    }
    keyed.emplace_back(DisplayText(name), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
    return ComesBefore(a.first, a.second, b.first, b.second);
  });
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.second == b.second; }),
              keyed.end());
  names.clear();
  for (auto& [shown, name] : keyed) names.push_back(std::move(name));
  return names;
}

DirectoryTree::NodeId DirectoryTree::NewNode(NodeId parent, std::string name) {
  Node node;
  const std::string& parent_path = nodes_[parent].path;
  // Avoids a doubled slash under the top: "/" + "tmp" is "/tmp", then "/tmp/x".
  node.path = parent_path == "/" ? "/" + name : parent_path + "/" + name;
  node.shown = DisplayText(name);
  node.name = std::move(name);
  node.parent = parent;
  nodes_.push_back(std::move(node));
  // The new node's id is its index, the last in the vector.
  return nodes_.size() - 1;
}

void DirectoryTree::ReadChildren(NodeId id) {
  if (nodes_[id].read) return;
  // Read here and now: a read still in flight would only bring what this one has.
  nodes_[id].pending = 0;
  SetChildren(id, ReadSortedNames(id));
}

void DirectoryTree::Refresh(NodeId id) {
  nodes_[id].pending = 0;
  SetChildren(id, ReadSortedNames(id));
}

// The serial is raised before use, so real serials start at 1 and 0 means none.
std::optional<DirectoryTree::PendingRead> DirectoryTree::BeginRead(NodeId id) {
  if (nodes_[id].pending != 0) return std::nullopt;
  nodes_[id].pending = ++last_serial_;
  return PendingRead{id, nodes_[id].pending, nodes_[id].path};
}

bool DirectoryTree::ApplyRead(const PendingRead& read, std::vector<std::string> names) {
  // A read is refused when its node is out of range, its serial is 0, or its serial is not the one
  // pending. The last case covers a read applied already or overtaken by a read here.
  if (read.node >= nodes_.size() || read.serial == 0 || nodes_[read.node].pending != read.serial) {
    return false;
  }
  // Cleared before the ancestor check, so a refused read still frees the node for a new BeginRead.
  nodes_[read.node].pending = 0;
  // A folder taken out of the tree meanwhile (its parent read again without it) has no
  // rows to show them in.
  for (NodeId up = read.node; up != kRoot; up = nodes_[up].parent) {
    if (Row(up) < 0) return false;
  }
  SetChildren(read.node, SortNames(std::move(names)));
  return true;
}

void DirectoryTree::SetChildren(NodeId id, std::vector<std::string> names) {
  // On the first read, the whole row range 0..last is announced in one insertion. With no names
  // the node is only marked read, and no rows are announced.
  if (!nodes_[id].read) {
    nodes_[id].read = true;
    if (names.empty()) return;
    const int last = static_cast<int>(names.size()) - 1;
    if (listener_) listener_->BeginInsertRows(id, 0, last);
    for (std::string& name : names) {
      const NodeId child = NewNode(id, std::move(name));
      nodes_[id].children.push_back(child);
    }
    if (listener_) listener_->EndInsertRows();
    return;
  }
  // Views into `names`, used only in the removal loop, before any name is moved out.
  const std::unordered_set<std::string_view> present(names.begin(), names.end());
  std::vector<NodeId>& old_children = nodes_[id].children;
  std::unordered_set<std::string> kept;
  // Rows are removed from the last one back, so each announced row number is still right. Old a,
  // B, c, d with new c, e, B removes row 3 (d), then row 0 (a), and then inserts e at row 2.
  for (int row = static_cast<int>(old_children.size()) - 1; row >= 0; --row) {
    const std::string& name = nodes_[old_children[row]].name;
    if (present.count(name) != 0) {
      kept.insert(name);
      continue;
    }
    if (listener_) listener_->BeginRemoveRows(id, row, row);
    old_children.erase(old_children.begin() + row);
    if (listener_) listener_->EndRemoveRows();
  }
  for (std::string& name : names) {
    if (kept.count(name) != 0) continue;
    // Adding a node may move the nodes, so the children are looked up afresh each time.
    const std::vector<NodeId>& children = nodes_[id].children;
    const std::u16string shown = DisplayText(name);
    // The new name goes before the first child it comes before, or at the end when there is none.
    const auto place = std::find_if(children.begin(), children.end(), [&](NodeId other) {
      return ComesBefore(shown, name, nodes_[other].shown, nodes_[other].name);
    });
    const int row = static_cast<int>(place - children.begin());
    if (listener_) listener_->BeginInsertRows(id, row, row);
    const NodeId child = NewNode(id, std::move(name));
    nodes_[id].children.insert(nodes_[id].children.begin() + row, child);
    if (listener_) listener_->EndInsertRows();
  }
}

// Names match byte for byte, so two folders with the same shown name stay apart.
std::optional<DirectoryTree::NodeId> DirectoryTree::FindChild(NodeId id,
                                                              std::string_view name) const {
  for (NodeId child : nodes_[id].children) {
    if (nodes_[child].name == name) return child;
  }
  return std::nullopt;
}

std::optional<DirectoryTree::NodeId> DirectoryTree::Find(std::string_view path) {
  // Only absolute paths are looked up.
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts and "." are skipped, so "//tmp/./x/" walks tmp then x. A ".." at the top stays
    // at the top.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  NodeId node = kRoot;
  for (std::string_view part : parts) {
    ReadChildren(node);
    std::optional<NodeId> child = FindChild(node, part);
    // A name missing from a folder read earlier leads to one fresh read, so a folder made since
    // then is found. Its existing siblings keep their nodes.
    if (!child) {
      Refresh(node);
      child = FindChild(node, part);
    }
    if (!child) return std::nullopt;
    node = *child;
  }
  return node;
}

}  // namespace ledgerly
