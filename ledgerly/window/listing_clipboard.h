// What Copy puts on the clipboard. The text box turns each CR LF of the listing into one
// paragraph break, so a selection in it is counted in the box's positions; this maps it
// back onto the listing text, which keeps its CR LF exactly.
#pragma once

#include <cstddef>
#include <string>

namespace ledgerly {

// The part of `listing` that the box shows between positions `start` and `end`, where
// each CR LF counts as one position. Positions past the end are clamped.
std::u16string ListingSlice(const std::u16string& listing, std::size_t start, std::size_t end);

// What Copy offers: the selection when it is not empty, else the whole listing.
std::u16string CopyText(const std::u16string& listing, std::size_t selection_start,
                        std::size_t selection_end);

// The same for a box that holds the listing unchanged, each CR LF as two positions.
std::u16string CopyTextAsHeld(const std::u16string& listing, std::size_t selection_start,
                              std::size_t selection_end);

}  // namespace ledgerly
