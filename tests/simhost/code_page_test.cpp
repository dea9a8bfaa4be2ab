// Code page 932 to and from what the host shows and types, bad bytes included:
// the same answers from iconv (Linux) and the system's conversion (Windows).

#include <gtest/gtest.h>

#include <string>

#include "simhost/code_page.h"

namespace {

// One input with both expected decodings, so the two conversions are checked against the same
// bytes.
struct FromCp932 {
  const char* what;
  std::string cp932;
  std::string utf8;
  std::u32string codepoints;
};

TEST(CodePage, Cp932ToUtf8AndCodepoints) {
  // Bad or cut-off bytes are expected to become '?' in UTF-8 but U+FFFD as code points, while the
  // bytes around them are kept.
  const FromCp932 cases[] = {
      {"ASCII", "Rail 1", "Rail 1", U"Rail 1"},
      {"two kanji", "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC", U"\u65E5\u672C"},
      {"half-width katakana", "\xB6\xB0", "\xEF\xBD\xB6\xEF\xBD\xB0", U"\uFF76\uFF70"},
      {"lead byte with a bad trail byte", "\x81 x", "? x", U"\uFFFD x"},
      {"lead byte cut off at the end", "ab\x93", "ab?", U"ab\uFFFD"},
      {"empty", "", "", U""},
  };
  for (const FromCp932& c : cases) {
    EXPECT_EQ(simhost::cp932ToUtf8(c.cp932.c_str()), c.utf8) << c.what;
    EXPECT_EQ(simhost::cp932ToCodepoints(c.cp932.c_str()), c.codepoints) << c.what;
  }
  // A null input is expected to give empty results.
  EXPECT_EQ(simhost::cp932ToUtf8(nullptr), "");
  EXPECT_EQ(simhost::cp932ToCodepoints(nullptr), U"");
}

TEST(CodePage, Utf8ToCp932) {
  const struct {
    const char* what;
    std::string utf8;
    std::string cp932;
  } cases[] = {
      {"ASCII", "Spline", "Spline"},
      {"two kanji", "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
      {"outside the code page: one ? for the whole character", "a\xF0\x9F\x98\x80z", "a?z"},
      {"a byte that is no UTF-8", "a\xFFz", "a?z"},
  };
  // A character with no mapping, even a four-byte one, is expected to become a single '?'.
  for (const auto& c : cases) EXPECT_EQ(simhost::utf8ToCp932(c.utf8), c.cp932) << c.what;
}

}  // namespace
