#include "listing_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "natural_key.h"
#include "natural_order.h"
#include "shell_sort.h"

namespace ledgerly {
namespace {

using LineIndex = std::uint32_t;

// Keys and lines are read in an order unrelated to where they lie: ask for them early.
constexpr std::ptrdiff_t kFetchAhead = 16;

// The natural keys of all lines in one block, so that sorting reads memory, not strings.
class KeyBlock {
 public:
  explicit KeyBlock(const std::vector<std::u16string_view>& lines) : starts_(lines.size() + 1) {
    std::size_t room = sizeof(std::uint64_t);  // every eight-byte read stays inside
    for (const std::u16string_view line : lines) room += MaxNaturalKeyLength(line.size());
    bytes_ = std::make_unique_for_overwrite<char[]>(room);
    char* end = bytes_.get();
    for (std::size_t k = 0; k < lines.size(); ++k) {
      starts_[k] = static_cast<std::size_t>(end - bytes_.get());
      end = WriteNaturalKey(end, lines[k]);
    }
    starts_[lines.size()] = static_cast<std::size_t>(end - bytes_.get());
    std::memset(end, 0, sizeof(std::uint64_t));
  }

  void Prefetch(std::size_t offset) const { __builtin_prefetch(bytes_.get() + offset); }

  std::size_t Start(LineIndex line) const { return starts_[line]; }
  std::size_t Length(LineIndex line) const { return starts_[line + 1] - starts_[line]; }

  // Bytes `depth` to `depth` + 7 of the key at `start` of `length` bytes, the first in the
  // highest byte, zeros past its end. Keys hold no zero byte, so a zero low byte means the
  // key ended.
  std::uint64_t Chunk(std::size_t start, std::size_t length, std::size_t depth) const {
    if (depth >= length) return 0;
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes_.get() + start + depth, sizeof chunk);
    static_assert(std::endian::native == std::endian::little);
    chunk = __builtin_bswap64(chunk);
    const std::size_t rest = length - depth;
    return rest >= 8 ? chunk : chunk & (~std::uint64_t{0} << (64 - 8 * rest));
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::vector<std::size_t> starts_;
};

// Lines are counted, and key lengths measured, in 32 bits.
bool FitsIndexes(const std::vector<std::u16string_view>& lines) {
  constexpr std::size_t kLimit = std::numeric_limits<LineIndex>::max();
  if (lines.size() >= kLimit) return false;
  return std::all_of(lines.begin(), lines.end(), [](std::u16string_view line) {
    return MaxNaturalKeyLength(line.size()) < kLimit;
  });
}

// Sorts a chain of ranked lines stably by rank, eleven bits of the rank at a time, in time
// linear in its length.
class RankChainSort {
 public:
  explicit RankChainSort(std::uint64_t largest_rank)
      : rank_bits_(static_cast<int>(std::bit_width(largest_rank))) {}

  void operator()(std::vector<std::uint64_t>& chain) {
    constexpr int kDigitBits = 11;
    buffer_.resize(chain.size());
    for (int shift = 0; shift < rank_bits_; shift += kDigitBits) {
      std::array<std::size_t, (1u << kDigitBits) + 1> starts{};
      const auto digit = [shift](std::uint64_t ranked) {
        return ((ranked >> 32) >> shift) & ((1u << kDigitBits) - 1);
      };
      for (std::uint64_t ranked : chain) ++starts[digit(ranked) + 1];
      for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
      for (std::uint64_t ranked : chain) buffer_[starts[digit(ranked)]++] = ranked;
      chain.swap(buffer_);
    }
  }

