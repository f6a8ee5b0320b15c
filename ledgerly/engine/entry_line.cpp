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

constexpr std::u16string_view kSizeSeparator = u" - ";
constexpr std::u16string_view kLineEnd = u"\r\n";
// The same for lines made one byte a character.
constexpr std::string_view kSizeSeparator8 = " - ";
constexpr std::string_view kLineEnd8 = "\r\n";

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
  const std::size_t room =
      name.size() + kSizeSeparator.size() + kGroupedNumberRoom + kLineEnd.size();
  if (line_.size() < room) line_.resize(room);
  char16_t* const start = line_.data();
  char16_t* end = file_system_.WriteDisplayText(start, name);
  if (length) {
    end = std::copy(kSizeSeparator.begin(), kSizeSeparator.end(), end);
    end = WriteGroupedNumber(end, *length, thousands_separator_);
  }
  end = std::copy(kLineEnd.begin(), kLineEnd.end(), end);
  colLines.Append(std::u16string_view(start, static_cast<std::size_t>(end - start)));
}

void EntryLineBuilder::AddLatin1Line(std::string_view name, std::optional<std::int64_t> length,
                                     EntryList& colLines) {
  const std::size_t room =
      name.size() + kSizeSeparator8.size() + kGroupedNumberRoom + kLineEnd8.size();
  if (latin1_line_.size() < room) latin1_line_.resize(room);
  char* const start = latin1_line_.data();
  char* end = std::copy(name.begin(), name.end(), start);
  if (length) {
    end = std::copy(kSizeSeparator8.begin(), kSizeSeparator8.end(), end);
    end = WriteGroupedNumber(end, *length, static_cast<char>(thousands_separator_));
  }
  end = std::copy(kLineEnd8.begin(), kLineEnd8.end(), end);
  colLines.Append(LineText::Latin1({start, static_cast<std::size_t>(end - start)}));
}

}  // namespace ledgerly
