// UTF-16 listing text back to UTF-8, for the tools that print listings (ledgerly-dump and
// its --sort-lines), for a listing saved as a file and for tests that compare a listing with
// bytes. A library of its own (ledgerly_utf8_output): the listing itself is UTF-16 throughout.
#pragma once

#include <string>
#include <string_view>

namespace ledgerly {

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same written at `out`, which has room for three bytes a unit; returns the end of what
// was written.
char* WriteUtf8(char* out, std::u16string_view text);
// The same for characters below U+0100 held one byte each, with room for two bytes a byte.
char* WriteLatin1AsUtf8(char* out, std::string_view latin1);

}  // namespace ledgerly
