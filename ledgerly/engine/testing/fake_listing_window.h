// A listing window for tests: it keeps the text of txtMain, every caption of lblInfo, each
// repaint with the caption shown at that moment and every change of the busy pointer.
#pragma once

#include <string>
#include <vector>

#include "listing_window.h"

namespace ledgerly {

class FakeListingWindow : public ListingWindow {
 public:
  void SetListingText(std::u16string text) override {
    text_ = std::move(text);
    ++text_sets_;
    events_.push_back("text");
  }
  void SetInfoCaption(const std::u16string& caption) override {
    captions_.push_back(caption);
    events_.push_back("caption");
  }
  void RepaintInfo() override {
    captions_at_repaint_.push_back(caption());
    events_.push_back("repaint");
  }
  void SetBusyPointer(bool busy) override {
    busy_history_.push_back(busy);
    events_.push_back(busy ? "busy" : "idle");
  }
  const std::u16string& text() const { return text_; }
  int text_sets() const { return text_sets_; }
  // The caption lblInfo shows now: the last one set, "" before any.
  std::u16string caption() const { return captions_.empty() ? u"" : captions_.back(); }
  const std::vector<std::u16string>& captions() const { return captions_; }
  const std::vector<std::u16string>& captions_at_repaint() const { return captions_at_repaint_; }
  const std::vector<bool>& busy_history() const { return busy_history_; }
  bool busy() const { return !busy_history_.empty() && busy_history_.back(); }
  // Every call in order: "text", "caption", "repaint", "busy", "idle".
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::u16string text_;
  int text_sets_ = 0;
  std::vector<std::u16string> captions_;
  std::vector<std::u16string> captions_at_repaint_;
  std::vector<bool> busy_history_;
  std::vector<std::string> events_;
};

}  // namespace ledgerly
