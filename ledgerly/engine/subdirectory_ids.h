// The file ids of a searched directory's subdirectories by name, kept until each has been
// opened: held in two flat arrays, so that a subdirectory costs no allocation of its own, and
// sorted once the search is over, so that finding one costs a binary search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledgerly {

class SubdirectoryIds {
 public:
  // While the search goes on. A name given twice keeps the id given last.
  void Add(std::string_view name, std::int64_t id) {
    if (names_.size() + name.size() > UINT32_MAX || name.size() > UINT16_MAX) {
      throw std::length_error("subdirectory name out of range");
    }
    records_.push_back({static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint16_t>(name.size()), false, id});
    names_.append(name);
  }
  // Once the search is over, before Take.
  void Sort() {
    std::stable_sort(records_.begin(), records_.end(),
                     [this](const Record& a, const Record& b) { return Name(a) < Name(b); });
    // Of equal names, the last stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (i + 1 < records_.size() && Name(records_[i]) == Name(records_[i + 1])) continue;
      records_[kept++] = records_[i];
    }
    records_.resize(kept);
    left_ = kept;
  }

  // The id of `name`, which counts as opened from now on; none when it is not one of them or
  // was taken before.
  std::optional<std::int64_t> Take(std::string_view name) {
    const auto found = std::lower_bound(
        records_.begin(), records_.end(), name,
        [this](const Record& r, std::string_view n) { return Name(r) < n; });
    if (found == records_.end() || Name(*found) != name || found->taken) return std::nullopt;
    found->taken = true;
    --left_;
    return found->id;
  }
  bool Empty() const { return records_.empty(); }
  // Whether every one has been taken.
  bool AllTaken() const { return left_ == 0; }

 private:
  struct Record {
    std::uint32_t name_offset;
    std::uint16_t name_size;
    bool taken;
    std::int64_t id;
  };
  std::string_view Name(const Record& record) const {
    return std::string_view(names_).substr(record.name_offset, record.name_size);
  }

  std::string names_;
  std::vector<Record> records_;
  std::size_t left_ = 0;
};

}  // namespace ledgerly
