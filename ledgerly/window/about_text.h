// The About box's title and text: four lines joined by CR LF, the second one empty. Both
// front ends show exactly these.
#pragma once

#include <string_view>

namespace ledgerly {

inline constexpr std::u16string_view kAboutTitle = u"Ledgerly";
inline constexpr std::u16string_view kAboutText =
    u"Ledgerly\r\n\r\nby Quarrow\r\n<ledgerly@quarrow.example>";

}  // namespace ledgerly
