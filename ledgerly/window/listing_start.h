// What a listing that starts now is asked for: the four check marks of the Options menu as
// they stand at this moment, and the user's thousands separator.
#pragma once

#include "listing_options.h"

namespace ledgerly {

// A listing takes the marks as they stand when it starts, as a copy: it runs on a thread of its
// own, and a mark changed meanwhile starts the next listing instead, so what it lists is exactly
// what reading the marks at each use would give in a listing that held the window's thread.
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
