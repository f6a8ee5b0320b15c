// An in-memory file system for tests of the listing engine. Directories give their names in
// the order the test chose, "." and ".." first unless told otherwise; any call can be made to
// fail on demand; and every call is recorded, so a test can tell that no directory was
// searched twice or that no search was started while another was open. It has no write
// operations at all.
//
// Paths are absolute with '/' between components; "/" is the top directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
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
  void FailAttributes(const std::string& path);
  void FailFileLength(const std::string& path);
  // The entry disappears right after its attributes were given, as if deleted meanwhile.
  void VanishAfterAttributes(const std::string& path);

  // Called at every StartSearch with the directory asked for, before it is answered.
  std::function<void(const std::string& dir_path)> on_start_search;

  // FileSystem
  bool StartSearch(const std::string& dir_path, std::string* name) override;
  bool NextName(std::string* name) override;
  std::optional<std::uint32_t> Attributes(const std::string& path) override;
  std::optional<std::int64_t> FileLength(const std::string& path) override;

  // What was asked, in order; failed calls included.
  const std::vector<std::string>& searches() const { return searches_; }
  const std::vector<std::string>& attribute_queries() const { return attribute_queries_; }
  const std::vector<std::string>& length_queries() const { return length_queries_; }
  // StartSearch calls made while an earlier search still had names to give.
  int searches_started_while_open() const { return searches_started_while_open_; }
  // NextName calls made when no search was open.
  int next_name_calls_without_search() const { return next_name_calls_without_search_; }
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
  std::set<std::string> failing_attributes_;
  std::set<std::string> failing_lengths_;
  std::set<std::string> vanishing_;

  bool open_ = false;
  std::string open_dir_;
  std::size_t given_ = 0;

  std::vector<std::string> searches_;
  std::vector<std::string> attribute_queries_;
  std::vector<std::string> length_queries_;
  int searches_started_while_open_ = 0;
  int next_name_calls_without_search_ = 0;
};

}  // namespace ledgerly
