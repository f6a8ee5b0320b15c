// What the walk and its read-ahead agree on about a directory's entries: which of them are
// subdirectories the walk will search, and the place of each in the walk's order.
//
// The walk goes depth first and takes a directory's subdirectories last entry first. A
// directory's place is written as a key that sorts as the walk reaches them: its parent's key
// and one component for it among its parent's subdirectories, so that the read-ahead can
// search first what the walk will need first, whoever found the directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "directory_entries.h"

namespace ledgerly {

// Whether the walk searches `entry` as a subdirectory. An entry of unknown kind counts as one:
// searching a file is harmless, its search fails and gives nothing. An empty name would queue
// the directory itself again and never end.
inline bool IsSubdirectoryEntry(const DirectoryEntry& entry, std::string_view self_name,
                                std::string_view parent_name) {
  if (entry.name.empty() || entry.name == self_name || entry.name == parent_name) return false;
  return !entry.attributes || (*entry.attributes & kDirectoryAttribute) != 0;
}

// Appends to `order` (the parent's key) the component of its `index`-th subdirectory, counted
// in the order its search gave them. Bytes compare as unsigned, so later entries, which the
// walk takes first, get smaller components. Beyond 2^32 - 1 subdirectories in one directory
// the keys tie, which only makes the read-ahead's guess of what comes first rougher.
inline void AppendChildOrder(std::string& order, std::size_t index) {
  const std::uint32_t component =
      index >= UINT32_MAX ? 0 : UINT32_MAX - static_cast<std::uint32_t>(index);
  for (int shift = 24; shift >= 0; shift -= 8) {
    order.push_back(static_cast<char>((component >> shift) & 0xFF));
  }
}

}  // namespace ledgerly
