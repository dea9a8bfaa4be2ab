// Finding text the module drew on a panel: by its shape in the host font,
// whatever its colour, as a word of its own.

#include <gtest/gtest.h>

#include <string>

#include "render/drawn_text.h"
#include "simhost/host_font.h"

namespace flexhost {
namespace {

using simhost::PixelBuffer;
using simhost::Rect;
using simhost::Rgb;

const Rgb kPaper{200, 200, 200};

void draw(PixelBuffer& picture, const char* text, Rgb colour, int x, int y) {
  simhost::HostFont::instance().draw(picture, text, colour, x, y);
}

bool containsPoint(Rect r, int x, int y) { return r.contains(x, y); }

TEST(DrawnText, FindsEachPlaceInReadingOrderWhateverTheColour) {
  PixelBuffer picture(300, 120, kPaper);
  draw(picture, "Add", Rgb{0, 0, 0}, 200, 10);
  draw(picture, "Add", Rgb{255, 255, 255}, 20, 60);  // a pressed caption
  draw(picture, "Add", Rgb{120, 120, 120}, 20, 10);  // a ghosted one, first in reading order
  const std::vector<Rect> found = findDrawnText(picture, "Add");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_LT(found[0].x, 100);
  EXPECT_LT(found[0].y, 40);
  EXPECT_GT(found[1].x, 100);
  EXPECT_GT(found[2].y, 40);
  // The box lies on the ink: its centre is inside the word the font drew.
  const int width = simhost::HostFont::instance().width("Add");
  EXPECT_TRUE(containsPoint({20, 10, width, simhost::kTextHeight}, found[0].x + found[0].w / 2,
                            found[0].y + found[0].h / 2));
}

TEST(DrawnText, AWordInsideALongerWordOrAnotherWordIsNotFound) {
  PixelBuffer picture(300, 60, kPaper);
  draw(picture, "Address", Rgb{0, 0, 0}, 10, 10);
  draw(picture, "Delete", Rgb{0, 0, 0}, 150, 10);
  EXPECT_TRUE(findDrawnText(picture, "Add").empty());
  EXPECT_TRUE(findDrawnText(picture, "Normalize").empty());
  EXPECT_EQ(findDrawnText(picture, "Delete").size(), 1u);
  EXPECT_EQ(findDrawnText(picture, "Address").size(), 1u);
}

TEST(DrawnText, TextCutOffByTheEdgeOrAnEmptyTextIsNotFound) {
  PixelBuffer picture(40, 30, kPaper);
  draw(picture, "Transform", Rgb{0, 0, 0}, 5, 5);
  EXPECT_TRUE(findDrawnText(picture, "Transform").empty());
  EXPECT_TRUE(findDrawnText(picture, "").empty());
}

TEST(DrawnText, DecodesUtf8AndMarksBrokenBytes) {
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE7\xA2\xBA"), std::u32string(U"A\u00e9\u78ba"));
  EXPECT_EQ(decodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
  EXPECT_EQ(decodeUtf8("\xFF" "A"), std::u32string(U"\uFFFDA"));
}

}  // namespace
}  // namespace flexhost
