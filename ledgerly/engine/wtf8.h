// WTF-8: UTF-8 extended to carry any sequence of UTF-16 units, unpaired surrogates included,
// each as the three bytes UTF-8 would give its value. Windows names are UTF-16 that need not
// be valid (NTFS takes a lone surrogate), and the engine keeps paths as bytes; this form
// gives every name back exactly, so such a name can still be searched into. For valid
// UTF-16 it is plain UTF-8, and '.' and '\' never occur inside a multi-byte character.
#pragma once

#include <string>
#include <string_view>

namespace ledgerly {

// Appends `units` to `out` as WTF-8: pairs as one four-byte character, an unpaired
// surrogate as three bytes of its own.
void AppendWtf8(std::string& out, std::u16string_view units);
std::string Wtf8FromUtf16(std::u16string_view units);

// The UTF-16 units that `bytes` (WTF-8) stands for. Bytes that are not WTF-8 at all, which
// the engine never makes, become U+FFFD each.
std::u16string Utf16FromWtf8(std::string_view bytes);

// The display text of a WTF-8 name at `out` (room for bytes.size() units): as UTF-8 names
// are shown, with each unpaired surrogate shown as one U+FFFD. Returns the end.
char16_t* WriteWtf8DisplayText(char16_t* out, std::string_view bytes);

}  // namespace ledgerly
