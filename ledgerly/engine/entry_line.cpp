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

EntryLineBuilder::EntryLineBuilder(FileSystem& file_system, const ListingWindow& window,
                                   char16_t thousands_separator)
    : file_system_(file_system), window_(window), thousands_separator_(thousands_separator) {}

void EntryLineBuilder::AddEntry(std::string_view sRoot, std::string_view sRelPath,
                                EntryList& colLines) {
  const std::string_view name =
      window_.IsChecked(Option::kExtension) ? sRelPath : StripExtension(sRelPath);

  std::optional<std::int64_t> length;
  const bool is_directory_line =
      !sRelPath.empty() && sRelPath.back() == file_system_.Separator();
  if (window_.IsChecked(Option::kFileSize) && !is_directory_line) {
    full_path_.assign(sRoot).append(sRelPath);
    length = file_system_.FileLength(full_path_);
  }

  // A path of printable ASCII shows as itself, so its line is made one byte a character,
  // the form the list keeps it in, without decoding; this is nearly every line of most
  // listings.
  if (thousands_separator_ <= 0xFF && IsPrintableAscii(name)) {
    AddLatin1Line(name, length, colLines);
    return;
  }

  // The line is written into a buffer that only ever grows, so building it costs neither an
  // allocation nor the clearing of its room.
  if (line_.size() < LineRoom(name.size())) line_.resize(LineRoom(name.size()));
  char16_t* const start = line_.data();
  char16_t* const end =
      WriteLineEnd(file_system_.WriteDisplayText(start, name), length, thousands_separator_);
  colLines.Append(std::u16string_view(start, static_cast<std::size_t>(end - start)));
}

void EntryLineBuilder::AddLatin1Line(std::string_view name, std::optional<std::int64_t> length,
                                     EntryList& colLines) {
  if (latin1_line_.size() < LineRoom(name.size())) latin1_line_.resize(LineRoom(name.size()));
  char* const start = latin1_line_.data();
  char* const end = WriteLineEnd(std::copy(name.begin(), name.end(), start), length,
                                 static_cast<char>(thousands_separator_));
  colLines.Append(LineText::Latin1({start, static_cast<std::size_t>(end - start)}));
}

}  // namespace ledgerly
