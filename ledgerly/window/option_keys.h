// The four listing options as the settings store keeps them: their keys, their defaults
// and the texts "True" / "False". Texts other than those two mean the option's default,
// so a hand-edited or damaged entry can never turn an option on by accident.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "listing_window.h"

namespace ledgerly {

struct OptionKey {
  Option option;
  std::u16string_view key;
  bool default_value;
};

// In the order the options are restored and saved.
inline constexpr std::array<OptionKey, 4> kOptionKeys = {{
    {Option::kExtension, u"Extensions", true},
    {Option::kFileSize, u"File Size", false},
    {Option::kSubDirs, u"Sub Dirs", false},
    {Option::kSort, u"Sorted", true},
}};

inline constexpr std::u16string_view kSettingsApplication = u"Ledgerly";
inline constexpr std::u16string_view kSettingsSection = u"Settings";

// One value per entry of kOptionKeys, in its order.
using OptionValues = std::array<bool, 4>;

// The options as a store holds them: `read` gives the stored text of a key, or nothing when
// the store has no such entry or cannot be read; every text but "True" and "False" gives
// the option's default.
OptionValues ReadOptionValues(
    const std::function<std::optional<std::u16string>(std::u16string_view key)>& read);

// "True" or "False".
std::u16string_view OptionText(bool value);

// "True" is on, "False" is off, exactly; anything else gives `fallback`.
bool ParseOptionText(std::u16string_view text, bool fallback);

}  // namespace ledgerly