 private:
  int rank_bits_;
  std::vector<std::uint64_t> buffer_;
};

struct SortRecord {
  std::uint64_t chunk;
  std::size_t key_start;
  LineIndex key_length;
  LineIndex line;
};

// The lines in ascending natural order, as indexes, with `equal_to_previous[k]` set when
// the line at k is equal in natural order to the one before it. Sorts the keys eight bytes
// at a time, going deeper only into groups whose bytes so far are all the same.
void NaturalOrder(const std::vector<std::u16string_view>& lines, std::vector<LineIndex>& order,
                  std::vector<bool>& equal_to_previous) {
  const KeyBlock keys(lines);
  std::vector<SortRecord> records(lines.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const auto line = static_cast<LineIndex>(k);
    records[k] = {0, keys.Start(line), static_cast<LineIndex>(keys.Length(line)), line};
  }
  equal_to_previous.assign(lines.size(), false);

  struct Group {
    std::size_t begin, end, depth;
  };
  std::vector<Group> pending{{0, records.size(), 0}};
  while (!pending.empty()) {
    const Group group = pending.back();
    pending.pop_back();
    SortRecord* const first = records.data() + group.begin;
    SortRecord* const last = records.data() + group.end;
    bool all_same = true;
    for (SortRecord* r = first; r != last; ++r) {
      if (last - r > kFetchAhead) keys.Prefetch(r[kFetchAhead].key_start + group.depth);
      r->chunk = keys.Chunk(r->key_start, r->key_length, group.depth);
      all_same = all_same && r->chunk == first->chunk;
    }
    // Lines of one directory share their path: no need to sort what is all the same.
    if (!all_same) {
      std::sort(first, last,
                [](const SortRecord& a, const SortRecord& b) { return a.chunk < b.chunk; });
    }
    for (SortRecord* run = first; run != last;) {
      SortRecord* run_end = run + 1;
      while (run_end != last && run_end->chunk == run->chunk) ++run_end;
      if (run_end - run > 1) {
        const auto begin = static_cast<std::size_t>(run - records.data());
        const auto end = static_cast<std::size_t>(run_end - records.data());
        if ((run->chunk & 0xFF) == 0) {
          for (std::size_t k = begin + 1; k < end; ++k) equal_to_previous[k] = true;
        } else {
          pending.push_back({begin, end, group.depth + sizeof(std::uint64_t)});
        }
      }
      run = run_end;
    }
  }
  order.resize(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) order[k] = records[k].line;
}

}  // namespace

// The Shell sort decides only where lines that are equal in natural order but differ end
// up. So the lines are sorted once by their natural keys, each gets the rank of its class
// of equal lines, and only when some class mixes different lines does the Shell sort run,
// over the ranks, which compare exactly as IsStringLess compares the lines; its passes are
// bounded so that no order of the lines makes it quadratic. When every class holds copies
// of one line, all orders within a class look the same.
void SortCollection(EntryList& col) {
  const std::size_t count = col.Count();
  if (count < 2) return;
  // The lines stay where they are while the order is found; then a new list is packed in
  // that order and takes the old one's place.
  std::vector<std::u16string_view> lines;
  lines.reserve(count);
  for (const std::u16string_view line : col) lines.push_back(line);

  if (!FitsIndexes(lines)) {
    // Beyond what 32-bit indexes and key lengths can hold: the plain sort gives the same.
    ShellSortArray(lines, [](std::u16string_view picked, std::u16string_view other) {
      return IsStringLess(picked, other);
    });
    EntryList sorted;
    for (const std::u16string_view line : lines) sorted.Append(line);
    col = std::move(sorted);
    return;
  }

  std::vector<LineIndex> order;
  std::vector<bool> equal_to_previous;
  NaturalOrder(lines, order, equal_to_previous);

  bool mixed_class = false;
  for (std::size_t k = 1; k < count && !mixed_class; ++k) {
    mixed_class = equal_to_previous[k] && lines[order[k - 1]] != lines[order[k]];
  }
  if (mixed_class) {
    // The rank in the high half, the line's index in the low half.
    std::vector<std::uint64_t> ranked(count);
    std::uint64_t rank = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (k > 0 && !equal_to_previous[k]) ++rank;
      ranked[order[k]] = (rank << 32) | order[k];
    }
    // Long chains go straight to the radix sort: the insertions would cost more.
    ShellSortBoundedWith(
        ranked,
        [](std::uint64_t picked, std::uint64_t other) { return (picked >> 32) < (other >> 32); },
        RankChainSort(rank), ShellSortLimits{-1, 4096});
    for (std::size_t k = 0; k < count; ++k) order[k] = static_cast<LineIndex>(ranked[k]);
  }
  std::vector<bool>().swap(equal_to_previous);

  EntryList sorted;
  for (std::size_t k = 0; k < count; ++k) {
    if (k + kFetchAhead < count) __builtin_prefetch(lines[order[k + kFetchAhead]].data());
    sorted.Append(lines[order[k]]);
  }
  col = std::move(sorted);
}

}  // namespace ledgerly
