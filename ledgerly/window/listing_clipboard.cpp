/*
 * Maps a text box selection back onto the listing text for Copy. ListingSlice walks box positions
 * to string indices, counting each CR LF as one position, while CopyTextAsHeld uses the positions
 * as indices directly.
 */
#include "listing_clipboard.h"

#include <algorithm>

namespace ledgerly {
namespace {

// Index in `listing` of box position `position`.
std::size_t ListingIndex(const std::u16string& listing, std::size_t position) {
  std::size_t index = 0;
  // Stops at the string's end, which clamps positions past it. For example, in "a\r\nb" position 2
  // is index 3.
  for (std::size_t p = 0; p < position && index < listing.size(); ++p) {
    const bool crlf =
        listing[index] == u'\r' && index + 1 < listing.size() && listing[index + 1] == u'\n';
    index += crlf ? 2 : 1;
  }
  return index;
}

}  // namespace

std::u16string ListingSlice(const std::u16string& listing, std::size_t start, std::size_t end) {
  if (end <= start) return {};
  const std::size_t from = ListingIndex(listing, start);
  const std::size_t to = ListingIndex(listing, end);
  return listing.substr(from, to - from);
}

std::u16string CopyText(const std::u16string& listing, std::size_t selection_start,
                        std::size_t selection_end) {
  // An empty or reversed selection copies the whole listing.
  if (selection_end > selection_start) return ListingSlice(listing, selection_start, selection_end);
  return listing;
}

std::u16string CopyTextAsHeld(const std::u16string& listing, std::size_t selection_start,
                              std::size_t selection_end) {
  // Only the end is clamped; a start past the end leaves end <= start, so everything is copied.
  const std::size_t end = std::min(selection_end, listing.size());
  if (end > selection_start) return listing.substr(selection_start, end - selection_start);
  return listing;
}

}  // namespace ledgerly
