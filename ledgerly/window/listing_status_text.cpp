/*
 * Builds the lblInfo tooltip from a ListingStatus in one of three shapes: stopped, empty, then
 * complete, checked in that order, so a stopped listing with no lines still reads as stopped. Each
 * count goes through FormatGroupedNumber with the status's own separator.
 */
#include "listing_status_text.h"

#include <cstdint>

#include "grouped_number.h"

namespace ledgerly {
namespace {

constexpr char16_t kDot[] = u" \u00B7 ";

std::u16string Grouped(std::size_t value, char16_t separator) {
  return FormatGroupedNumber(static_cast<std::int64_t>(value), separator);
}

}  // namespace

std::u16string InfoTooltip(const ListingStatus& status) {
  // No listing has ended yet, so the text is empty whatever the other fields hold.
  if (!status.listed) return {};
  const char16_t separator = status.thousands_separator;
  if (status.stopped) {
    std::u16string text = u"Stopped";
    text += kDot;
    text += Grouped(status.line_count, separator);
    text += status.line_count == 1 ? u" line" : u" lines";
    text += u" (not complete)";
    // The batch is named only when there are two or more, so a stopped single-batch listing shows
    // just its line count.
    if (status.batch_count > 1) {
      text += kDot;
      text += u"batch ";
      text += Grouped(status.batch, separator);
      text += u" of ";
      text += Grouped(status.batch_count, separator);
    }
    return text;
  }
  if (status.line_count == 0) {
    std::u16string text = u"No files";
    if (status.unlisted_subfolders) {
      text += kDot;
      text += u"turn on Scan Subdirectories to list its subfolders";
    }
    return text;
  }
  std::u16string text = u"Batch ";
  text += Grouped(status.batch, separator);
  text += u" of ";
  text += Grouped(status.batch_count, separator);
  text += kDot;
  text += Grouped(status.line_count, separator);
  text += status.line_count == 1 ? u" line" : u" lines";
  return text;
}

}  // namespace ledgerly
