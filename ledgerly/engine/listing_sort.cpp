#include "listing_sort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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

// Lines are read in an order unrelated to where they lie: ask for them early. Not far ahead:
// once the first bytes are sorted most groups hold only a dozen or two lines, and each
// group's lines are asked for from its start, so that small groups are fetched as well.
constexpr std::size_t kFetchAhead = 8;

// One line during the sort: the next eight bytes of its natural key, and where its key
// goes on. Keys are read from the lines themselves, eight bytes at a time as the sort goes
// deeper, so they are never stored.
struct SortRecord {
  std::uint64_t key_bytes;
  const void* rest;  // the line from where its key goes on, in the form the line is held
  std::uint32_t rest_units : 27;
  std::uint32_t latin1 : 1;
  std::uint32_t taken : 4;  // as NextNaturalKeyBytes counts it
  LineIndex line;           // its position in the list, counted from 0

  std::uint64_t NextKeyBytes() {
    std::uint32_t taken_now = taken;
    std::uint64_t next;
    if (latin1) {
      std::string_view text(static_cast<const char*>(rest), rest_units);
      next = NextNaturalKeyBytesLatin1(text, taken_now);
      rest = text.data();
      rest_units = static_cast<std::uint32_t>(text.size());
    } else {
      std::u16string_view text(static_cast<const char16_t*>(rest), rest_units);
      next = NextNaturalKeyBytes(text, taken_now);
      rest = text.data();
      rest_units = static_cast<std::uint32_t>(text.size());
    }
    taken = taken_now;
    return next;
  }
};

// Lines are counted in 32 bits, and their lengths held in 27.
constexpr std::size_t kLongestSortedLine = (std::size_t{1} << 27) - 1;
bool FitsRecords(const EntryList& col) {
  if (col.Count() >= std::numeric_limits<LineIndex>::max()) return false;
  return std::all_of(col.begin(), col.end(),
                     [](const LineText& line) { return line.size() <= kLongestSortedLine; });
}

// The positions of the lines of `col` in ascending natural order, counted from 0, with
// `equal_to_previous[k]` set when the line at k is equal in natural order to the one before
// it. Sorts the keys eight bytes at a time, going deeper only into groups whose bytes so far
// are all the same.
void NaturalOrder(const EntryList& col, std::vector<LineIndex>& order,
                  std::vector<bool>& equal_to_previous) {
  std::vector<SortRecord> records(col.Count());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const LineText line = col.Item(k + 1);
    records[k] = {0,
                  line.data(),
                  static_cast<std::uint32_t>(line.size()),
                  line.is_latin1(),
                  0,
                  static_cast<LineIndex>(k)};
  }
  equal_to_previous.assign(records.size(), false);

  struct Group {
    std::size_t begin, end;
  };
  std::vector<Group> pending{{0, records.size()}};
  while (!pending.empty()) {
    const Group group = pending.back();
    pending.pop_back();
    SortRecord* const first = records.data() + group.begin;
    SortRecord* const last = records.data() + group.end;
    bool all_same = true;
    for (SortRecord* r = first; r != last && r != first + kFetchAhead; ++r) {
      __builtin_prefetch(r->rest);
    }
    for (SortRecord* r = first; r != last; ++r) {
      if (static_cast<std::size_t>(last - r) > kFetchAhead) __builtin_prefetch(r[kFetchAhead].rest);
      r->key_bytes = r->NextKeyBytes();
      all_same = all_same && r->key_bytes == first->key_bytes;
    }
    // Lines of one directory share their path: no need to sort what is all the same.
    if (!all_same) {
      std::sort(first, last,
                [](const SortRecord& a, const SortRecord& b) { return a.key_bytes < b.key_bytes; });
    }
    for (SortRecord* run = first; run != last;) {
      SortRecord* run_end = run + 1;
      while (run_end != last && run_end->key_bytes == run->key_bytes) ++run_end;
      if (run_end - run > 1) {
        const auto begin = static_cast<std::size_t>(run - records.data());
        const auto end = static_cast<std::size_t>(run_end - records.data());
        // A zero last byte: the keys ended, and are the same.
        if ((run->key_bytes & 0xFF) == 0) {
          for (std::size_t k = begin + 1; k < end; ++k) equal_to_previous[k] = true;
        } else {
          pending.push_back({begin, end});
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
// up. So the lines are sorted once by their natural keys, and only the classes of equal
// lines that mix different lines are put into the Shell sort's order, by following the
// places its passes give to every line, which counting finds without moving any. A class of
// copies of one line looks the same in any order.
void SortCollection(EntryList& col) {
  const std::size_t count = col.Count();
  if (count < 2) return;

  if (!FitsRecords(col)) {
    // Beyond what the records can hold: the plain sort gives the same.
    std::vector<std::u16string> lines;
    lines.reserve(count);
    for (const LineText& line : col) lines.push_back(line.ToU16String());
    ShellSortArray(lines, [](const std::u16string& picked, const std::u16string& other) {
      return IsStringLess(picked, other);
    });
    EntryList sorted;
    for (const std::u16string& line : lines) sorted.Append(line);
    col = std::move(sorted);
    return;
  }

  // The lines stay where they are: only their order is found, and then given to the list.
  std::vector<LineIndex> order;
  std::vector<bool> equal_to_previous;
  NaturalOrder(col, order, equal_to_previous);

  std::vector<EqualRun> mixed_classes;
  for (std::size_t k = 1; k < count; ++k) {
    if (!equal_to_previous[k]) continue;
    const std::size_t begin = k - 1;
    bool mixed = false;
    for (; k < count && equal_to_previous[k]; ++k) {
      mixed = mixed || col.Item(order[k - 1] + 1) != col.Item(order[k] + 1);
    }
    if (mixed) {
      mixed_classes.push_back({static_cast<LineIndex>(begin), static_cast<LineIndex>(k)});
    }
  }
  std::vector<bool>().swap(equal_to_previous);
  OrderEqualRunsAsShellSort(order, mixed_classes);
  col.Reorder(order);
}

}  // namespace ledgerly
