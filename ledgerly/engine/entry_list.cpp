#include "entry_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "latin1_text.h"
#include "text_memory.h"

namespace ledgerly {
namespace {

constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();

std::uint64_t SlotStartAfter(std::uint64_t offset) {
  return (offset + EntryList::kChunkBytes - 1) & ~std::uint64_t{EntryList::kChunkBytes - 1};
}

// Where a line that goes after `offset` may start: UTF-16 text lies at even offsets.
std::uint64_t AlignFor(std::uint64_t offset, bool utf16) {
  return utf16 ? (offset + 1) & ~std::uint64_t{1} : offset;
}

}  // namespace

void EntryList::ChunkUnmapper::operator()(char* bytes_start) const {
  FreeTextMemory(bytes_start, bytes);
}

EntryList::EntryList(const EntryList& other) {
  // A copy packs the lines afresh, so it holds no text that the original has passed.
  ends_.reserve(other.Count());
  for (const LineText line : other) Append(line);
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
  utf16_lines_.swap(other.utf16_lines_);
  lines_in_chunk_.swap(other.lines_in_chunk_);
  chunk_of_slot_.swap(other.chunk_of_slot_);
  std::swap(head_, other.head_);
  slots_.swap(other.slots_);
  chunks_.swap(other.chunks_);
  std::swap(cursor_, other.cursor_);
}

EntryList::Offset EntryList::StartOf(std::size_t index) const {
  const std::uint64_t after = AlignFor(index == 0 ? 0 : ends_[index - 1], utf16_lines_[index]);
  const std::uint64_t next_slot = SlotStartAfter(after);
  // A line that went past the rest of its predecessor's chunk was put at the next slot.
  return static_cast<Offset>(ends_[index] > next_slot && after != next_slot ? next_slot : after);
}

LineText EntryList::Item(std::size_t position) const {
  const Span span = SpanAt(position);
  // An empty line may start at a slot that has no memory yet.
  if (span.end == span.start) return {};
  const char* const text = At(span.start);
  const std::size_t bytes = span.end - span.start;
  if (!IsUtf16(position)) return LineText::Latin1({text, bytes});
  return LineText({reinterpret_cast<const char16_t*>(text), bytes / sizeof(char16_t)});
}

std::size_t EntryList::Length(std::size_t position) const {
  const Span span = SpanAt(position);
  return (span.end - span.start) >> (IsUtf16(position) ? 1 : 0);
}

void EntryList::AppendTextTo(std::u16string& out, std::size_t position, std::size_t count) const {
  // Lines that lie next to each other in one form are copied, or widened, as one run.
  std::uint64_t run_start = 0;
  std::uint64_t run_end = 0;
  bool run_utf16 = false;
  const auto copy_run = [&] {
    if (run_end == run_start) return;
    const std::size_t written = out.size();
    const char* const text = At(static_cast<Offset>(run_start));
    const auto bytes = static_cast<std::size_t>(run_end - run_start);
    if (run_utf16) {
      out.append(reinterpret_cast<const char16_t*>(text), bytes / sizeof(char16_t));
    } else {
      out.resize(written + bytes);
      WidenLatin1({text, bytes}, out.data() + written);
    }
  };
  for (std::size_t k = position; k < position + count; ++k) {
    const Span span = SpanAt(k);
    const bool utf16 = IsUtf16(k);
    if (span.end == span.start) continue;  // an empty line adds nothing
    // A run ends where a line does not follow the one before it in the text, and at every
    // slot's start, since the next slot may be another chunk.
    if (span.start != run_end || utf16 != run_utf16 || span.start % kChunkBytes == 0) {
      copy_run();
      run_start = span.start;
      run_utf16 = utf16;
    }
    run_end = span.end;
  }
  copy_run();
}

void EntryList::Append(std::u16string_view text) {
  if (!FitsLatin1(text)) {
    std::memcpy(AddLine(text.size() * sizeof(char16_t), true), text.data(),
                text.size() * sizeof(char16_t));
    return;
  }
  NarrowToLatin1(text, AddLine(text.size(), false));
}

void EntryList::Append(const LineText& text) {
  if (!text.is_latin1()) {
    Append(text.utf16());
    return;
  }
  char* const to = AddLine(text.size(), false);
  if (!text.empty()) std::memcpy(to, text.data(), text.size());  // an empty line has no memory
}

char* EntryList::AddLine(std::size_t bytes, bool utf16) {
  if (!spans_.empty()) return AddSpan(bytes, utf16);
  const bool held_as_utf16 = utf16 && bytes != 0;
  const std::uint64_t start = bytes == 0 ? cursor_ : PlaceFor(bytes, held_as_utf16);
  // The line is recorded first: if its chunk then cannot be had, it is taken back and the
  // list stays as it was.
  ends_.push_back(static_cast<Offset>(start + bytes));
  try {
    utf16_lines_.push_back(held_as_utf16);
    if (bytes == 0) return nullptr;
    return MemoryAt(start, bytes);
  } catch (...) {
    utf16_lines_.resize(ends_.size() - 1);
    ends_.pop_back();
    throw;
  }
}

char* EntryList::AddSpan(std::size_t bytes, bool utf16) {
  // The room for the records of the line, and for the counts of a new chunk, is had first,
  // so that nothing below fails halfway.
  if (spans_.size() == spans_.capacity()) spans_.reserve(2 * spans_.size());
  if (utf16_lines_.size() == utf16_lines_.capacity()) {
    utf16_lines_.reserve(2 * utf16_lines_.size());
  }
  if (bytes == 0) {
    spans_.push_back({cursor_, cursor_});
    utf16_lines_.push_back(false);
    return nullptr;
  }
  const std::uint64_t start = PlaceFor(bytes, utf16);
  lines_in_chunk_.reserve(chunks_.size() + 1);
  chunk_of_slot_.reserve(slots_.size() + bytes / kChunkBytes + 1);
  const std::size_t chunks_before = chunks_.size();
  char* const to = MemoryAt(start, bytes);
  if (chunks_.size() != chunks_before) {
    chunk_of_slot_.resize(slots_.size(), static_cast<std::uint32_t>(chunks_.size() - 1));
    lines_in_chunk_.push_back(0);
  }
  ++lines_in_chunk_[chunk_of_slot_[start >> kChunkShift]];
  spans_.push_back({static_cast<Offset>(start), static_cast<Offset>(start + bytes)});
  utf16_lines_.push_back(utf16);
  return to;
}

std::uint64_t EntryList::PlaceFor(std::size_t bytes, bool utf16) const {
  const std::uint64_t allocated_end = std::uint64_t{slots_.size()} << kChunkShift;
  const std::uint64_t after = AlignFor(cursor_, utf16);
  // The cursor always lies in the last chunk, or just past it; in a reordered list that
  // chunk may have been freed with its last line.
  const bool fits =
      !chunks_.empty() && chunks_.back().bytes && after <= allocated_end &&
      allocated_end - after >= bytes;
  const std::uint64_t start = fits ? after : allocated_end;
  if (start + bytes > kLargestOffset) throw std::length_error("EntryList: too much text");
  return start;
}

char* EntryList::MemoryAt(std::uint64_t start, std::size_t bytes) {
  const std::uint64_t allocated_end = std::uint64_t{slots_.size()} << kChunkShift;
  char* const to = start < allocated_end
                       ? slots_[start >> kChunkShift] + (start & (kChunkBytes - 1))
                       : AllocateFor(bytes);
  cursor_ = static_cast<Offset>(start + bytes);
  return to;
}

char* EntryList::AllocateFor(std::size_t bytes) {
  const std::size_t slot_count = (bytes + kChunkBytes - 1) >> kChunkShift;
  slots_.reserve(slots_.size() + slot_count);
  const std::size_t chunk_bytes = slot_count << kChunkShift;
  Chunk chunk{{AllocateTextMemory(chunk_bytes), ChunkUnmapper{chunk_bytes}},
              std::uint64_t{slots_.size() + slot_count} << kChunkShift};
  char* const memory = chunk.bytes.get();
  chunks_.push_back(std::move(chunk));
  for (std::size_t k = 0; k < slot_count; ++k) slots_.push_back(memory + (k << kChunkShift));
  return memory;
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
    if (--lines_in_chunk_[chunk] == 0) chunks_[chunk].bytes.reset();
  }
}

void EntryList::Reorder(const std::vector<std::uint32_t>& order) {
  if (order.empty()) return;
  std::vector<Span> spans(order.size());
  std::vector<bool> utf16_lines(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    spans[k] = SpanAt(order[k] + 1);
    utf16_lines[k] = IsUtf16(order[k] + 1);
  }
  if (spans_.empty()) {
    // From now on a chunk is freed when the last of its lines goes, not from the front; the
    // chunks that removal has passed are gone already.
    chunk_of_slot_.assign(slots_.size(), 0);
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
      const std::size_t end_slot = chunks_[k].end >> kChunkShift;
      const std::size_t slot_count = chunks_[k].bytes.get_deleter().bytes >> kChunkShift;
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
  utf16_lines_ = std::move(utf16_lines);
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
  std::vector<bool>().swap(utf16_lines_);
  std::vector<std::uint32_t>().swap(lines_in_chunk_);
  std::vector<std::uint32_t>().swap(chunk_of_slot_);
  head_ = 0;
  std::vector<char*>().swap(slots_);
  chunks_.clear();
  cursor_ = 0;
}

}  // namespace ledgerly
