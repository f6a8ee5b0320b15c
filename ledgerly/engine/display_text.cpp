#include "display_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ledgerly {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kShownForControl = u'?';

// Characters that would break a line or steer the terminal or text box instead of showing.
bool IsLineBreaker(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (IsLineBreaker(c)) {
    out.push_back(kShownForControl);
  } else if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether all eight bytes at `p` lie in 0x20..0x7E, tested on one 64-bit word.
bool IsPrintableAscii8(const unsigned char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  const std::uint64_t below_space = (x - kOnes * 0x20) & ~x & kHighBits;
  const std::uint64_t delete_or_above = ((x + kOnes) | x) & kHighBits;
  return (below_space | delete_or_above) == 0;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

void AppendDisplayText(std::u16string& out, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Printable ASCII, most of most names, is copied a run at a time: one push_back per
    // character was the bulk of the cost of building a listing's lines.
    std::size_t run_end = i;
    while (run_end + 8 <= n && IsPrintableAscii8(p + run_end)) run_end += 8;
    while (run_end < n && p[run_end] >= 0x20 && p[run_end] < 0x7F) ++run_end;
    if (run_end > i) {
      const std::size_t old_size = out.size();
      out.resize(old_size + (run_end - i));
      char16_t* dest = out.data() + old_size;
      for (; i < run_end; ++i) *dest++ = p[i];
      continue;
    }
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      out.push_back(kShownForControl);
      ++i;
      continue;
    }
    // The sequence length and the allowed range of the second byte follow from the lead;
    // narrowing the second byte's range rules out overlong forms, surrogates and values
    // above U+10FFFF, so that each ill-formed part is replaced as one unit.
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
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < n) {
      const unsigned char b = p[i + taken];
      const bool fits = taken == 1 ? (b >= low && b <= high) : IsContinuation(b);
      if (!fits) break;
      c = (c << 6) | (b & 0x3F);
      ++taken;
    }
    if (taken == length) {
      AppendCodePoint(out, c);
    } else {
      out.push_back(kReplacement);
    }
    i += taken;
  }
}

std::u16string DisplayText(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  AppendDisplayText(out, bytes);
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // ASCII is copied a run at a time, as in AppendDisplayText.
    std::size_t run_end = i;
    while (run_end < n && text[run_end] < 0x80) ++run_end;
    if (run_end > i) {
      const std::size_t old_size = out.size();
      out.resize(old_size + (run_end - i));
      char* dest = out.data() + old_size;
      for (; i < run_end; ++i) *dest++ = static_cast<char>(text[i]);
      if (i == n) break;
    }
    const char32_t unit = text[i];
    if (unit < 0xD800 || unit > 0xDFFF) {
      AppendUtf8(out, unit);
    } else if (unit <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, kReplacement);
    }
  }
  return out;
}

void AppendGroupedNumber(std::u16string& out, std::int64_t value, char16_t thousands_separator) {
  // The magnitude is taken unsigned so that the most negative value does not overflow.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char16_t digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out.push_back(u'-');
  for (std::size_t i = count; i-- > 0;) {
    out.push_back(digits[i]);
    if (i != 0 && i % 3 == 0 && thousands_separator != u'\0') out.push_back(thousands_separator);
  }
}

std::u16string FormatGroupedNumber(std::int64_t value, char16_t thousands_separator) {
  std::u16string out;
  AppendGroupedNumber(out, value, thousands_separator);
  return out;
}

}  // namespace ledgerly
