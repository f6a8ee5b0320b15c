#include "shell_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace ledgerly {
namespace {

// x mod d by two multiplications instead of a division, which would cost several times as
// much on every item of every pass: the fraction x / d held in 64 bits, times d.
class Modulus {
 public:
  explicit Modulus(std::uint32_t divisor)
      : divisor_(divisor), inverse_(~std::uint64_t{0} / divisor + 1) {}

  std::uint32_t Of(std::uint32_t x) const {
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint32_t>((Wide{inverse_ * x} * divisor_) >> 64);
  }

 private:
  std::uint64_t divisor_;
  std::uint64_t inverse_;
};

// Puts the items of a run into the order of their positions, carrying their places in the
// list along.
class RunSorter {
 public:
  explicit RunSorter(std::size_t count) : position_bits_(std::bit_width(count)) {}

  void Sort(std::vector<std::uint32_t>& position, std::vector<std::uint32_t>& order, EqualRun run) {
    // The position in the high half, the place in the list in the low half.
    items_.clear();
    for (std::uint32_t k = run.begin; k < run.end; ++k) {
      items_.push_back(std::uint64_t{position[k]} << 32 | order[k]);
    }
    if (items_.size() < kRadixFrom) {
      std::sort(items_.begin(), items_.end());
    } else {
      RadixSortByPosition();
    }
    for (std::uint32_t k = run.begin; k < run.end; ++k) {
      position[k] = static_cast<std::uint32_t>(items_[k - run.begin] >> 32);
      order[k] = static_cast<std::uint32_t>(items_[k - run.begin]);
    }
  }

 private:
  // A run of many items costs linear time a pass, so that no input makes the passes costlier
  // than their counting.
  static constexpr std::size_t kRadixFrom = 4096;
  static constexpr int kDigitBits = 11;

  void RadixSortByPosition() {
    buffer_.resize(items_.size());
    for (int shift = 32; shift < 32 + position_bits_; shift += kDigitBits) {
      std::array<std::size_t, (1u << kDigitBits) + 1> starts{};
      const auto digit = [shift](std::uint64_t item) {
        return (item >> shift) & ((1u << kDigitBits) - 1);
      };
      for (std::uint64_t item : items_) ++starts[digit(item) + 1];
      for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
      for (std::uint64_t item : items_) buffer_[starts[digit(item)]++] = item;
      items_.swap(buffer_);
    }
  }

  int position_bits_;
  std::vector<std::uint64_t> items_;
  std::vector<std::uint64_t> buffer_;
};

// One pass with gap `gap`: moves every item of `position` (in ascending order of the items)
// to where the pass puts it. `Count` holds how many items a chain has so far.
template <typename Count>
void PlaceAfterPass(std::uint32_t gap, std::vector<std::uint32_t>& position,
                    std::vector<std::uint32_t>& order, const std::vector<EqualRun>& runs,
                    RunSorter& run_sorter) {
  std::vector<Count> placed(gap, 0);
  const Modulus chain_of(gap);
  const auto place = [&](std::uint32_t k) {
    const std::uint32_t chain = chain_of.Of(position[k]);
    position[k] = chain + gap * placed[chain]++;
  };
  std::uint32_t k = 0;
  for (const EqualRun run : runs) {
    for (; k < run.begin; ++k) place(k);
    run_sorter.Sort(position, order, run);
    for (; k < run.end; ++k) place(k);
  }
}

}  // namespace

std::vector<std::int64_t> ShellGaps(std::int64_t count) {
  std::vector<std::int64_t> gaps;
  if (count < 2) return gaps;
  for (std::int64_t gap = ShellGapAfter(count); gap > 0; gap = ShellGapAfter(gap)) {
    gaps.push_back(gap);
  }
  return gaps;
}

// A pass with gap g sorts each chain of positions c, c + g, c + 2g, ... by insertion, and
// insertion moves an item only past items it is less than: the pass is a stable sort of
// every chain. So after the pass an item lies at c + g * (the items of its chain that are
// less than it, and those equal to it that lay ahead of it). Going through the items in
// ascending order and counting, for each chain, the items placed in it so far gives every
// item's place after each pass without moving any: equal items go through in the order of
// their places before the pass. Items of equal ranges that are in no run go through in any
// order: which of them lands where does not change the places they take together, and so
// nothing that the other items see.
void OrderEqualRunsAsShellSort(std::vector<std::uint32_t>& order,
                               const std::vector<EqualRun>& runs) {
  if (runs.empty()) return;
  const std::size_t count = order.size();
  // Items after the last run decide nothing about the runs.
  std::vector<std::uint32_t> position(order.begin(), order.begin() + runs.back().end);
  RunSorter run_sorter(count);
  for (std::int64_t gap = ShellGapAfter(static_cast<std::int64_t>(count)); gap > 1;
       gap = ShellGapAfter(gap)) {
    const std::uint64_t longest_chain = (count + gap - 1) / gap;
    const auto gap32 = static_cast<std::uint32_t>(gap);
    // Small counts for the long first passes keep their counters in the cache.
    if (longest_chain <= 0xFF) {
      PlaceAfterPass<std::uint8_t>(gap32, position, order, runs, run_sorter);
    } else if (longest_chain <= 0xFFFF) {
      PlaceAfterPass<std::uint16_t>(gap32, position, order, runs, run_sorter);
    } else {
      PlaceAfterPass<std::uint32_t>(gap32, position, order, runs, run_sorter);
    }
  }
  // The last pass, with gap 1, keeps equal items in the order of their places.
  for (const EqualRun run : runs) run_sorter.Sort(position, order, run);
}

}  // namespace ledgerly
