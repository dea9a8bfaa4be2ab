/*
 * Checks the glyph pictures the panels draw: the built-in icons, the digit font, glyphs copied
 * from a caller's description, and the item colour table. The helpers turn a glyph into text, one
 * line per row, or into a left-right or top-bottom reflection. Tests therefore compare whole
 * pictures as strings. A reflected built-in must equal its counterpart, or itself where the glyph
 * is symmetric. Each glyph is read only through width, height, slot, palette and empty.
 */
#include "panel/glyph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panel/builtin_glyphs.h"
#include "panel/item_colors.h"

namespace {

// The glyph as a picture: X, o and . per slot, one line per row.
std::string picture(const Glyph& glyph, int fromRow = 0, int rows = -1) {
  // A negative row count means every row from fromRow to the bottom. For example, a 10-row glyph
  // with fromRow 4 gives 6 rows.
  if (rows < 0) rows = glyph.height() - fromRow;
  std::string text;
  for (int row = fromRow; row < fromRow + rows; ++row) {
    // Slot 0 prints '.', slot 1 'X' and slot 2 'o', so a picture keeps both colour slots apart.
    for (int column = 0; column < glyph.width(); ++column) text += ".Xo"[glyph.slot(column, row)];
    text += '\n';
  }
  return text;
}

// Reads each row from its last column back to its first. The copy keeps width and height, so its
// picture lines up with the original line by line.
Glyph mirrored(const Glyph& glyph) {
  std::vector<std::uint8_t> pixels;
  for (int row = 0; row < glyph.height(); ++row)
    for (int column = glyph.width() - 1; column >= 0; --column)
      pixels.push_back(static_cast<std::uint8_t>(glyph.slot(column, row)));
  return Glyph(glyph.width(), glyph.height(), pixels);
}

// Reads rows from the bottom up and columns in order, giving the top-bottom reflection at the same
// size.
Glyph flipped(const Glyph& glyph) {
  std::vector<std::uint8_t> pixels;
  for (int row = glyph.height() - 1; row >= 0; --row)
    for (int column = 0; column < glyph.width(); ++column)
      pixels.push_back(static_cast<std::uint8_t>(glyph.slot(column, row)));
  return Glyph(glyph.width(), glyph.height(), pixels);
}

// Each case is a built-in number with its expected width and height.
TEST(BuiltInGlyphs, Sizes) {
  struct Case {
    int number, width, height;
  };
  const Case cases[] = {{GLYPH_CHECK, 10, 8},          {GLYPH_BAR, 7, 2},          {GLYPH_UP, 7, 4},
                        {GLYPH_DOWN, 7, 4},            {GLYPH_LEFT, 4, 7},         {GLYPH_RIGHT, 4, 7},
                        {GLYPH_OBJECT, 9, 9},          {GLYPH_BONE, 9, 9},         {GLYPH_LIGHT, 9, 9},
                        {GLYPH_CAMERA, 11, 9},         {GLYPH_DRAG_FOUR_WAY, 11, 11}, {GLYPH_DRAG_HORIZONTAL, 10, 7},
                        {GLYPH_DRAG_VERTICAL, 7, 10},  {GLYPH_KEY, 5, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(builtInGlyph(c.number).width(), c.width) << "glyph " << c.number;
    EXPECT_EQ(builtInGlyph(c.number).height(), c.height) << "glyph " << c.number;
  }
  // A negative number and the count itself both fall outside the table, and each must give an
  // empty glyph rather than a neighbour's.
  EXPECT_TRUE(builtInGlyph(-1).empty());
  EXPECT_TRUE(builtInGlyph(BUILT_IN_GLYPH_COUNT).empty());
}

// The arrows and markers are reflections of one another; a typo in one
// picture breaks the symmetry.
TEST(BuiltInGlyphs, ArrowsAndMarkersMirrorEachOther) {
  EXPECT_EQ(picture(flipped(builtInGlyph(GLYPH_UP))), picture(builtInGlyph(GLYPH_DOWN)));
  EXPECT_EQ(picture(mirrored(builtInGlyph(GLYPH_LEFT))), picture(builtInGlyph(GLYPH_RIGHT)));
  const Glyph& four = builtInGlyph(GLYPH_DRAG_FOUR_WAY);
  EXPECT_EQ(picture(mirrored(four)), picture(four));
  EXPECT_EQ(picture(flipped(four)), picture(four));
  const Glyph& horizontal = builtInGlyph(GLYPH_DRAG_HORIZONTAL);
  EXPECT_EQ(picture(mirrored(horizontal)), picture(horizontal));
  EXPECT_EQ(picture(flipped(horizontal)), picture(horizontal));
  const Glyph& vertical = builtInGlyph(GLYPH_DRAG_VERTICAL);
  // The vertical drag glyph is 10 rows of width 7. Rows 0 to 3 must be the up arrow, rows 6 to 9
  // the down arrow, and rows 4 and 5 are blank: 4 + 2 + 4.
  EXPECT_EQ(picture(vertical, 0, 4), picture(builtInGlyph(GLYPH_UP)));
  EXPECT_EQ(picture(vertical, 6, 4), picture(builtInGlyph(GLYPH_DOWN)));
  EXPECT_EQ(picture(vertical, 4, 2), ".......\n.......\n");
  // The light glyph must equal its own top-bottom reflection.
  EXPECT_EQ(picture(flipped(builtInGlyph(GLYPH_LIGHT))), picture(builtInGlyph(GLYPH_LIGHT)));
}

TEST(BuiltInGlyphs, TwoColourPicturesKeepBothSlots) {
  // Only the first four rows are compared. The 'o' slots show that the second colour survives as
  // slot 2 and is not folded into slot 1.
  EXPECT_EQ(picture(builtInGlyph(GLYPH_OBJECT), 0, 4),
            "..XXXXXXX\n"
            ".XoooooXX\n"
            "XXXXXXXoX\n"
            "Xo....XoX\n");
  // Rows 3 and 4 of the check mark, the place where its two strokes meet.
  EXPECT_EQ(picture(builtInGlyph(GLYPH_CHECK), 3, 2), "XX....XX..\nXXX..XX...\n");
}

TEST(DigitFont, DigitsAreSixByNineAndOthersEmpty) {
  for (int digit = 0; digit <= 9; ++digit) {
    EXPECT_EQ(digitGlyph(digit).width(), 6) << digit;
    EXPECT_EQ(digitGlyph(digit).height(), 9) << digit;
    // The sixth column is the gap to the next digit.
    for (int row = 0; row < 9; ++row) EXPECT_EQ(digitGlyph(digit).slot(5, row), 0) << digit << " row " << row;
  }
  EXPECT_TRUE(digitGlyph(-1).empty());
  EXPECT_TRUE(digitGlyph(10).empty());
  // The whole digit 4: nine lines of six characters, with the last column blank.
  EXPECT_EQ(picture(digitGlyph(4)),
            "...X..\n..XX..\n..XX..\n.X.X..\n.X.X..\nX..X..\nXXXXX.\n...X..\n...X..\n");
}

TEST(GlyphCopy, ADescriptionWithoutPixelsOrAreaGivesAnEmptyGlyph) {
  const std::uint8_t pixels[4] = {1, 2, 0, 1};
  struct Case {
    const std::uint8_t* pixels;
    int width, height;
  };
  // Each description lacks one thing: a pixel pointer, a width, a height, or a positive width.
  // Each must give an empty glyph.
  for (const Case c : {Case{nullptr, 2, 2}, Case{pixels, 0, 2}, Case{pixels, 2, 0}, Case{pixels, -2, 2}}) {
    GlyphDesc desc;
    desc.pixels = c.pixels;
    desc.width = c.width;
    desc.height = c.height;
    EXPECT_TRUE(Glyph::copyOf(desc).empty()) << c.width << " x " << c.height;
  }
}

TEST(GlyphCopy, CopiesPixelsAndPaletteAwayFromTheCaller) {
  std::uint8_t pixels[6] = {1, 0, 2, 0, 1, 0};
  std::uint8_t palette[6] = {255, 0, 0, 0, 0, 255};
  // Pixels, palette, width 3, height 2, palette count 2. The six palette bytes make two entries of
  // three bytes each.
  const Glyph glyph = Glyph::copyOf(GlyphDesc{pixels, palette, 3, 2, 2});
  // The caller's arrays are changed after the copy. The picture and palette[0] must still show the
  // old values, so copyOf keeps its own data.
  pixels[0] = 0;
  palette[0] = 7;
  EXPECT_EQ(picture(glyph), "X.o\n.X.\n");
  EXPECT_EQ(glyph.paletteCount(), 2);
  EXPECT_EQ(glyph.palette()[0], 255);
  // Column 3 is one past width 3. Like row -1, it reads as slot 0 instead of failing.
  EXPECT_EQ(glyph.slot(3, 0), 0) << "outside the glyph";
  EXPECT_EQ(glyph.slot(0, -1), 0);
}

TEST(ItemColors, ByColourNumber) {
  EXPECT_EQ(itemColor(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(itemColor(1), (Rgb{0, 48, 132}));
  EXPECT_EQ(itemColor(7), (Rgb{181, 178, 181}));
  EXPECT_EQ(itemColor(14), (Rgb{247, 243, 247}));
  // 15 and -1 both expect black, the same as colour 0.
  EXPECT_EQ(itemColor(15), (Rgb{0, 0, 0}));
  EXPECT_EQ(itemColor(-1), (Rgb{0, 0, 0}));
}

}  // namespace
