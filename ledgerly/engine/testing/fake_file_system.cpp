#include "fake_file_system.h"

#include <utility>

namespace ledgerly {
namespace {

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The node a path names: one trailing '/' is dropped and a last component "." or ".." is
// resolved. Nothing else is normalised, so a doubled '/' from a faulty caller finds nothing.
std::string KeyOf(std::string path) {
  if (path.size() > 1 && path.ends_with("/.."))
    return ParentOf(KeyOf(path.substr(0, path.size() - 3)));
  if (path.size() > 1 && path.ends_with("/.")) return KeyOf(path.substr(0, path.size() - 2));
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.empty() ? "/" : path;
}

}  // namespace

FakeFileSystem::FakeFileSystem() { nodes_["/"] = Node{true, 0, {".", ".."}}; }

void FakeFileSystem::AddNode(const std::string& path, Node node) {
  if (nodes_.count(path) != 0) return;
  const std::string parent = ParentOf(path);
  if (nodes_.count(parent) == 0) AddDirectory(parent);
  nodes_[parent].names.push_back(LastComponent(path));
  nodes_[path] = std::move(node);
}

void FakeFileSystem::AddDirectory(const std::string& path) {
  AddNode(path, Node{true, 0, {".", ".."}});
}

void FakeFileSystem::AddFile(const std::string& path, std::int64_t length) {
  AddNode(path, Node{false, length, {}});
}

void FakeFileSystem::SetSearchNames(const std::string& dir, std::vector<std::string> names) {
  if (nodes_.count(dir) == 0) AddDirectory(dir);
  nodes_[dir].names = std::move(names);
}

void FakeFileSystem::FailSearch(const std::string& dir) { failing_searches_.insert(dir); }

void FakeFileSystem::FailSearchAfter(const std::string& dir, std::size_t names_given) {
  failing_search_after_[dir] = names_given;
}

void FakeFileSystem::FailAttributes(const std::string& path) { failing_attributes_.insert(path); }

void FakeFileSystem::FailFileLength(const std::string& path) { failing_lengths_.insert(path); }

void FakeFileSystem::VanishAfterAttributes(const std::string& path) { vanishing_.insert(path); }

FakeFileSystem::Node* FakeFileSystem::Find(const std::string& path) {
  const auto found = nodes_.find(KeyOf(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

bool FakeFileSystem::StartSearch(const std::string& dir_path, std::string* name) {
  searches_.push_back(dir_path);
  if (on_start_search) on_start_search(dir_path);
  if (open_) ++searches_started_while_open_;
  open_ = false;

  const Node* dir = Find(dir_path);
  if (dir_path.empty() || dir_path.back() != '/' || dir == nullptr || !dir->is_directory ||
      failing_searches_.count(KeyOf(dir_path)) != 0 || dir->names.empty()) {
    return false;
  }
  open_ = true;
  open_dir_ = KeyOf(dir_path);
  given_ = 0;
  return NextName(name);
}

bool FakeFileSystem::NextName(std::string* name) {
  if (!open_) {
    ++next_name_calls_without_search_;
    return false;
  }
  const Node* dir = Find(open_dir_);
  const auto fail = failing_search_after_.find(open_dir_);
  if (dir == nullptr || given_ >= dir->names.size() ||
      (fail != failing_search_after_.end() && given_ >= fail->second)) {
    open_ = false;
    return false;
  }
  *name = dir->names[given_++];
  return true;
}

std::optional<std::uint32_t> FakeFileSystem::Attributes(const std::string& path) {
  attribute_queries_.push_back(path);
  const Node* node = Find(path);
  if (node == nullptr || failing_attributes_.count(path) != 0) return std::nullopt;
  const std::uint32_t attributes = node->is_directory ? kDirectoryAttribute : 0;
  if (vanishing_.count(path) != 0) nodes_.erase(KeyOf(path));
  return attributes;
}

std::optional<std::int64_t> FakeFileSystem::FileLength(const std::string& path) {
  length_queries_.push_back(path);
  const Node* node = Find(path);
  if (path.empty() || path.back() == '/' || node == nullptr || node->is_directory ||
      failing_lengths_.count(path) != 0) {
    return std::nullopt;
  }
  return node->length;
}

bool FakeFileSystem::AnyDirectorySearchedTwice() const {
  std::set<std::string> seen;
  for (const std::string& dir : searches_) {
    if (!seen.insert(KeyOf(dir)).second) return true;
  }
  return false;
}

}  // namespace ledgerly
