// Text services of the listing engine: turning a name's bytes into the UTF-16 text of a
// line, UTF-16 back into UTF-8 for tools that print listings, and the "#,##0" number format.
//
// A decoded name never spans more than one line: control characters, and the characters
// that a text box treats as line or paragraph breaks, are shown as '?'. Invalid UTF-8
// never fails; each ill-formed byte sequence shows as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ledgerly {

// Appends `bytes`, decoded as UTF-8, to `out`. Every maximal ill-formed subsequence becomes
// one U+FFFD (overlong forms, surrogates and values above U+10FFFF included); U+0000 to
// U+001F, U+007F to U+009F, U+2028 and U+2029 become '?'.
void AppendDisplayText(std::u16string& out, std::string_view bytes);
// The same written at `out`, which has room for bytes.size() units (a name never decodes to
// more units than it has bytes); returns the end of what was written.
char16_t* WriteDisplayText(char16_t* out, std::string_view bytes);

// The display text of `bytes` on its own.
std::u16string DisplayText(std::string_view bytes);

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same written at `out`, which has room for three bytes a unit; returns the end of what
// was written.
char* WriteUtf8(char* out, std::u16string_view text);

// Appends `value` formatted as "#,##0": digits grouped by threes from the right, joined by
// `thousands_separator` (no grouping when it is u'\0'), no fraction, "0" for zero and a
// leading '-' for a negative value.
void AppendGroupedNumber(std::u16string& out, std::int64_t value, char16_t thousands_separator);
// The most units a grouped 64-bit number takes: a sign, 19 digits and 6 separators.
inline constexpr std::size_t kGroupedNumberRoom = 26;
// The same written at `out`, which has room for kGroupedNumberRoom units; returns the end.
char16_t* WriteGroupedNumber(char16_t* out, std::int64_t value, char16_t thousands_separator);

std::u16string FormatGroupedNumber(std::int64_t value, char16_t thousands_separator);

}  // namespace ledgerly
