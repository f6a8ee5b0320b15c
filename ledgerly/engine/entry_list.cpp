#include "entry_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "text_memory.h"

namespace ledgerly {
namespace {

constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();

std::uint64_t SlotStartAfter(std::uint64_t offset) {
  return (offset + EntryList::kChunkUnits - 1) & ~std::uint64_t{EntryList::kChunkUnits - 1};
}

}  // namespace

void EntryList::ChunkUnmapper::operator()(char16_t* units) const { FreeTextMemory(units, bytes); }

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
  spans_.swap(other.spans_);
  lines_in_chunk_.swap(other.lines_in_chunk_);
  chunk_of_slot_.swap(other.chunk_of_slot_);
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
  const Span span = SpanAt(position);
  // An empty line may start at a slot that has no memory yet.
  if (span.end == span.start) return {};
  return {At(span.start), static_cast<std::size_t>(span.end - span.start)};
}

void EntryList::AppendTextTo(std::u16string& out, std::size_t position, std::size_t count) const {
  std::uint64_t run_start = 0;
  std::uint64_t run_end = 0;
  const auto copy_run = [&] {
    if (run_end > run_start) {
      out.append(At(static_cast<Offset>(run_start)), static_cast<std::size_t>(run_end - run_start));
    }
  };
  for (std::size_t k = position; k < position + count; ++k) {
    const Span span = SpanAt(k);
    // A run ends where a line does not follow the one before it in the text, and at every
    // slot's start, since the next slot may be another chunk.
    if (k == position || span.start != run_end || span.start % kChunkUnits == 0) {
      copy_run();
      run_start = span.start;
    }
    run_end = span.end;
  }
  copy_run();
}

void EntryList::Append(std::u16string_view text) {
  if (!spans_.empty()) {
    AppendSpan(text);
    return;
  }
  if (text.empty()) {
    ends_.push_back(cursor_);
    return;
  }
  const std::uint64_t start = PlaceFor(text.size());
  const std::uint64_t end = start + text.size();
  // The offset goes in first: if the chunk then cannot be had, it is taken back and the list
  // stays as it was.
  ends_.push_back(static_cast<Offset>(end));
  try {
    CopyIn(start, text);
  } catch (...) {
    ends_.pop_back();
    throw;
  }
}

void EntryList::AppendSpan(std::u16string_view text) {
  // The room for the span, and for the counts of a new chunk, is had first, so that nothing
  // below fails halfway.
  spans_.reserve(spans_.size() + 1);
  if (text.empty()) {
    spans_.push_back({cursor_, cursor_});
    return;
  }
  const std::uint64_t start = PlaceFor(text.size());
  lines_in_chunk_.reserve(chunks_.size() + 1);
  chunk_of_slot_.reserve(slots_.size() + text.size() / kChunkUnits + 1);
  const std::size_t chunks_before = chunks_.size();
  CopyIn(start, text);
  if (chunks_.size() != chunks_before) {
    chunk_of_slot_.resize(slots_.size(), static_cast<std::uint32_t>(chunks_.size() - 1));
    lines_in_chunk_.push_back(0);
  }
  ++lines_in_chunk_[chunk_of_slot_[start >> kChunkShift]];
  spans_.push_back({static_cast<Offset>(start), static_cast<Offset>(start + text.size())});
}

std::uint64_t EntryList::PlaceFor(std::size_t length) const {
  const std::uint64_t allocated_end = std::uint64_t{slots_.size()} << kChunkShift;
  // The cursor always lies in the last chunk, or just past it; in a reordered list that
  // chunk may have been freed with its last line.
  const bool fits = !chunks_.empty() && chunks_.back().units && allocated_end - cursor_ >= length;
  const std::uint64_t start = fits ? cursor_ : allocated_end;
  if (start + length > kLargestOffset) throw std::length_error("EntryList: too much text");
  return start;
}

void EntryList::CopyIn(std::uint64_t start, std::u16string_view text) {
  const std::uint64_t allocated_end = std::uint64_t{slots_.size()} << kChunkShift;
  char16_t* const dest = start < allocated_end
                             ? slots_[start >> kChunkShift] + (start & (kChunkUnits - 1))
                             : AllocateFor(text.size());
  std::memcpy(dest, text.data(), text.size() * sizeof(char16_t));
  cursor_ = static_cast<Offset>(start + text.size());
}

char16_t* EntryList::AllocateFor(std::size_t length) {
  const std::size_t slot_count = (length + kChunkUnits - 1) >> kChunkShift;
  slots_.reserve(slots_.size() + slot_count);
  const std::size_t bytes = (slot_count << kChunkShift) * sizeof(char16_t);
  Chunk chunk{{AllocateTextMemory(bytes), ChunkUnmapper{bytes}},
              std::uint64_t{slots_.size() + slot_count} << kChunkShift};
  char16_t* const units = chunk.units.get();
  chunks_.push_back(std::move(chunk));
  for (std::size_t k = 0; k < slot_count; ++k) slots_.push_back(units + (k << kChunkShift));
  return units;
}

void EntryList::RemoveFirst(std::size_t count) {
  const std::size_t first = head_;
  head_ += count;
  if (head_ >= (spans_.empty() ? ends_.size() : spans_.size())) {
    Clear();
    return;
  }
  if (spans_.empty()) {
    FreePassedChunks();
    return;
  }
  for (std::size_t at = first; at < head_; ++at) {
    const Span span = spans_[at];
    if (span.end == span.start) continue;  // an empty line holds no text
    const std::size_t chunk = chunk_of_slot_[span.start >> kChunkShift];
    if (--lines_in_chunk_[chunk] == 0) chunks_[chunk].units.reset();
  }
}

void EntryList::Reorder(const std::vector<std::uint32_t>& order) {
  if (order.empty()) return;
  std::vector<Span> spans(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) spans[k] = SpanAt(order[k] + 1);
  if (spans_.empty()) {
    // From now on a chunk is freed when the last of its lines goes, not from the front; the
    // chunks that removal has passed are gone already.
    chunk_of_slot_.assign(slots_.size(), 0);
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
      const std::size_t end_slot = chunks_[k].end >> kChunkShift;
      const std::size_t slot_count =
          chunks_[k].units.get_deleter().bytes / sizeof(char16_t) >> kChunkShift;
      for (std::size_t slot = end_slot - slot_count; slot < end_slot; ++slot) {
        chunk_of_slot_[slot] = static_cast<std::uint32_t>(k);
      }
    }
    lines_in_chunk_.assign(chunks_.size(), 0);
    for (const Span span : spans) {
      if (span.end != span.start) ++lines_in_chunk_[chunk_of_slot_[span.start >> kChunkShift]];
    }
    std::vector<Offset>().swap(ends_);
  }
  spans_ = std::move(spans);
  head_ = 0;
}

void EntryList::FreePassedChunks() {
  const std::uint64_t first_start = StartOf(head_);
  // A chunk goes as soon as the first line lies past it.
  while (!chunks_.empty() && chunks_.front().end <= first_start) chunks_.pop_front();
}

void EntryList::Clear() {
  // With no line left the offsets start again from zero, so the address space is reused.
  std::vector<Offset>().swap(ends_);
  std::vector<Span>().swap(spans_);
  std::vector<std::uint32_t>().swap(lines_in_chunk_);
  std::vector<std::uint32_t>().swap(chunk_of_slot_);
  head_ = 0;
  std::vector<char16_t*>().swap(slots_);
  chunks_.clear();
  cursor_ = 0;
}

}  // namespace ledgerly
