/*
 * Converts UTF-16 or Latin-1 text to UTF-8 in a buffer the caller has sized, and returns the end
 * of what was written. ASCII runs are copied in bulk; every other unit is encoded one by one.
 * ToUtf8 sizes its string for the worst case and then trims it.
 */
#include "utf8_output.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ledgerly {
namespace {

// Written for the U+FFFD of a surrogate without its partner.
constexpr char32_t kReplacement = U'\uFFFD';

// Narrows the ASCII at the start of `p` (at most `n` units), nearly all of most listings,
// sixteen units at a time; returns how many units it took.
std::size_t NarrowAscii(char* out, const char16_t* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  // Any unit of 0x80 or more has a bit of 0xFF80 set. OR-ing the two halves tests all sixteen
  // units at once.
  const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), high_bits);
    // The mask is 0xFFFF only when all 16-bit lanes are zero. On a miss, the scalar loop below
    // narrows whatever ASCII begins the block.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)) != 0xFFFF) break;
    // Every unit is below 0x80 here, so the saturating pack narrows them exactly.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
#endif
  while (i < n && p[i] < 0x80) {
    out[i] = static_cast<char>(p[i]);
    ++i;
  }
  return i;
}

}  // namespace

char* WriteUtf8(char* out, std::u16string_view text) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = NarrowAscii(out, p + i, n - i);
    out += run;
    i += run;
    if (i == n) break;
    const char32_t unit = p[i];
    // Only units of 0x80 and above reach here. For example, U+00E9 gives 0xC3 0xA9.
    if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 &&
               p[i + 1] <= 0xDFFF) {
      // Worked example: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600, four bytes.
      const char32_t c = 0x10000 + ((unit - 0xD800) << 10) + (p[i + 1] - 0xDC00);
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
      // Skips the low surrogate that was just consumed.
      ++i;
    } else {
      // A lone surrogate becomes the three bytes of U+FFFD. No unit needs more than three bytes,
      // since a pair writes four for two units.
      const char32_t c = unit >= 0xD800 && unit <= 0xDFFF ? char32_t{kReplacement} : unit;
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    ++i;
  }
  return out;
}

char* WriteLatin1AsUtf8(char* out, std::string_view latin1) {
  const char* p = latin1.data();
  const std::size_t n = latin1.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII, nearly all of most listings, is copied as it is, sixteen bytes and then eight
    // at a time.
#ifdef __SSE2__
    while (i + 16 <= n) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      // The movemask gathers the top bit of each byte, so a nonzero result means a byte of 0x80 or
      // more.
      if (_mm_movemask_epi8(bytes) != 0) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      out += 16;
      i += 16;
    }
#endif
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, sizeof word);
      // The mask tests the top bit of all eight bytes; memcpy keeps the unaligned read well
      // defined.
      if ((word & 0x8080808080808080ULL) != 0) break;
      std::memcpy(out, &word, sizeof word);
      out += 8;
      i += 8;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) *out++ = p[i++];
    if (i == n) break;
    // Every non-ASCII byte becomes two bytes, e.g. 0xE9 gives 0xC3 0xA9, so the output needs twice
    // the input at most.
    const auto c = static_cast<unsigned char>(p[i++]);
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  // Three bytes per UTF-16 unit is the most WriteUtf8 can write.
  std::string out(3 * text.size(), '\0');
  out.resize(static_cast<std::size_t>(WriteUtf8(out.data(), text) - out.data()));
  return out;
}

}  // namespace ledgerly
