/*
 * Converts option values to and from the store's "True"/"False" texts. It also reads each entry of
 * kOptionKeys through the caller's lookup, taking the option's default when the entry is absent or
 * its text is anything else.
 */
#include "option_keys.h"

namespace ledgerly {

std::u16string_view OptionText(bool value) { return value ? u"True" : u"False"; }

bool ParseOptionText(std::u16string_view text, bool fallback) {
  if (text == u"True") return true;
  if (text == u"False") return false;
  return fallback;
}

OptionValues ReadOptionValues(
    const std::function<std::optional<std::u16string>(std::u16string_view key)>& read) {
  OptionValues values{};
  for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
    const OptionKey& option = kOptionKeys[i];
    const std::optional<std::u16string> text = read(option.key);
    values[i] = text ? ParseOptionText(*text, option.default_value) : option.default_value;
  }
  return values;
}

}  // namespace ledgerly
