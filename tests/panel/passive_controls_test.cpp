/*
 * Tests the separator and static-text controls against RasterFake's raster and panel services.
 * Each test builds a control on the fake's one panel, drives its position, size, state or value,
 * and then checks the canvases it made, the blits it logged and the panel pixels. The separator
 * comes from a factory given the global lookup and is created from a description. The static text
 * is either constructed directly with its text or created from a description whose first word
 * carries the lookup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "panel/controls/separator_control.h"
#include "panel/controls/static_text_control.h"
#include "raster_fake.h"

namespace {

// A picture of w x h pixels that are all ink.
std::string solid(int w, int h) {
  // Builds the expected picture() output for an all-ink area: h rows of w '#' each ending in a
  // newline, so solid(3, 2) is "###\n###\n".
  std::string rows;
  for (int i = 0; i < h; ++i) rows += std::string(static_cast<std::size_t>(w), '#') + "\n";
  return rows;
}

// ---------------------------------------------------------------- separator

class Separator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory gets only the global lookup; the fixture owns the result and deletes it after
    // each test.
    separator_.reset(createSeparatorControl(&RasterFake::global));
    ASSERT_NE(separator_, nullptr);
    ControlDesc desc;
    desc.id = 4;
    desc.typeCode = CONTROL_SEPARATOR;
    desc.x = 50;
    desc.y = 60;
    desc.width = 77;
    // Asks for a hidden start, which the first test shows the separator ignores.
    desc.initialState = STATE_HIDDEN;
    ASSERT_TRUE(separator_->create(&fake_.panelFuncs, fake_.panelId(), &desc));
  }

  RasterFake fake_;
  std::unique_ptr<Control> separator_;
};

TEST_F(Separator, TakesOnlyTheIdFromTheDescription) {
  EXPECT_EQ(separator_->id(), 4);
  EXPECT_EQ(separator_->typeCode(), CONTROL_SEPARATOR);
  // The height is a fixed 8 and the described width 77 and x 50 are not taken over.
  EXPECT_EQ(separator_->height(), 8);
  EXPECT_EQ(separator_->width(), 0) << "the layout sizes it";
  EXPECT_EQ(separator_->x(), 0);
  EXPECT_TRUE(separator_->isVisible()) << "the described state is not applied";
  // With no value of its own, both transfers report success even with a null location.
  EXPECT_TRUE(separator_->getValue(nullptr));
  EXPECT_TRUE(separator_->setValue(nullptr));
}

TEST_F(Separator, DrawsAnEtchedLineTwoPixelsBelowItsTopAcrossItsWidth) {
  separator_->setPosition(10, 40);
  separator_->setSize(100, 8);
  // No blit is logged until redraw, so position and size are only stored.
  EXPECT_TRUE(fake_.blits.empty()) << "position and size only store";
  separator_->redraw();
  ASSERT_EQ(fake_.liveRasters(), 1);
  EXPECT_EQ(fake_.lastRaster().width, 100);
  // The canvas is as wide as the control but only 4 rows high, not the full 8.
  EXPECT_EQ(fake_.lastRaster().height, 4);
  // Canvas row 1 is the line's dark half, row 2 its light half.
  EXPECT_EQ(fake_.panel.picture(9, 43, 102, 1, kEtchDark), "." + std::string(100, '#') + ".\n");
  // The canvas lands 2 rows below the top at y 40, so its row 1 is panel row 43 and row 2 is row
  // 44; starting at x 9 over 102 pixels checks that one pixel on each side stays undrawn.
  EXPECT_EQ(fake_.panel.picture(9, 44, 102, 1, kEtchLight), "." + std::string(100, '#') + ".\n");
  // Canvas row 0 lands on panel row 42 and is erased background.
  EXPECT_EQ(fake_.panel.picture(10, 42, 100, 1, kErased), solid(100, 1));
}

TEST_F(Separator, ANewWidthGetsANewCanvasAtTheNextRedraw) {
  separator_->setSize(100, 8);
  separator_->redraw();
  // The address identifies the canvas, which stays valid because the fake keeps every raster it
  // made, destroyed or not.
  const FakeRaster* first = &fake_.lastRaster();
  separator_->redraw();
  EXPECT_EQ(&fake_.lastRaster(), first) << "same width, same canvas";
  separator_->setSize(60, 8);
  // A width change alone makes no new canvas; it happens at the following redraw.
  EXPECT_EQ(&fake_.lastRaster(), first);
  separator_->redraw();
  EXPECT_NE(&fake_.lastRaster(), first);
  EXPECT_EQ(fake_.lastRaster().width, 60);
  // The 100-wide canvas was destroyed, so of the two rasters made only one is alive.
  EXPECT_EQ(fake_.liveRasters(), 1) << "the old canvas is released";
  EXPECT_EQ(fake_.blits.back().width, 60);
}

TEST_F(Separator, HiddenItBlanksItsStripAndTheRepaintSkipsIt) {
  separator_->setSize(100, 8);
  separator_->redraw();
  separator_->setVisible(false);
  separator_->redraw();
  EXPECT_EQ(fake_.panel.count(kEtchDark), 0);
  // The control sits at 0,0, so its strip is rows 2 to 5; hiding erases all 100 x 4 pixels, dark
  // line included.
  EXPECT_EQ(fake_.panel.picture(0, 2, 100, 4, kErased), solid(100, 4));
  const std::size_t blits = fake_.blits.size();
  // A refresh while hidden adds no blit.
  separator_->onDraw(LWDM_REFRESH);
  EXPECT_EQ(fake_.blits.size(), blits);
}

TEST(SeparatorWithoutRasterServices, DrawsNothing) {
  RasterFake fake;
  // global() now returns null for the raster services, so the separator has no way to draw.
  fake.offerRaster = false;
  std::unique_ptr<Control> separator(createSeparatorControl(&RasterFake::global));
  ControlDesc desc;
  desc.id = 1;
  // create's result is not checked here; the later calls must still be harmless.
  separator->create(&fake.panelFuncs, fake.panelId(), &desc);
  separator->setSize(100, 8);
  separator->redraw();
  separator->onDraw(LWDM_REFRESH);
  EXPECT_TRUE(fake.rasters.empty());
  EXPECT_TRUE(fake.blits.empty());
}

// ---------------------------------------------------------------- static text

class StaticText : public ::testing::Test {
 protected:
  // Text calls logged on the most recent canvas, which the label draws on.
  std::vector<TextCall>& texts() { return fake_.lastRaster().texts; }

  RasterFake fake_;
  // Constructing with text and lookup measures it and makes the canvas at once.
  StaticTextControl label_{&fake_.panelFuncs, fake_.panelId(), "Offset", &RasterFake::global};
};

TEST_F(StaticText, MeasuresItsTextAndMakesItsCanvasAtConstruction) {
  // The fake measures 7 pixels a byte, so "Offset" is 6 x 7 = 42 pixels wide.
  const int textWidth = 6 * kFakeCharWidth;
  EXPECT_EQ(label_.width(), textWidth);
  EXPECT_EQ(label_.height(), 27);
  // The label width adds 6 pixels to the text width: 42 + 6 = 48.
  EXPECT_EQ(label_.labelWidth(), textWidth + 6);
  ASSERT_EQ(fake_.liveRasters(), 1);
  EXPECT_EQ(fake_.lastRaster().width, textWidth);
  EXPECT_EQ(fake_.lastRaster().height, 27);
  EXPECT_TRUE(fake_.blits.empty()) << "not placed yet, so not copied";
}

TEST_F(StaticText, DrawsItsTextSevenPixelsDownWhereItIsPlaced) {
  label_.setPosition(20, 30);
  // Placing the label draws it: normal colour at canvas x 0, y 7.
  EXPECT_EQ(texts().back(), (TextCall{"Offset", LWP_NORMAL, 0, 7}));
  // The fake draws text as a bar on its top row, so canvas row 7 lands on panel row 30 + 7 = 37.
  EXPECT_EQ(fake_.panel.at(20, 37), palettePixel(LWP_NORMAL));
  EXPECT_EQ(fake_.panel.at(20, 36), kErased);
}

TEST_F(StaticText, GhostedDrawsShadowedAndHiddenDrawsNothing) {
  label_.setPosition(20, 30);
  texts().clear();
  label_.setEnabled(false);
  // A ghosted label draws the text twice: a light copy one pixel right and down, then the
  // shadow-coloured text at the usual spot.
  EXPECT_EQ(texts(), (std::vector<TextCall>{{"Offset", LWP_SHADOW_LIGHT, 1, 8}, {"Offset", LWP_SHADOW_TEXT, 0, 7}}));
  texts().clear();
  label_.setVisible(false);
  EXPECT_TRUE(texts().empty());
  // Hiding erases the area, so no pixel of either text colour is left on the panel.
  EXPECT_EQ(fake_.panel.count(palettePixel(LWP_SHADOW_TEXT)), 0) << "its area is blanked";
  EXPECT_EQ(fake_.panel.count(palettePixel(LWP_NORMAL)), 0);
}

TEST_F(StaticText, ValuesAreTheTextCutTo255Bytes) {
  // 256 bytes hold the longest value, 255 bytes plus its terminator.
  char buffer[256] = {};
  EXPECT_TRUE(label_.getValue(buffer));
  EXPECT_STREQ(buffer, "Offset");
  // Unlike the separator, a null location fails here.
  EXPECT_FALSE(label_.getValue(nullptr)) << "no bound variable";

  label_.setPosition(0, 0);
  const std::size_t drawn = texts().size();
  EXPECT_TRUE(label_.setValue("Scale"));
  // setValue only stores the text; the new text appears at the next redraw.
  EXPECT_EQ(texts().size(), drawn) << "setting the text does not redraw";
  label_.redraw();
  EXPECT_EQ(texts().back().text, "Scale");

  const std::string longText(300, 'a');
  label_.setValue(longText.c_str());
  label_.getValue(buffer);
  // A 300-byte text comes back as its first 255 bytes.
  EXPECT_EQ(std::string(buffer), std::string(255, 'a'));
}

TEST(StaticTextFromADescription, TakesIdTypeLabelAndGlobalLookup) {
  RasterFake fake;
  ControlDesc desc;
  desc.id = 12;
  // The type code is kept as given, whatever its value.
  desc.typeCode = 0x20000042;
  desc.label = "Size";
  desc.x = 99;
  // The first description word supplies the global lookup the label uses for its services.
  desc.words[0].global = &RasterFake::global;
  StaticTextControl label;
  ASSERT_TRUE(label.create(&fake.panelFuncs, fake.panelId(), &desc));
  EXPECT_EQ(label.id(), 12);
  EXPECT_EQ(label.typeCode(), 0x20000042);
  EXPECT_EQ(label.text(), "Size");
  // "Size" is 4 x 7 = 28 pixels wide.
  EXPECT_EQ(label.width(), 4 * kFakeCharWidth);
  EXPECT_EQ(label.x(), 0) << "the description's position is the layout's business";
  label.redraw();
  // Unplaced, the label draws at 0,0, so its text bar is on panel row 7.
  EXPECT_EQ(fake.panel.at(0, 7), palettePixel(LWP_NORMAL));
}

}  // namespace
