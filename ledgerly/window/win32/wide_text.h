// Windows' wide strings and the engine's UTF-16 texts are the same 16-bit units: moving
// between them is a copy, never a conversion.
#pragma once

#include <string>
#include <string_view>

namespace ledgerly {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

inline std::wstring ToWide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::u16string ToU16(std::wstring_view text) { return {text.begin(), text.end()}; }

}  // namespace ledgerly
