// The entries of one directory as its search gave them, in the system's order: each one's
// name, its attribute bits when they could be read and, when the search was asked for them,
// the length of a file. The storage is reused from one directory to the next, so that an
// entry costs no allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledgerly {

// Attribute bit that marks a directory.
inline constexpr std::uint32_t kDirectoryAttribute = 16;

struct DirectoryEntry {
  // Valid until the entries are cleared or added to.
  std::string_view name;
  // A link (a symbolic link, a junction) is not followed and counts as a file. Empty when the
  // entry could not be queried.
  std::optional<std::uint32_t> attributes;
  // The length of the file, following links, when lengths were asked for. Empty for a
  // directory, a link to a directory, a dangling link, or a file that cannot be measured.
  std::optional<std::int64_t> length;
};

class DirectoryEntries {
 public:
  void Clear() {
    names_.clear();
    records_.clear();
  }

  void Add(std::string_view name, std::optional<std::uint32_t> attributes,
           std::optional<std::int64_t> length) {
    // A component is never longer than a few hundred bytes, nor one directory's names 4 GiB.
    if (name.size() > UINT16_MAX || names_.size() + name.size() > UINT32_MAX) {
      throw std::length_error("directory entry out of range");
    }
    records_.push_back({length.value_or(0), static_cast<std::uint32_t>(names_.size()),
                        attributes.value_or(0), static_cast<std::uint16_t>(name.size()),
                        static_cast<std::uint8_t>((attributes ? kHasAttributes : 0) |
                                                  (length ? kHasLength : 0))});
    names_.append(name);
  }

  std::size_t Count() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }

  DirectoryEntry At(std::size_t index) const {
    const Record& record = records_[index];
    DirectoryEntry entry{std::string_view(names_).substr(record.name_offset, record.name_size), {},
                         {}};
    if (record.flags & kHasAttributes) entry.attributes = record.attributes;
    if (record.flags & kHasLength) entry.length = record.length;
    return entry;
  }

  // Bytes of names held, for bounding what is read ahead.
  std::size_t NameBytes() const { return names_.size(); }

  void swap(DirectoryEntries& other) noexcept {
    names_.swap(other.names_);
    records_.swap(other.records_);
  }

 private:
  // 24 bytes an entry: a directory of 200,000 entries holds 4.8 MB of them.
  static constexpr std::uint8_t kHasAttributes = 1;
  static constexpr std::uint8_t kHasLength = 2;
  struct Record {
    std::int64_t length;
    std::uint32_t name_offset;
    std::uint32_t attributes;
    std::uint16_t name_size;
    std::uint8_t flags;
  };
  static_assert(sizeof(Record) == 24);

  std::string names_;
  std::vector<Record> records_;
};

}  // namespace ledgerly
