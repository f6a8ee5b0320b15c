#include "natural_key.h"

#include <cstdint>

#include "case_folding.h"

namespace ledgerly {
namespace {

bool IsDigit(char16_t c) { return static_cast<char16_t>(c - u'0') <= 9; }

char* Put(char* out, unsigned byte) {
  *out = static_cast<char>(byte);
  return out + 1;
}

// One byte for the common characters, three for the rest; the first byte tells which, so
// no code is the start of another, and codes compare as the folded values do.
char* WriteCharacter(char* out, char16_t c) {
  const unsigned folded = FoldCase(c);
  if (folded < 0x7F) return Put(out, folded + 1);
  out = Put(out, 0x80 | (folded >> 12));
  out = Put(out, 0x40 | ((folded >> 6) & 0x3F));
  return Put(out, 0x40 | (folded & 0x3F));
}

// A longer number is a larger one, so the length goes first: one byte up to 253 digits,
// else 0xFF and five bytes of seven bits each. Either way no more than three bytes for
// each character of the run, the marker included.
char* WriteRunLength(char* out, std::size_t length) {
  if (length < 0xFE) return Put(out, static_cast<unsigned>(length) + 1);
  out = Put(out, 0xFF);
  for (int shift = 28; shift >= 0; shift -= 7) {
    out = Put(out, static_cast<unsigned>((length >> shift) & 0x7F) + 1);
  }
  return out;
}

}  // namespace

char* WriteNaturalKey(char* out, std::u16string_view text) {
  // Digits rank among characters where '0' does, so the marker is the code of '0'.
  constexpr unsigned kRunMarker = u'0' + 1;
  const char16_t* c = text.data();
  const char16_t* const end = c + text.size();
  while (c != end) {
    if (*c < 0x7F && !IsDigit(*c)) {
      // Folding leaves ASCII letters lower case and every other ASCII character as it is.
      const unsigned ascii = (*c >= u'A' && *c <= u'Z') ? *c + 0x20u : *c;
      out = Put(out, ascii + 1);
      ++c;
    } else if (!IsDigit(*c)) {
      out = WriteCharacter(out, *c);
      ++c;
    } else {
      while (c != end && *c == u'0') ++c;
      const char16_t* const first = c;
      while (c != end && IsDigit(*c)) ++c;
      out = Put(out, kRunMarker);
      out = WriteRunLength(out, static_cast<std::size_t>(c - first));
      for (const char16_t* digit = first; digit != c; ++digit) out = Put(out, *digit);
    }
  }
  return out;
}

namespace {

// The reader for either form a line is held in: `Unit` is char16_t, or unsigned char for
// characters below U+0100 held one byte each.
template <typename Unit>
std::uint64_t NextKeyBytes(const Unit*& c, const Unit* const end, std::uint32_t& taken) {
  constexpr unsigned kRunMarker = u'0' + 1;
  std::uint64_t bytes = 0;
  int room = 8;
  const auto put = [&](unsigned byte) {
    bytes = (bytes << 8) | byte;
    --room;
  };
  while (room > 0 && c != end) {
    if (taken == kInDigits) {
      // The digits of a run go out as they are, one byte each.
      while (room > 0 && c != end && IsDigit(*c)) put(*c++);
      if (c != end && IsDigit(*c)) break;
      taken = 0;
      continue;
    }
    if (!IsDigit(*c)) {
      if (*c < 0x7F) {
        put((*c >= u'A' && *c <= u'Z') ? *c + 0x21u : *c + 1u);
        ++c;
        continue;
      }
      char code[3];
      const auto length =
          static_cast<std::uint32_t>(WriteCharacter(code, static_cast<char16_t>(*c)) - code);
      while (room > 0 && taken < length) put(static_cast<unsigned char>(code[taken++]));
      if (taken < length) break;
      ++c;
      taken = 0;
      continue;
    }
    // A digit run: the marker and the length of the run without its leading zeros, then
    // its digits.
    const Unit* first = c;
    while (first != end && *first == u'0') ++first;
    const Unit* run_end = first;
    while (run_end != end && IsDigit(*run_end)) ++run_end;
    char header[7];
    const char* const header_end =
        WriteRunLength(Put(header, kRunMarker), static_cast<std::size_t>(run_end - first));
    const auto header_length = static_cast<std::uint32_t>(header_end - header);
    while (room > 0 && taken < header_length) put(static_cast<unsigned char>(header[taken++]));
    if (taken < header_length) break;
    c = first;
    taken = kInDigits;
  }
  // Zeros past the key's end; a shift by all 64 bits would be undefined.
  return room == 8 ? 0 : bytes << (8 * room);
}

}  // namespace

std::uint64_t NextNaturalKeyBytes(std::u16string_view& rest, std::uint32_t& taken) {
  const char16_t* c = rest.data();
  const char16_t* const end = c + rest.size();
  const std::uint64_t bytes = NextKeyBytes(c, end, taken);
  rest = std::u16string_view(c, static_cast<std::size_t>(end - c));
  return bytes;
}

std::uint64_t NextNaturalKeyBytesLatin1(std::string_view& rest, std::uint32_t& taken) {
  const auto* c = reinterpret_cast<const unsigned char*>(rest.data());
  const auto* const end = c + rest.size();
  const std::uint64_t bytes = NextKeyBytes(c, end, taken);
  rest.remove_prefix(rest.size() - static_cast<std::size_t>(end - c));
  return bytes;
}

std::string NaturalKey(std::u16string_view text) {
  std::string key(MaxNaturalKeyLength(text.size()), '\0');
  key.resize(static_cast<std::size_t>(WriteNaturalKey(key.data(), text) - key.data()));
  return key;
}

}  // namespace ledgerly
