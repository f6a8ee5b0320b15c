// An ordered list of texts whose positions count from 1 to Count(). Appending, inserting
// at the front, removing at the front and reading any position all take constant time,
// which is what the walk's work list and the pending lines of a listing need.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace ledgerly {

template <typename Text>
class BasicEntryList {
 public:
  using const_iterator = typename std::deque<Text>::const_iterator;

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }

  // `position` is 1-based and must lie in 1..Count().
  const Text& Item(std::size_t position) const { return items_[position - 1]; }
  Text& Item(std::size_t position) { return items_[position - 1]; }

  // The items after `position` move down by one.
  void Remove(std::size_t position) {
    if (position == 1) {
      items_.pop_front();
    } else {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    }
  }

  void Append(Text text) { items_.push_back(std::move(text)); }

  // The item at `position` and those after it move up by one.
  void InsertBefore(std::size_t position, Text text) {
    if (position == 1) {
      items_.push_front(std::move(text));
    } else {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position - 1), std::move(text));
    }
  }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::deque<Text> items_;
};

// Lines of a listing: UTF-16 texts, each ending in CR LF.
using EntryList = BasicEntryList<std::u16string>;

// Relative paths of directories still to be searched, as the file system's own bytes, so
// that a name which is not valid UTF-8 can still be searched.
using PathList = BasicEntryList<std::string>;

}  // namespace ledgerly
