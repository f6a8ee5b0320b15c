// Checks a file system's search in parts against its whole search of the same directory, for
// the tests of each platform's file system.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"

namespace ledgerly::testing {

struct SearchInParts {
  std::size_t whole_count = 0;          // entries of the whole search
  std::vector<std::size_t> part_sizes;  // entries of each part, in order
};

// Searches `dir` whole and in parts of `part_entries` (with lengths), and expects the parts to
// give every entry of the whole search once, in its order, with its attributes and lengths.
inline SearchInParts ExpectPartsGiveTheWholeSearch(FileSystem& file_system, const std::string& dir,
                                                   std::size_t part_entries) {
  SearchInParts result;
  DirectoryEntries whole;
  EXPECT_EQ(file_system.SearchDirectory(dir, true, &whole), SearchResult::kListed);
  result.whole_count = whole.Count();

  struct Given {
    std::optional<std::uint32_t> attributes;
    std::optional<std::int64_t> length;
  };
  std::vector<Given> given;
  std::string names;  // the entries' names are only valid while their part is given
  DirectoryEntries part;
  EXPECT_EQ(file_system.SearchDirectoryInParts(
      dir, true, part_entries, &part, [&](const DirectoryEntries& entries) {
        result.part_sizes.push_back(entries.Count());
        for (std::size_t i = 0; i < entries.Count(); ++i) {
          const DirectoryEntry entry = entries.At(i);
          names.append(entry.name).push_back('\0');
          given.push_back({entry.attributes, entry.length});
        }
      }),
      SearchResult::kListed);
  std::string whole_names;
  for (std::size_t i = 0; i < whole.Count(); ++i) {
    whole_names.append(whole.At(i).name).push_back('\0');
  }
  EXPECT_EQ(names, whole_names);
  EXPECT_EQ(given.size(), whole.Count());
  for (std::size_t i = 0; i < given.size() && i < whole.Count(); ++i) {
    EXPECT_EQ(given[i].attributes, whole.At(i).attributes) << i;
    EXPECT_EQ(given[i].length, whole.At(i).length) << i;
  }
  return result;
}

// Expects the search in parts of `dir`, which cannot be searched, to fail and give nothing.
inline void ExpectNoPartsFor(FileSystem& file_system, const std::string& dir) {
  bool given_any = false;
  DirectoryEntries part;
  EXPECT_EQ(file_system.SearchDirectoryInParts(
                dir, false, 100, &part, [&](const DirectoryEntries&) { given_any = true; }),
            SearchResult::kNotSearchable);
  EXPECT_FALSE(given_any);
}

}  // namespace ledgerly::testing
