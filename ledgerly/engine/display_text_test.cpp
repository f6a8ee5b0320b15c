/*
 * Checks how raw name bytes become display text: well-formed UTF-8 decodes, each ill-formed part
 * becomes U+FFFD, and characters that could break or reorder a line become '?'. Table-driven cases
 * go through DisplayText. One test checks that AppendDisplayText keeps the existing text. The last
 * test drives WriteDisplayText into a buffer with a guard unit, so the block-at-a-time ASCII paths
 * are checked at every position.
 */
#include "display_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ledgerly {
namespace {

// One input and its expected text; `what` names the case in failure messages.
struct DecodeCase {
  const char* what;
  std::string bytes;
  std::u16string shown;
};

TEST(DisplayTextTest, DecodesUtf8AndReplacesWhatDoesNotDecode) {
  // In "\xE0\x80\xAF", E0 needs a second byte in A0..BF, so E0 alone gives one U+FFFD, then 80 and
  // AF each give another, for three in all.
  const DecodeCase cases[] = {
      {"plain ASCII", "report.txt", u"report.txt"},
      {"two, three and four bytes", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       u"\u00E9t\u00E9 \u20AC \U0001F600"},
      {"lone continuation byte",
       "a\x80"
       "b",
       u"a\uFFFD"
       u"b"},
      {"Latin-1 byte", "caf\xE9", u"caf\uFFFD"},
      {"truncated three-byte form at the end", "x\xE2\x82", u"x\uFFFD"},
      {"truncated form before ASCII keeps the ASCII", "\xE2\x82.txt", u"\uFFFD.txt"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes that never start a character", "\xF5\xFF", u"\uFFFD\uFFFD"},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.what;
  }
}

TEST(DisplayTextTest, CharactersThatWouldBreakTheLineShowAsQuestionMarks) {
  // The last two cases hold code points next to each listed control, so a range that grows by one
  // shows up here.
  const DecodeCase cases[] = {
      {"CR and LF", "a\r\nb", u"a??b"},
      {"tab, NUL and escape", std::string("\t\0\x1B", 3), u"???"},
      {"DEL", "x\x7Fy", u"x?y"},
      {"C1 next line", "x\xC2\x85y", u"x?y"},
      {"line and paragraph separators", "\xE2\x80\xA8\xE2\x80\xA9", u"??"},
      {"frame breaks U+FDD0 and U+FDD1", "a\xEF\xB7\x90" "FORGED\xEF\xB7\x91", u"a?FORGED?"},
      {"right-to-left override", "b_\xE2\x80\xAEgnp.exe", u"b_?gnp.exe"},
      {"embeddings and overrides U+202A to U+202E",
       "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE", u"?????"},
      {"isolates U+2066 to U+2069", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
       u"????"},
      {"LRM, RLM and Arabic letter mark", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", u"???"},
      {"printable neighbours stay", " ~\xC2\xA0", u" ~\u00A0"},
      {"neighbours of the marks stay",
       "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xEF\xB7\x8F\xEF\xB7\x92"
       "\xD8\x9B",
       u"\u200D\u2027\u202F\u2065\u206A\uFDCF\uFDD2\u061B"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.what;
  }
}

TEST(DisplayTextTest, AppendKeepsWhatIsThere) {
  // The decoded text must land after "sub/", and the room reserved for one unit per byte is
  // trimmed back.
  std::u16string out = u"sub/";
  AppendDisplayText(out, "a\xFF");
  EXPECT_EQ(out, u"sub/a\uFFFD");
}

// Long names are decoded sixteen and eight bytes at a time: one odd byte sequence at every
// place in runs of every length up to past two blocks, and never a unit written past the
// room of one unit per byte.
TEST(DisplayTextTest, DecodesOddBytesAtEveryPlaceInLongRuns) {
  // LF and DEL lie just outside 0x20..0x7E, and space and tilde lie just inside, so both ends of
  // the printable test are probed.
  const DecodeCase odd[] = {
      {"LF", "\n", u"?"},
      {"DEL", "\x7F", u"?"},
      {"space", " ", u" "},
      {"tilde", "~", u"~"},
      {"continuation", "\x80", u"\uFFFD"},
      {"e acute", "\xC3\xA9", u"\u00E9"},
  };
  for (const DecodeCase& c : odd) {
    // Lengths up to 40 cover two 16-byte blocks, an 8-byte word and a byte-by-byte tail.
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string bytes;
        std::u16string shown;
        for (std::size_t k = 0; k < length; ++k) {
          if (k == at) {
            bytes += c.bytes;
            shown += c.shown;
          }
          bytes += static_cast<char>('A' + k % 26);
          shown += static_cast<char16_t>(u'A' + k % 26);
        }
        if (at == length) {
          bytes += c.bytes;
          shown += c.shown;
        }
        // The room is one unit longer than the input and filled with '#'. An unchanged last unit
        // shows nothing was written past bytes.size() units.
        std::u16string room(bytes.size() + 1, u'#');
        char16_t* const end = WriteDisplayText(room.data(), bytes);
        // ASSERT ends the test at the first mismatch instead of reporting every later position.
        ASSERT_EQ(std::u16string(room.data(), end), shown) << c.what << " at " << at;
        ASSERT_EQ(room.back(), u'#') << c.what << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace ledgerly
