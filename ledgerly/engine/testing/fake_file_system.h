// An in-memory file system for tests of the listing engine. Directories give their names in
// the order the test chose, "." and ".." first unless told otherwise; any search, attribute or
// length can be made to fail on demand; and every search is recorded, so a test can tell that
// no directory was searched twice. Searches may come from several threads. It has no write
// operations at all.
//
// Paths are absolute with '/' between components; "/" is the top directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_system.h"

namespace ledgerly {

class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();

  // Adds a directory (its parents as needed). Its search gives ".", ".." and then the names
  // of its entries in the order they were added.
  void AddDirectory(const std::string& path);
  // Adds a file of `length` bytes (its parents as needed).
  void AddFile(const std::string& path, std::int64_t length);
  // Replaces the names the search of directory `dir` gives, in this order. Names of entries
  // that do not exist are allowed: their attributes cannot be queried.
  void SetSearchNames(const std::string& dir, std::vector<std::string> names);

  // Failures on demand.
  void FailSearch(const std::string& dir);
  // The search of `dir` fails once it has given `names_given` names.
  void FailSearchAfter(const std::string& dir, std::size_t names_given);
  // The next `times` searches of `dir` find the system out of open files or memory.
  void RunOutOnSearch(const std::string& dir, int times);
  void FailAttributes(const std::string& path);
  void FailFileLength(const std::string& path);
  // The entry disappears once the search that gave its attributes is over, as if deleted
  // right after: its length can no longer be read.
  void VanishAfterAttributes(const std::string& path);

  // Called at every search with the directory asked for, before it is answered, on the
  // thread that searches.
  std::function<void(const std::string& dir_path)> on_start_search;

  // FileSystem
  SearchResult SearchDirectory(const std::string& dir_path, bool with_lengths,
                               DirectoryEntries* entries) override;

  // What was asked, in the order the searches started; failed ones included. Read them when
  // no walk is running.
  const std::vector<std::string>& searches() const { return searches_; }
  // The files whose length was read, in the order of their searches.
  const std::vector<std::string>& length_queries() const { return length_queries_; }
  // True when some directory was searched more than once.
  bool AnyDirectorySearchedTwice() const;

 private:
  struct Node {
    bool is_directory = false;
    std::int64_t length = 0;
    std::vector<std::string> names;  // search order, for a directory
  };

  Node* Find(const std::string& path);
  void AddNode(const std::string& path, Node node);

  std::map<std::string, Node> nodes_;
  std::set<std::string> failing_searches_;
  std::map<std::string, std::size_t> failing_search_after_;
  std::map<std::string, int> running_out_;
  std::set<std::string> failing_attributes_;
  std::set<std::string> failing_lengths_;
  std::set<std::string> vanishing_;

  // Guards everything: searches may run on several threads at once.
  mutable std::mutex mutex_;
  std::vector<std::string> searches_;
  std::vector<std::string> length_queries_;
};

}  // namespace ledgerly
