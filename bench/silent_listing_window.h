// The listing window of the benchmark tools: no screen, check marks given once, and the text
// of txtMain kept until the tool takes it, with a count of the batches shown.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "listing_window.h"

namespace ledgerly {

class SilentListingWindow final : public ListingWindow {
 public:
  explicit SilentListingWindow(std::initializer_list<Option> checked) {
    for (const Option option : checked) Check(option);
  }
  explicit SilentListingWindow(const std::set<Option>& checked) {
    for (const Option option : checked) Check(option);
  }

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
  // The engine asks at every line; like a menu's check mark, the answer is at hand.
  bool IsChecked(Option option) const override { return checked_[static_cast<std::size_t>(option)]; }

  // The text of txtMain, which is left empty.
  std::u16string TakeText() { return std::move(text_); }
  double CharactersPerBatch() const {
    return batches_ == 0 ? 0 : static_cast<double>(shown_) / static_cast<double>(batches_);
  }

 private:
  void Check(Option option) { checked_[static_cast<std::size_t>(option)] = true; }

  std::array<bool, 4> checked_{};
  std::u16string text_;
  std::size_t shown_ = 0;
  std::size_t batches_ = 0;
};

}  // namespace ledgerly
