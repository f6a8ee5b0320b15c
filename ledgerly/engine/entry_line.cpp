#include "entry_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "display_text.h"
#include "grouped_number.h"

namespace ledgerly {
namespace {

template <typename View>
View StripLastDot(View path) {
  const auto dot = path.rfind('.');
  return dot == View::npos ? path : path.substr(0, dot);
}

// ASCII, so that the same bytes end a line of either form.
constexpr std::string_view kSizeSeparator = " - ";
constexpr std::string_view kLineEnd = "\r\n";

// The most units a line of a name of `name_units` can take.
std::size_t LineRoom(std::size_t name_units) {
  return name_units + kSizeSeparator.size() + kGroupedNumberRoom + kLineEnd.size();
}

// Writes what follows the name in a line at `end`: the size when there is one, then CR LF.
template <typename Unit>
Unit* WriteLineEnd(Unit* end, std::optional<std::int64_t> length, Unit thousands_separator) {
  if (length) {
    end = std::copy(kSizeSeparator.begin(), kSizeSeparator.end(), end);
    end = WriteGroupedNumber(end, *length, thousands_separator);
  }
  return std::copy(kLineEnd.begin(), kLineEnd.end(), end);
}

}  // namespace

std::u16string_view StripExtension(std::u16string_view sPath) { return StripLastDot(sPath); }

std::string_view StripExtension(std::string_view sPath) { return StripLastDot(sPath); }

EntryLineBuilder::EntryLineBuilder(const FileSystem& file_system, const ListingOptions& options)
    : file_system_(file_system),
      extensions_(options.extensions),
      file_sizes_(options.file_sizes),
      thousands_separator_(options.thousands_separator) {}

void EntryLineBuilder::AddFile(std::string_view sRelDir, std::string_view name,
                               std::optional<std::int64_t> length, EntryList& colLines) {
  if (!file_sizes_) length.reset();
  if (extensions_) {
    AddLine(sRelDir, name, length, colLines);
  } else if (name.find('.') != std::string_view::npos) {
    AddLine(sRelDir, StripExtension(name), length, colLines);
  } else {
    // The last '.' of the whole path lies in the directory part, or nowhere.
    const std::string_view stripped = StripExtension(sRelDir);
    if (stripped.size() == sRelDir.size()) {
      AddLine(sRelDir, name, length, colLines);
    } else {
      AddLine(stripped, {}, length, colLines);
    }
  }
}

void EntryLineBuilder::AddDirectory(std::string_view sRelDir, EntryList& colLines) {
  AddLine(extensions_ ? sRelDir : StripExtension(sRelDir), {}, std::nullopt, colLines);
}

void EntryLineBuilder::AddLine(std::string_view head, std::string_view tail,
                               std::optional<std::int64_t> length, EntryList& colLines) {
  const std::size_t room = LineRoom(head.size() + tail.size());
  // A path of printable ASCII shows as itself, so its line is made one byte a character,
  // the form the list keeps it in, without decoding; this is nearly every line of most
  // listings.
  if (thousands_separator_ <= 0xFF && IsPrintableAscii(head) && IsPrintableAscii(tail)) {
    if (latin1_line_.size() < room) latin1_line_.resize(room);
    char* const start = latin1_line_.data();
    char* end = std::copy(head.begin(), head.end(), start);
    end = std::copy(tail.begin(), tail.end(), end);
    end = WriteLineEnd(end, length, static_cast<char>(thousands_separator_));
    colLines.Append(LineText::Latin1({start, static_cast<std::size_t>(end - start)}));
    return;
  }

  // The line is written into a buffer that only ever grows, so building it costs neither an
  // allocation nor the clearing of its room. The two parts meet at a separator (or at a
  // '.'), never inside a character, so each shows as it would in the whole path.
  if (line_.size() < room) line_.resize(room);
  char16_t* const start = line_.data();
  char16_t* end = file_system_.WriteDisplayText(start, head);
  end = file_system_.WriteDisplayText(end, tail);
  end = WriteLineEnd(end, length, thousands_separator_);
  colLines.Append(std::u16string_view(start, static_cast<std::size_t>(end - start)));
}

}  // namespace ledgerly
