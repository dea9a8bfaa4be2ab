// Text shortening and the list's layout numbers, without a host.

#include <gtest/gtest.h>

#include <string>

#include "panel/controls/column_list_layout.h"
#include "panel/controls/shorten_text.h"

namespace {

// Every byte 5 pixels wide: a width of w pixels holds w / 5 bytes.
int fiveEach(const char* text) { return static_cast<int>(std::string(text).size()) * 5; }

struct ShortenCase {
  const char* name;
  std::string text;
  int available;
  std::string expected;
};

class Shorten : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(Shorten, CutsAtTheEndWithDots) {
  EXPECT_EQ(shortenText(GetParam().text.c_str(), GetParam().available, fiveEach), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shorten,
    ::testing::Values(
        // 6 bytes = 30 pixels fit in 35 - 5.
        ShortenCase{"exactlyFits", "abcdef", 35, "abcdef"},
        ShortenCase{"oneByteTooWide", "abcdef", 34, "abc.."},
        ShortenCase{"severalRounds", "abcdefghij", 25, "ab.."},
        ShortenCase{"threeBytesThatDoNotFitAreNothing", "abc", 10, ""},
        ShortenCase{"nullIsEmpty", "", 0, ""},
        // Two double-byte characters then a third: cutting three bytes off
        // "\x83\x56\x83\x87\x81\x5b" (6 bytes) leaves the lone lead byte 0x83, made a dot.
        ShortenCase{"leadByteBecomesADot", "\x83\x56\x83\x87\x81\x5b", 30, "\x83\x56..."},
        // One single byte first: the characters start at odd offsets. The first
        // round splits a character (its lead byte becomes a dot), the second
        // cuts between two.
        ShortenCase{"oddOffsetCutBetweenCharacters", "A\x83\x56\x83\x87\x81\x5b", 30, "A\x83\x56.."},
        ShortenCase{"oddOffsetLeadByte", "A\x83\x56\x83\x87\x81\x5b", 35, "A\x83\x56..."}),
    [](const auto& info) { return std::string(info.param.name); });

// No result ever ends in a lead byte without its second byte.
TEST(ShortenProperty, NeverSplitsADoubleByteCharacter) {
  const std::string unit = "\x8f\x6b" "a" "\x83\x56\x83\x87" "bc" "\x81\x5b";
  std::string text;
  for (int i = 0; i < 6; ++i) text += unit;
  for (std::size_t start = 0; start < unit.size(); ++start) {
    const std::string source = text.substr(start);
    for (int available = 0; available < 250; available += 3) {
      const std::string out = shortenText(source.c_str(), available, fiveEach);
      EXPECT_LE(fiveEach(out.c_str()), std::max(available - 5, 0));
      std::size_t i = 0;
      while (i < out.size()) i += isCp932LeadByte(static_cast<unsigned char>(out[i])) ? 2 : 1;
      EXPECT_EQ(i, out.size()) << "start " << start << " width " << available;
    }
  }
}

struct LayoutCase {
  const char* name;
  int height;
  int rows;
  int usable;
  int thumbLength;
};

class ThumbRatio : public ::testing::TestWithParam<LayoutCase> {};

// A track too short for its buttons or empty content gives a thumb of length 1.
TEST_P(ThumbRatio, NeverDividesByZero) {
  ListLayoutInput in;
  in.width = 100;
  in.height = GetParam().height;
  in.header = false;
  in.listFlags = LIST_VBAR_ALWAYS | LIST_HBAR_NEVER;
  in.rows = GetParam().rows;
  in.columnsWidth = 80;
  int v = 1000, h = 0;
  const ListLayout layout = computeListLayout(in, v, h);
  ASSERT_TRUE(layout.vbar.shown);
  EXPECT_EQ(layout.vbar.usable, GetParam().usable);
  EXPECT_EQ(layout.vbar.thumbLength, GetParam().thumbLength);
  EXPECT_GE(v, 0);
  EXPECT_LE(v, std::max(0, in.rows * kListRowHeight - layout.bodyHeight()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbRatio,
    ::testing::Values(
        // height 8 + 40: frame 40 high, body 40, usable 8; 10 rows: ratio 8 / 160, thumb trunc(40 * 0.05) = 2.
        LayoutCase{"ordinary", 48, 10, 8, 2},
        LayoutCase{"trackShorterThanItsButtons", 30, 10, -10, 1},
        LayoutCase{"nothingAtAll", 8, 0, -32, 1},
        LayoutCase{"noRowsInAShortBody", 40, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListLayout, NoTitleNoHeaderStartsTheBodyAtTheFrameTop) {
  ListLayoutInput in;
  in.width = 150;
  in.height = 100;
  in.header = false;
  in.rows = 3;
  in.columnsWidth = 120;
  int v = 0, h = 0;
  const ListLayout layout = computeListLayout(in, v, h);
  EXPECT_EQ(layout.frame.top, 0);
  EXPECT_EQ(layout.body.top, 0);
  EXPECT_EQ(layout.bodyHeight(), 92);
  EXPECT_FALSE(layout.vbar.shown);
  EXPECT_FALSE(layout.hbar.shown);
}

TEST(ListLayout, TheVerticalBarDecidesFirstThenTheHorizontalOne) {
  ListLayoutInput in;
  in.width = 150;
  in.height = 100;
  in.hasTitle = true;
  in.titleTextWidth = 40;
  in.rows = 4;            // 64 high in a body of 100 - 8 - 20 - 16 = 56: a vertical bar
  in.columnsWidth = 140;  // then 140 > 150 - 17: a horizontal bar too
  int v = 500, h = 500;
  const ListLayout layout = computeListLayout(in, v, h);
  EXPECT_TRUE(layout.vbar.shown);
  EXPECT_TRUE(layout.hbar.shown);
  EXPECT_EQ(layout.title.right, 45);
  EXPECT_EQ(layout.bodyHeight(), 56 - 17);
  EXPECT_EQ(v, 64 - 39);  // clamped to content - visible
  EXPECT_EQ(h, 140 - 133);
  EXPECT_EQ(layout.corner.left, 133);
  EXPECT_EQ(layout.hbar.track.top, 92 - 17);
}

}  // namespace
