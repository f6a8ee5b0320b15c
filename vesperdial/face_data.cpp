/*
 * Maps a text byte to its index in GlyphTable: digits give 0 to 9, letters of either case 10 to 35
 * (so 'm' gives 22, like 'M'), and ten signs including byte 169 give 36 to 45; any other byte
 * gives kNoGlyph, which DrawGlyphString skips while still advancing.
 */
#include "face_data.h"

namespace vesperdial {

int GlyphForByte(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'Z') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'z') return byte - 'a' + 10;
  switch (byte) {
    case '.':
      return 36;
    case ',':
      return 37;
    case ':':
      return 38;
    case '(':
      return 39;
    case ')':
      return 40;
    case '=':
      return 41;
    case '-':
      return 42;
    case 169:
      return 43;
    case '&':
      return 44;
    case '/':
      return 45;
    default:
      return kNoGlyph;
  }
}

}  // namespace vesperdial
