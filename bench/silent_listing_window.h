// The listing window of the benchmark tools: no screen, and the text of txtMain kept until the
// tool takes it, with a count of the batches shown.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "listing_window.h"

namespace ledgerly {

class SilentListingWindow final : public ListingWindow {
 public:
  void SetListingText(std::u16string text) override {
    if (!text.empty()) {  // not the clearing at the start of a listing
      shown_ += text.size();
      ++batches_;
    }
    text_ = std::move(text);
  }
  void SetInfoCaption(const std::u16string&) override {}
  void RepaintInfo() override {}
  void SetBusyPointer(bool) override {}

  // The text of txtMain, which is left empty.
  std::u16string TakeText() { return std::move(text_); }
  double CharactersPerBatch() const {
    return batches_ == 0 ? 0 : static_cast<double>(shown_) / static_cast<double>(batches_);
  }

 private:
  std::u16string text_;
  std::size_t shown_ = 0;
  std::size_t batches_ = 0;
};

}  // namespace ledgerly
