#include "entry_list.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "chunk_memory.h"

namespace ledgerly {
namespace {

constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();

std::uint64_t SlotStartAfter(std::uint64_t offset) {
  return (offset + EntryList::kChunkUnits - 1) & ~std::uint64_t{EntryList::kChunkUnits - 1};
}

}  // namespace

void EntryList::ChunkUnmapper::operator()(char16_t* units) const { UnmapChunk(units, bytes); }

EntryList::EntryList(const EntryList& other) {
  // A copy packs the lines afresh, so it holds no text that the original has passed.
  ends_.reserve(other.Count());
  for (const std::u16string_view line : other) Append(line);
}

EntryList::EntryList(EntryList&& other) noexcept { swap(other); }

EntryList& EntryList::operator=(EntryList other) noexcept {
  swap(other);
  return *this;
}

EntryList::~EntryList() = default;

void EntryList::swap(EntryList& other) noexcept {
  ends_.swap(other.ends_);
  std::swap(head_, other.head_);
  slots_.swap(other.slots_);
  chunks_.swap(other.chunks_);
  std::swap(cursor_, other.cursor_);
}

EntryList::Offset EntryList::StartOf(std::size_t index) const {
  const std::uint64_t previous_end = index == 0 ? 0 : ends_[index - 1];
  const std::uint64_t next_slot = SlotStartAfter(previous_end);
  // A line that went past the rest of its predecessor's chunk was put at the next slot.
  return static_cast<Offset>(ends_[index] > next_slot && previous_end != next_slot ? next_slot
                                                                                   : previous_end);
}

std::u16string_view EntryList::Item(std::size_t position) const {
  const std::size_t index = head_ + position - 1;
  const Offset start = StartOf(index);
  const Offset end = ends_[index];
  // An empty line may start at a slot that has no memory yet.
  if (end == start) return {};
  return {At(start), static_cast<std::size_t>(end - start)};
}

void EntryList::AppendTextTo(std::u16string& out, std::size_t position, std::size_t count) const {
  std::uint64_t run_start = 0;
  std::uint64_t run_end = 0;
  const auto copy_run = [&] {
    if (run_end > run_start) {
      out.append(At(static_cast<Offset>(run_start)), static_cast<std::size_t>(run_end - run_start));
    }
  };
  const std::size_t first = head_ + position - 1;
  for (std::size_t index = first; index < first + count; ++index) {
    const std::uint64_t start = StartOf(index);
    // A run ends where a line was put at the next slot, and at every slot's start, since
    // the next slot may be another chunk.
    if (index == first || start != run_end || start % kChunkUnits == 0) {
      copy_run();
      run_start = start;
    }
    run_end = ends_[index];
  }
  copy_run();
}

void EntryList::Append(std::u16string_view text) {
  if (text.empty()) {
    ends_.push_back(cursor_);
    return;
  }
  const std::uint64_t allocated_end = std::uint64_t{slots_.size()} << kChunkShift;
  // The cursor always lies in the last chunk, or just past it.
  const bool fits = allocated_end - cursor_ >= text.size();
  const std::uint64_t start = fits ? cursor_ : allocated_end;
  const std::uint64_t end = start + text.size();
  if (end > kLargestOffset) throw std::length_error("EntryList: too much text");

  // The offset goes in first: if the chunk then cannot be had, it is taken back and the list
  // stays as it was.
  ends_.push_back(static_cast<Offset>(end));
  char16_t* dest;
  if (fits) {
    dest = slots_[start >> kChunkShift] + (start & (kChunkUnits - 1));
  } else {
    try {
      dest = AllocateFor(text.size());
    } catch (...) {
      ends_.pop_back();
      throw;
    }
  }
  std::memcpy(dest, text.data(), text.size() * sizeof(char16_t));
  cursor_ = static_cast<Offset>(end);
}

char16_t* EntryList::AllocateFor(std::size_t length) {
  const std::size_t slot_count = (length + kChunkUnits - 1) >> kChunkShift;
  slots_.reserve(slots_.size() + slot_count);
  const std::size_t bytes = (slot_count << kChunkShift) * sizeof(char16_t);
  Chunk chunk{{MapChunk(bytes), ChunkUnmapper{bytes}},
              std::uint64_t{slots_.size() + slot_count} << kChunkShift};
  char16_t* const units = chunk.units.get();
  chunks_.push_back(std::move(chunk));
  for (std::size_t k = 0; k < slot_count; ++k) slots_.push_back(units + (k << kChunkShift));
  return units;
}

void EntryList::RemoveFirst(std::size_t count) {
  head_ += count;
  if (head_ >= ends_.size()) {
    Clear();
    return;
  }
  FreePassedChunks();
}

void EntryList::FreePassedChunks() {
  const std::uint64_t first_start = StartOf(head_);
  // A chunk goes as soon as the first line lies past it.
  while (!chunks_.empty() && chunks_.front().end <= first_start) chunks_.pop_front();
}

void EntryList::Clear() {
  // With no line left the offsets start again from zero, so the address space is reused.
  std::vector<Offset>().swap(ends_);
  head_ = 0;
  std::vector<char16_t*>().swap(slots_);
  chunks_.clear();
  cursor_ = 0;
}

}  // namespace ledgerly
