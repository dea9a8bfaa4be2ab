/*
 * Checks the byte-level text helpers for code page 932, whose lead bytes 0x81–0x9F and 0xE0–0xFC
 * start two-byte characters. cp932CutLength gives the longest prefix within a byte limit that does
 * not split a character. copyBounded copies with that cut and always ends with a zero unless the
 * size is 0. blankControlBytes turns control bytes into blanks but leaves two-byte characters
 * whole.
 */
#include "settings/safe_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CutCase {
  const char* name;
  std::string text;
  std::size_t maxBytes;
  std::size_t length;
};

TEST(SafeText, CutsBeforeTheLeadByteOfASplitCharacter) {
  // Each case traced: "\x81\x81\x81\x81" limited to 3 forms pairs at offsets 0 and 2, and the
  // second pair needs byte 3, so the cut is at 2.
  const CutCase cases[] = {
      {"fits", "abc", 5, 3},
      {"ascii", "abcdef", 4, 4},
      {"pair fits exactly", "a\x95\x5c", 3, 3},
      {"pair would split", "ab\x95\x5c", 3, 2},
      {"trail byte in lead range", "\x81\x81\x81\x81", 3, 2},
      {"katakana pairs (trail byte 0x41)", "\x83\x41\x83\x41", 3, 2},
      {"half-width katakana are single bytes", "\xb1\xb2\xb3\xb4", 3, 3},
      {"lead byte without trail at the end", "ab\x95", 2, 2},
      {"second range of lead bytes", "\xe0\x40\xfc\x40", 3, 2},
      {"nothing allowed", "\x95\x5c", 0, 0},
      {"one byte allowed before a pair", "\x95\x5c", 1, 0},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(cp932CutLength(c.text, c.maxBytes), c.length) << c.name;
  }
}

TEST(SafeText, CopyBoundedAlwaysTerminates) {
  char field[4];
  std::memset(field, 'Z', sizeof field);
  // A 4-byte field holds 3 bytes of text and the terminating zero.
  copyBounded(field, sizeof field, "abcdef");
  EXPECT_STREQ(field, "abc");
  copyBounded(field, sizeof field, "ab\x95\x5c");
  EXPECT_STREQ(field, "ab");
  copyBounded(field, sizeof field, nullptr);
  EXPECT_STREQ(field, "");
  field[0] = 'Z';
  copyBounded(field, 0, "abc");
  EXPECT_EQ(field[0], 'Z') << "a field of size 0 is not written";
}

TEST(SafeText, ControlBytesBecomeBlanksAndCharactersStayWhole) {
  std::string text = "a\nb\rc\td\x7f" "e\x01\x1f\x95\x5c\x81\x7e ";
  blankControlBytes(text);
  // \n, \r, \t, 0x7f, 0x01 and 0x1f each become one blank, while 0x5c and 0x7e stay, because they
  // are trail bytes of pairs.
  EXPECT_EQ(text, "a b c d e  \x95\x5c\x81\x7e ");
}

}  // namespace
