// The natural order of listing lines: each run of decimal digits counts as one number and
// is compared by value (leading zeros aside), every other character on its own with letter
// case ignored. 'a2' < 'a10'; 'Readme' and 'README' are equal; so are 'a02' and 'a2'.
//
// IsStringLess defines the order; SortCollection's fast path compares each line's natural key
// (natural_key.h) instead, which gives the same order byte by byte.
#pragma once

#include <string_view>

namespace ledgerly {

// True when `s` is not empty and its first character is one of "0" to "9".
bool IsNum(std::u16string_view s);

// True when sString1 comes strictly before sString2. Texts that are equal in natural
// order give false both ways. Never fails, never copies, stops at the first difference.
bool IsStringLess(std::u16string_view sString1, std::u16string_view sString2);

// The same order as one answer: negative when `a` comes first, 0 when the two are equal in
// natural order (identical or not), positive when `b` comes first. Lets a sort tell "equal"
// from "after" with one walk of the texts.
int CompareNatural(std::u16string_view a, std::u16string_view b);

}  // namespace ledgerly
