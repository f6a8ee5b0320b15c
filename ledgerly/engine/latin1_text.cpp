/*
 * Tests and converts text between UTF-16 units and one-byte ISO 8859-1. With SSE2 it takes 8 or 16
 * units per step, and it finishes what is left one unit at a time. Narrowing does no checking of
 * its own, so it relies on every unit lying below U+0100, as FitsLatin1 reports.
 */
#include "latin1_text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ledgerly {

bool FitsLatin1(std::u16string_view text) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  char16_t all = 0;
#ifdef __SSE2__
  __m128i all_wide = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    all_wide = _mm_or_si128(all_wide, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  }
  // The high byte of every unit seen, gathered into the mask of odd bytes.
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all_wide, _mm_setzero_si128())) & 0xAAAA) != 0xAAAA) {
    return false;
  }
#endif
  // The leftover units, fewer than eight, or all of them without SSE2, are ORed in; any bit at
  // 0x100 or above makes the result false.
  for (; i < n; ++i) all |= p[i];
  return all < 0x100;
}

void NarrowToLatin1(std::u16string_view text, char* out) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
    // Packs sixteen units into sixteen bytes; with every unit at most 0xFF, the saturation leaves
    // each value as it is.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<char>(p[i]);
}

char16_t* WidenLatin1(std::string_view latin1, char16_t* out) {
  const char* p = latin1.data();
  const std::size_t n = latin1.size();
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Interleaving with zero bytes zero-extends each byte to a 16-bit unit, the low eight bytes
    // first and then the high eight.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#endif
  // The cast through unsigned char makes bytes 0x80 to 0xFF widen to U+0080 to U+00FF instead of
  // sign-extending.
  for (; i < n; ++i) out[i] = static_cast<unsigned char>(p[i]);
  return out + n;
}

}  // namespace ledgerly
