#include "display_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ledgerly {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kShownForControl = u'?';

// Characters that would break a line, reorder the text around them or steer the terminal
// or text box instead of showing: C0 and C1 controls, the line and paragraph separators,
// the two noncharacters a rich text box takes as frame breaks, and the bidirectional marks,
// embeddings, overrides and isolates (which can make 'x<RLO>gnp.exe' read as 'xexe.png').
bool IsLineBreaker(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case 0x061C:                                            // Arabic letter mark
    case 0x200E: case 0x200F:                               // left-to-right, right-to-left mark
    case 0x2028: case 0x2029:                               // line and paragraph separators
    case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E:  // embeddings, overrides
    case 0x2066: case 0x2067: case 0x2068: case 0x2069:     // isolates
    case 0xFDD0: case 0xFDD1:                               // frame breaks of a text box
      return true;
    default:
      return false;
  }
}

char16_t* WriteCodePoint(char16_t* out, char32_t c) {
  if (IsLineBreaker(c)) {
    *out++ = kShownForControl;
  } else if (c < 0x10000) {
    *out++ = static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
  return out;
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

#ifdef __SSE2__
// Whether all sixteen bytes of `x` lie in 0x20..0x7E.
bool IsPrintableAscii16(__m128i x) {
  const __m128i below = _mm_set1_epi8(0x20 - 1);
  const __m128i above = _mm_set1_epi8(0x7F);
  // Signed compares: bytes from 0x80 up count as negative and fail the first.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, above));
  return _mm_movemask_epi8(printable) == 0xFFFF;
}
#endif

// Copies the printable ASCII at the start of `p` (at most `n` bytes) to `out` as UTF-16 and
// returns how many bytes it took. Sixteen bytes are tested and widened at a time: this is
// nearly all of most names.
std::size_t CopyPrintableAscii(char16_t* out, const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (!IsPrintableAscii16(x)) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(x, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(x, zero));
  }
#endif
  std::size_t run_end = i;
  while (run_end + 8 <= n && IsPrintableAscii8(p + run_end)) run_end += 8;
  while (run_end < n && p[run_end] >= 0x20 && p[run_end] < 0x7F) ++run_end;
  for (; i < run_end; ++i) out[i] = p[i];
  return run_end;
}

}  // namespace

bool IsPrintableAscii(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= n; i += 16) {
    if (!IsPrintableAscii16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)))) {
      return false;
    }
  }
#endif
  for (; i + 8 <= n; i += 8) {
    if (!IsPrintableAscii8(p + i)) return false;
  }
  for (; i < n; ++i) {
    if (p[i] < 0x20 || p[i] >= 0x7F) return false;
  }
  return true;
}

char16_t* WriteDisplayText(char16_t* out, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Printable ASCII, most of most names, is copied a run at a time: one character at a
    // time was the bulk of the cost of building a listing's lines.
    const std::size_t run = CopyPrintableAscii(out, p + i, n - i);
    if (run > 0) {
      out += run;
      i += run;
      continue;
    }
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      *out++ = kShownForControl;
      ++i;
      continue;
    }
    // The sequence length and the allowed range of the second byte follow from the lead;
    // narrowing the second byte's range rules out overlong forms, surrogates and values
    // above U+10FFFF, so that each ill-formed part is replaced as one unit. Utf16FromWtf8
    // (wtf8.cpp) reads the same leads but lets ED lead a surrogate, and gives units rather
    // than shown text: kept apart so that this loop, which every non-ASCII line runs through,
    // keeps its ASCII runs and its '?' for controls inline.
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
      *out++ = kReplacement;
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
    // A complete sequence of `taken` bytes gives at most two units, so the output never
    // outgrows the input.
    out = taken == length ? WriteCodePoint(out, c) : (*out++ = kReplacement, out);
    i += taken;
  }
  return out;
}

void AppendDisplayText(std::u16string& out, std::string_view bytes) {
  const std::size_t old_size = out.size();
  out.resize(old_size + bytes.size());
  char16_t* const end = WriteDisplayText(out.data() + old_size, bytes);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::u16string DisplayText(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  AppendDisplayText(out, bytes);
  return out;
}

}  // namespace ledgerly
