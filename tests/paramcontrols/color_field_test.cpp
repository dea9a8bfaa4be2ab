// Colour field: three numbers dragged sideways one per pixel, a swatch that
// opens the host's colour picker; the owner hears of chosen colours and of
// a drag that changed the colour, once, at its release.

#include "panel/controls/color_field_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "simhost/color_picker_service.h"

namespace {

using paramcontrols::ControlFixture;

// Puts one colour field at (kX, kY) on the fixture's panel and keeps every colour its handler is
// given, in order, in events.
class ColorField : public ControlFixture {
 protected:
  // The field's rects are in its own coordinates; the helpers add these to get panel coordinates
  // for the scripted mouse.
  static constexpr int kX = 10, kY = 10;

  ColorFieldControl& make(ColorBytes start) {
    auto& field = adopt(std::make_unique<ColorFieldControl>(funcs, panel, "Tint", 160, 22, global));
    field.setPosition(kX, kY);
    field.setValue(start.data());
    field.setEventHandler(&ColorField::record, this);
    return field;
  }
  static void record(Control*, void* self, void* bytes) {
    // The event record is read as three bytes, red, green and blue, and copied at once.
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    static_cast<ColorField*>(self)->events.push_back(ColorBytes{b[0], b[1], b[2]});
  }
  // Panel x of the left edge of a channel's digits (0 red, 1 green, 2 blue).
  static int slotLeft(const ColorFieldControl& f, int channel) {
    // The digits start one spacing into the numbers area, and each later channel is one slot plus
    // one spacing further on. With the area at 40, spacing 4 and slots 30, green starts at 10 + 40
    // + 4 + 34 = 88.
    return kX + f.numbersRect().left + f.spacing() + channel * (f.slotWidth() + f.spacing());
  }
  static int middleY(const ColorFieldControl& f) { return kY + f.height() / 2; }

  std::vector<ColorBytes> events;
};

TEST_F(ColorField, GreenDraggedThreeHundredPixelsStopsAt255AndIsReportedOnceAtTheRelease) {
  auto& field = make({10, 100, 20});
  open();
  // Three pixels in lands on green's digits, clear of the slot edges.
  const int x = slotLeft(field, 1) + 3, y = middleY(field);
  // The value moves one count per pixel: 100 + 120 = 220, and another 180 would make 400, which is
  // held at 255.
  input().moveTo(x, y).press().moveBy(120, 0).moveBy(180, 0).then([&] {
    EXPECT_EQ(field.color(), (ColorBytes{10, 255, 20}));
    EXPECT_EQ(field.dragChannel(), ColorFieldControl::GREEN);
    EXPECT_TRUE(events.empty());  // nothing while dragging
  }).release().run();
  EXPECT_EQ(field.dragChannel(), ColorFieldControl::NONE);
  EXPECT_EQ(events, (std::vector<ColorBytes>{{10, 255, 20}}));
}

TEST_F(ColorField, DraggingBackToTheStartRestoresTheColourAndReportsNothing) {
  auto& field = make({10, 100, 20});
  open();
  const int x = slotLeft(field, 1) + 3, y = middleY(field);
  // 300 pixels right reaches the top, 400 left bottoms out at 0, and 100 right ends where the drag
  // began. The release therefore finds the colour unchanged and reports nothing.
  input().moveTo(x, y).press().moveBy(300, 0).moveBy(-400, 0).then([&] {
    EXPECT_EQ(field.color()[1], 0);  // limited below as well
  }).moveBy(100, 0).release().run();
  EXPECT_EQ(field.color(), (ColorBytes{10, 100, 20}));
  EXPECT_TRUE(events.empty());
}

TEST_F(ColorField, EachSlotReachesHalfwayIntoTheSpacingAfterIt) {
  auto& field = make({1, 2, 3});
  open();
  const int n = field.slotWidth(), s = field.spacing();
  ASSERT_GT(n, 0);
  ASSERT_GT(s, 1);
  // Red's slot runs through its digits and half the spacing after them. With n at 30 and s at 4,
  // the first boundary lies 4 + 30 + 2 = 36 past the area's left edge; s above 1 keeps that half
  // at least one pixel wide.
  const int firstBound = kX + field.numbersRect().left + s + n + s / 2;
  struct Case {
    int x;
    int channel;
  } cases[] = {
      {firstBound - 1, ColorFieldControl::RED},
      {firstBound, ColorFieldControl::GREEN},
      {firstBound + n + s - 1, ColorFieldControl::GREEN},
      {firstBound + n + s, ColorFieldControl::BLUE},
  };
  for (const Case& c : cases) {
    int seen = -1;
    // The channel is read while the button is down, because the release sets it back to NONE.
    input().moveTo(c.x, middleY(field)).press().then([&] { seen = field.dragChannel(); }).release().run();
    EXPECT_EQ(seen, c.channel) << "at x " << c.x;
  }
}

TEST_F(ColorField, TheSwatchAsksThePickerAndTakesTheConfirmedColour) {
  auto& field = make({51, 102, 255});
  open();
  const PixelRect swatch = field.swatchRect();
  const int x = kX + swatch.left + swatch.width() / 2, y = kY + swatch.top + swatch.height() / 2;
  // The answer is queued before the click that asks for it.
  host.colorPicker().queuePick(0.5f, 0.25f, 1.0f);
  input().click(x, y).run();
  ASSERT_EQ(host.colorPicker().requests().size(), 1u);
  const simhost::ColorRequest& asked = host.colorPicker().requests()[0];
  EXPECT_EQ(asked.version, 4);
  EXPECT_EQ(asked.title, "Select Color");
  // The request carries the current colour as fractions of 255: 51, 102 and 255 become 0.2, 0.4
  // and 1.0.
  EXPECT_FLOAT_EQ(asked.red, 0.2f);
  EXPECT_FLOAT_EQ(asked.green, 0.4f);
  EXPECT_FLOAT_EQ(asked.blue, 1.0f);
  // The picked fractions come back truncated to bytes: 0.5 × 255 = 127.5 gives 127, and 0.25 × 255
  // = 63.75 gives 63.
  EXPECT_EQ(field.color(), (ColorBytes{127, 63, 255}));
  EXPECT_EQ(events, (std::vector<ColorBytes>{{127, 63, 255}}));
  // The swatch is repainted at once in the new colour.
  EXPECT_EQ(hostPanel().pixels().at(x, y), (simhost::Rgb{127, 63, 255}));

  // Cancelled: nothing changes, nothing is reported.
  host.colorPicker().queueCancel();
  input().click(x, y).run();
  EXPECT_EQ(host.colorPicker().requests().size(), 2u);
  EXPECT_EQ(field.color(), (ColorBytes{127, 63, 255}));
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(ColorField, GhostedAndHiddenFieldsIgnoreTheMouseAndSetValueRaisesNothing) {
  auto& field = make({0, 0, 0});
  open();
  const int x = slotLeft(field, 0) + 2, y = middleY(field);
  field.setEnabled(false);
  // One drag is made while ghosted, then one while hidden as well.
  input().drag(x, y, x + 50, y).run();
  field.setVisible(false);
  input().drag(x, y, x + 50, y).run();
  EXPECT_EQ(field.color(), (ColorBytes{0, 0, 0}));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(host.colorPicker().requests().empty());
  const ColorBytes set{9, 8, 7};
  // setValue and getValue still work on a ghosted, hidden field and do not go through the handler.
  field.setValue(set.data());
  ColorBytes back{};
  field.getValue(back.data());
  EXPECT_EQ(back, set);
  EXPECT_TRUE(events.empty());
}

}  // namespace
