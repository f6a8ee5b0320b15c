// What a listing that starts now is asked for: the four check marks of the Options menu as
// they stand at this moment, and the user's thousands separator.
#pragma once

#include "listing_options.h"

namespace ledgerly {

// A listing runs from start to end on the window's thread and handles no event meanwhile, so
// no check mark can change while it runs: this snapshot gives exactly what reading the marks at
// each use would give.
template <typename IsChecked>
ListingOptions OptionsAtStart(const IsChecked& is_checked, char16_t thousands_separator) {
  ListingOptions options;
  for (const Option option : {Option::kExtension, Option::kFileSize, Option::kSubDirs, Option::kSort}) {
    options[option] = is_checked(option);
  }
  options.thousands_separator = thousands_separator;
  return options;
}

}  // namespace ledgerly
