// Ordered lists whose positions count from 1 to Count().
//
// EntryList holds the lines of a listing, packed: the text of all lines lies in large chunks
// that never move, one byte a character for lines that fit (line_text.h), and each line
// costs one 32-bit offset and one bit besides its text. Appending copies the text in,
// reading any position and removing lines at the front take constant time, and a chunk is
// freed as soon as none of its lines is left. Reorder() puts the lines into another order
// without moving their text. A view given by Item() stays valid while lines are appended or
// reordered, until its line is removed or the list is replaced.
//
// BasicEntryList is a plain double-ended list of texts, for the walk's work list, which also
// inserts at the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "line_text.h"

namespace ledgerly {

template <typename Text>
class BasicEntryList {
 public:
  using iterator = typename std::deque<Text>::iterator;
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

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::deque<Text> items_;
};

// Lines of a listing: UTF-16 texts, each ending in CR LF (the list itself takes any text,
// the empty one included).
class EntryList {
 public:
  // Bytes of text per chunk (2 MiB); a longer line gets a chunk of its own.
  static constexpr unsigned kChunkShift = 21;
  static constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkShift;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LineText;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = LineText;

    const_iterator() = default;
    LineText operator*() const { return list_->Item(position_); }
    const_iterator& operator++() {
      ++position_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++position_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return position_ == other.position_; }

   private:
    friend class EntryList;
    const_iterator(const EntryList* list, std::size_t position)
        : list_(list), position_(position) {}
    const EntryList* list_ = nullptr;
    std::size_t position_ = 1;
  };

  EntryList() = default;
  EntryList(const EntryList& other);
  EntryList(EntryList&& other) noexcept;
  EntryList& operator=(EntryList other) noexcept;
  ~EntryList();

  void swap(EntryList& other) noexcept;

  std::size_t Count() const { return (spans_.empty() ? ends_.size() : spans_.size()) - head_; }
  bool Empty() const { return Count() == 0; }

  // `position` is 1-based and must lie in 1..Count().
  LineText Item(std::size_t position) const;
  // The length of the line at `position` in UTF-16 units.
  std::size_t Length(std::size_t position) const;

  // Appends to `out` the text of the `count` lines from `position` on, all within 1..Count();
  // lines that lie next to each other are copied in one piece.
  void AppendTextTo(std::u16string& out, std::size_t position, std::size_t count) const;

  // Copies `text` in as the last line, one byte a character when it has none above U+00FF.
  // Throws std::length_error when the list would hold more text than its 32-bit offsets can
  // address (4 GiB), and std::bad_alloc.
  void Append(std::u16string_view text);
  void Append(const LineText& text);

  // Removes the first `count` lines (at most Count()); the others move down.
  void RemoveFirst(std::size_t count = 1);

  // Puts the line that stood at position order[k] + 1 at position k + 1, for every k;
  // `order` holds each of 0..Count() - 1 once. Only the offsets move, never the text.
  void Reorder(const std::vector<std::uint32_t>& order);

  const_iterator begin() const { return {this, 1}; }
  const_iterator end() const { return {this, Count() + 1}; }

 private:
  using Offset = std::uint32_t;

  // Text memory (text_memory.h), given back when the chunk goes.
  struct ChunkUnmapper {
    std::size_t bytes;
    void operator()(char* bytes_start) const;
  };
  struct Chunk {
    std::unique_ptr<char[], ChunkUnmapper> bytes;
    std::uint64_t end;  // the offset just past the chunk
  };

  struct Span {
    Offset start, end;
  };

  // Where the line at `index` of ends_ starts, as an offset into the text.
  Offset StartOf(std::size_t index) const;
  // Where the line at `position` lies in the text, and whether it is held as UTF-16.
  Span SpanAt(std::size_t position) const {
    const std::size_t at = head_ + position - 1;
    return spans_.empty() ? Span{StartOf(at), ends_[at]} : spans_[at];
  }
  bool IsUtf16(std::size_t position) const { return utf16_lines_[head_ + position - 1]; }
  const char* At(Offset offset) const {
    return slots_[offset >> kChunkShift] + (offset & (kChunkBytes - 1));
  }
  // Records a last line of `bytes` bytes and returns where its text goes. Throws (and then
  // records nothing) when the offsets run out or memory cannot be had.
  char* AddLine(std::size_t bytes, bool utf16);
  char* AddSpan(std::size_t bytes, bool utf16);
  // Where a line of `bytes` bytes goes: after the last line (at an even offset when it is
  // UTF-16), or at the next slot when it does not fit into the rest of the last chunk.
  // Throws std::length_error past the offsets.
  std::uint64_t PlaceFor(std::size_t bytes, bool utf16) const;
  // The memory at `start`, which PlaceFor gave, taking a new chunk when it needs one.
  char* MemoryAt(std::uint64_t start, std::size_t bytes);
  char* AllocateFor(std::size_t bytes);
  void FreePassedChunks();
  void Clear();

  // Offsets count bytes in one address space: chunk slot k covers [k, k + 1) x kChunkBytes,
  // and a chunk of several slots is contiguous. A line starts where the line before ended
  // (rounded up to even for a UTF-16 line), unless it did not fit into the rest of that
  // chunk: then it starts at the next slot.
  // Until the list is reordered: the end of every line ever appended, in the order of the
  // lines. From then on empty, and spans_ holds where each line lies, in the new order.
  std::vector<Offset> ends_;
  std::vector<Span> spans_;
  // Whether each line of ends_ or spans_ is held as UTF-16, at the same index.
  std::vector<bool> utf16_lines_;
  // Once reordered, how many lines still in the list start in each chunk of chunks_, which
  // then are freed where they stand instead of from the front.
  std::vector<std::uint32_t> lines_in_chunk_;
  std::vector<std::uint32_t> chunk_of_slot_;  // the index in chunks_ of each slot
  std::size_t head_ = 0;       // the first position still in the list, counted from 0
  std::vector<char*> slots_;   // the memory of every slot; passed ones are never read
  std::deque<Chunk> chunks_;   // owners of the memory, oldest first
  Offset cursor_ = 0;          // the end of the last line
};

inline void swap(EntryList& a, EntryList& b) noexcept { a.swap(b); }

// Relative paths of directories still to be searched, as the file system's own bytes, so
// that a name which is not valid UTF-8 can still be searched.
using PathList = BasicEntryList<std::string>;

}  // namespace ledgerly
