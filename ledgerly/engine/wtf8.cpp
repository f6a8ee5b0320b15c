#include "wtf8.h"

#include <cstddef>
#include <cstring>

#include "display_text.h"

namespace ledgerly {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether the three bytes at `p` (with `n` bytes left) are a surrogate's own encoding:
// ED A0..BF 80..BF.
bool IsEncodedSurrogate(const unsigned char* p, std::size_t n) {
  return n >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && IsContinuation(p[2]);
}

}  // namespace

void AppendWtf8(std::string& out, std::u16string_view units) {
  out.reserve(out.size() + units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Wtf8FromUtf16(std::u16string_view units) {
  std::string out;
  AppendWtf8(out, units);
  return out;
}

std::u16string Utf16FromWtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // As UTF-8, except that ED may lead a surrogate's own three bytes. The display text's
    // decoder (display_text.cpp) reads the same leads but refuses surrogates and writes what a
    // line shows ('?' for controls, ASCII copied in runs); this one gives the path's own units.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t taken = 1;
    while (length != 0 && taken < length && i + taken < n) {
      const unsigned char b = p[i + taken];
      if (taken == 1 ? (b < low || b > high) : !IsContinuation(b)) break;
      c = (c << 6) | (b & 0x3F);
      ++taken;
    }
    if (length == 0 || taken != length) {
      out.push_back(kReplacement);
    } else if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += length == 0 ? 1 : taken;
  }
  return out;
}

char16_t* WriteWtf8DisplayText(char16_t* out, std::string_view bytes) {
  // Everything but an unpaired surrogate is UTF-8, so the runs between them go through the
  // same decoding (and the same '?' for control characters) as names on POSIX systems.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t run_start = 0;
  std::size_t i = 0;
  while (i < n) {
    const void* found = std::memchr(p + i, 0xED, n - i);
    if (found == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - p);
    if (!IsEncodedSurrogate(p + i, n - i)) {
      ++i;
      continue;
    }
    out = WriteDisplayText(out, bytes.substr(run_start, i - run_start));
    *out++ = kReplacement;
    i += 3;
    run_start = i;
  }
  return WriteDisplayText(out, bytes.substr(run_start));
}

}  // namespace ledgerly
