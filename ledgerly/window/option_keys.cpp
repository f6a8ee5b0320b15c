#include "option_keys.h"

namespace ledgerly {

std::u16string_view OptionText(bool value) { return value ? u"True" : u"False"; }

bool ParseOptionText(std::u16string_view text, bool fallback) {
  if (text == u"True") return true;
  if (text == u"False") return false;
  return fallback;
}

}  // namespace ledgerly
