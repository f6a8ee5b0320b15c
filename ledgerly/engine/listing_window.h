// What the listing engine needs of the main window: the text box, the status label, the
// busy pointer and the check marks of the four options. The Qt form implements it; tests
// use a recording fake.
#pragma once

#include <string>

namespace ledgerly {

enum class Option { kExtension, kFileSize, kSubDirs, kSort };

class ListingWindow {
 public:
  virtual ~ListingWindow() = default;

  // Replaces the whole text of txtMain.
  virtual void SetListingText(std::u16string text) = 0;
  // Replaces the caption of lblInfo.
  virtual void SetInfoCaption(const std::u16string& caption) = 0;
  // Paints lblInfo at once: a listing holds the thread, so nothing else would.
  virtual void RepaintInfo() = 0;
  // The hourglass over the whole program while a listing runs, the default pointer after.
  virtual void SetBusyPointer(bool busy) = 0;
  // Check mark of an option's menu item, read at the moment of use.
  virtual bool IsChecked(Option option) const = 0;
};

}  // namespace ledgerly
