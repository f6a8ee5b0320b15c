/*
 * Puts a note ahead of lblInfo's tooltip; Tooltip marks it shown once a status is listed, and
 * clears it at the next unlisted status.
 */
#include "info_note.h"

#include "listing_status_text.h"

namespace ledgerly {

void InfoNote::Set(std::u16string note, const ListingStatus& status) {
  note_ = std::move(note);
  shown_with_listing_ = false;
  // If `status` is already listed, this marks the note as shown now.
  Tooltip(status);
}

std::u16string InfoNote::Tooltip(const ListingStatus& status) {
  if (!status.listed && shown_with_listing_) {
    note_.clear();
    shown_with_listing_ = false;
  }
  std::u16string text = InfoTooltip(status);
  if (note_.empty()) return text;
  if (status.listed) shown_with_listing_ = true;
  return text.empty() ? note_ : note_ + u"\n" + text;
}

}  // namespace ledgerly
