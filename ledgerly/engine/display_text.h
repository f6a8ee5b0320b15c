// How a name's bytes become the UTF-16 text of its line. Used by the engine's lines and by
// anything that must show a name exactly as a listing does.
//
// A decoded name never spans more than one line nor reads as another name: control
// characters, the characters that a text box treats as line, paragraph or frame breaks,
// and the bidirectional controls are shown as '?'. Invalid UTF-8
// never fails; each ill-formed byte sequence shows as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace ledgerly {

// Appends `bytes`, decoded as UTF-8, to `out`. Every maximal ill-formed subsequence becomes
// one U+FFFD (overlong forms, surrogates and values above U+10FFFF included); U+0000 to
// U+001F, U+007F to U+009F, U+2028, U+2029, U+FDD0, U+FDD1 and the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) become '?'.
void AppendDisplayText(std::u16string& out, std::string_view bytes);
// The same written at `out`, which has room for bytes.size() units (a name never decodes to
// more units than it has bytes); returns the end of what was written.
char16_t* WriteDisplayText(char16_t* out, std::string_view bytes);

// Whether every byte is printable ASCII (0x20 to 0x7E): such bytes show as themselves.
bool IsPrintableAscii(std::string_view bytes);

// The display text of `bytes` on its own.
std::u16string DisplayText(std::string_view bytes);

}  // namespace ledgerly
