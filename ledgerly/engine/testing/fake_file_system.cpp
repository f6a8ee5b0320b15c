/*
 * Keeps every node in a map keyed by its normalised path, each directory holding the names its
 * search gives, in order. Adding a node first creates any missing parent and appends the new name
 * to that parent's list. SearchDirectory records the request and runs the hook without the lock,
 * then takes the lock and checks the planned failures in this order: running out, not searchable,
 * cut short. Only after that does it build the entries. Entries set to vanish are erased only
 * after the whole listing is built.
 */
#include "fake_file_system.h"

#include <algorithm>
#include <utility>

namespace ledgerly {
namespace {

// "/a/b" gives "/a"; "/a" and a path without any '/' both give "/".
std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The node a path names: one trailing '/' is dropped and a last component "." or ".." is
// resolved. Nothing else is normalised, so a doubled '/' from a faulty caller finds nothing.
std::string KeyOf(std::string path) {
  // Worked example: "/a/b/.." becomes ParentOf("/a/b"), which is "/a". "/.." becomes
  // ParentOf("/"), which stays "/".
  if (path.size() > 1 && path.ends_with("/.."))
    return ParentOf(KeyOf(path.substr(0, path.size() - 3)));
  if (path.size() > 1 && path.ends_with("/.")) return KeyOf(path.substr(0, path.size() - 2));
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.empty() ? "/" : path;
}

}  // namespace

// The root's search gives "." and "..", like any directory added later.
FakeFileSystem::FakeFileSystem() { nodes_["/"] = Node{true, 0, {".", ".."}}; }

void FakeFileSystem::AddNode(const std::string& path, Node node) {
  // The path is the key exactly as given, with no KeyOf, so a second add of the same path changes
  // nothing and leaves one name in the parent.
  if (nodes_.count(path) != 0) return;
  const std::string parent = ParentOf(path);
  // The recursion stops at "/", which the constructor created.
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

// This set is looked up by KeyOf of the searched path, so FailSearch("/a") matches a search of
// "/a/".
void FakeFileSystem::FailSearch(const std::string& dir) { failing_searches_.insert(dir); }

void FakeFileSystem::FailSearchAfter(const std::string& dir, std::size_t names_given) {
  failing_search_after_[dir] = names_given;
}

void FakeFileSystem::RunOutOnSearch(const std::string& dir, int times) {
  running_out_[KeyOf(dir)] = times;
}

// This set is looked up by the path the search builds, the directory path plus the name, e.g.
// "/a/f".
void FakeFileSystem::FailAttributes(const std::string& path) { failing_attributes_.insert(path); }

void FakeFileSystem::FailFileLength(const std::string& path) { failing_lengths_.insert(path); }

void FakeFileSystem::VanishAfterAttributes(const std::string& path) { vanishing_.insert(path); }

FakeFileSystem::Node* FakeFileSystem::Find(const std::string& path) {
  const auto found = nodes_.find(KeyOf(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

SearchResult FakeFileSystem::SearchDirectory(const std::string& dir_path, bool with_lengths,
                                             DirectoryEntries* entries) {
  entries->Clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    searches_.push_back(dir_path);
  }
  // The mutex is released before the hook, so a hook that blocks does not stop searches on other
  // threads.
  if (on_start_search) on_start_search(dir_path);

  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto out = running_out_.find(KeyOf(dir_path));
      out != running_out_.end() && out->second > 0) {
    --out->second;
    return SearchResult::kTryAgain;
  }
  const Node* dir = Find(dir_path);
  // The directory path must end in '/', because names are appended to it directly. A directory
  // whose name list is empty cannot be searched.
  if (dir_path.empty() || dir_path.back() != '/' || dir == nullptr || !dir->is_directory ||
      failing_searches_.count(KeyOf(dir_path)) != 0 || dir->names.empty()) {
    return SearchResult::kNotSearchable;
  }
  std::size_t count = dir->names.size();
  const auto fail = failing_search_after_.find(KeyOf(dir_path));
  if (fail != failing_search_after_.end()) {
    if (fail->second == 0) return SearchResult::kNotSearchable;
    // A limit of 0 fails outright. Otherwise, with 5 names and a limit of 2, the first two are
    // listed and the result is still kListed.
    count = std::min(count, fail->second);
  }
  const std::vector<std::string> names(dir->names.begin(), dir->names.begin() + count);
  std::vector<std::string> vanished;
  for (const std::string& name : names) {
    const std::string path = dir_path + name;
    std::optional<std::uint32_t> attributes;
    if (name == "." || name == "..") {
      attributes = kDirectoryAttribute;
    } else if (const Node* node = Find(path); node != nullptr && failing_attributes_.count(path) == 0) {
      attributes = node->is_directory ? kDirectoryAttribute : 0;
    }
    std::optional<std::int64_t> length;
    // A vanishing entry keeps its attributes but its length is never read.
    if (vanishing_.count(path) != 0) {
      vanished.push_back(path);
    } else if (with_lengths && attributes && *attributes == 0) {
      // The query is recorded even when reading the length fails.
      length_queries_.push_back(path);
      if (failing_lengths_.count(path) == 0) length = Find(path)->length;
    }
    entries->Add(name, attributes, length);
  }
  // The erase waits until after the loop, so every name of this search was already looked up.
  for (const std::string& path : vanished) nodes_.erase(KeyOf(path));
  return SearchResult::kListed;
}

bool FakeFileSystem::AnyDirectorySearchedTwice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::set<std::string> seen;
  for (const std::string& dir : searches_) {
    // Paths are compared by KeyOf, so "/a/" and "/a" count as the same directory.
    if (!seen.insert(KeyOf(dir)).second) return true;
  }
  return false;
}

}  // namespace ledgerly
