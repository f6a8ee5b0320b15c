/*
 * Supplies FileSystem's defaults for the search in parts, the list of subfolders and the display
 * text. The first two rest on SearchDirectory and the third on the shared WriteDisplayText, so a
 * subclass that only searches gets all three.
 */
#include "file_system.h"

#include "display_text.h"

namespace ledgerly {

SearchResult FileSystem::SearchDirectoryInParts(
    const std::string& dir_path, bool with_lengths, std::size_t part_entries,
    DirectoryEntries* part, const std::function<void(const DirectoryEntries&)>& take_part) {
  (void)part_entries;
  // The whole directory fills `part` in one search, so take_part runs at most once, and not for an
  // empty listing.
  const SearchResult result = SearchDirectory(dir_path, with_lengths, part);
  if (result == SearchResult::kListed && !part->Empty()) take_part(*part);
  return result;
}

bool FileSystem::ReadSubfolders(const std::string& dir_path, std::vector<std::string>* names) {
  names->clear();
  DirectoryEntries entries;
  if (SearchDirectory(dir_path, false, &entries) != SearchResult::kListed) return false;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const DirectoryEntry entry = entries.At(i);
    if (entry.name == SelfName() || entry.name == ParentName()) continue;
    // An entry that has no attributes is never taken as a folder.
    if (entry.attributes && (*entry.attributes & kDirectoryAttribute) != 0) {
      names->emplace_back(entry.name);
    }
  }
  return true;
}

char16_t* FileSystem::WriteDisplayText(char16_t* out, std::string_view path) const {
  // The qualified name calls the free function rather than this member, which would call itself.
  return ::ledgerly::WriteDisplayText(out, path);
}

}  // namespace ledgerly
