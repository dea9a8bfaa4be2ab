// Drag-number field: a host number field whose drag button changes the
// number by the pixels dragged, reporting each step as a typed value.

#include "panel/controls/drag_number_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "panel/standard_kinds.h"
#include "simhost/host_control.h"
#include "simhost/window_system.h"

namespace {

using paramcontrols::ControlFixture;

// Builds drag-number fields on the fixture's panel and records what they report: doubles for real
// fields and ints for integer ones.
class DragNumber : public ControlFixture {
 protected:
  DragNumberControl& makeReal(double start) {
    // The field is made from a type code and a label, and its reports are read as doubles by
    // recordReal.
    auto& field = adopt(std::make_unique<DragNumberControl>(funcs, panel, 0x10020103, "Scale", global));
    field.setPosition(10, 10);
    field.setValue(&start);
    field.setEventHandler(&DragNumber::recordReal, this);
    return field;
  }
  static void recordReal(Control*, void* self, void* record) {
    static_cast<DragNumber*>(self)->reals.push_back(*static_cast<const double*>(record));
  }
  static void recordInt(Control*, void* self, void* record) {
    static_cast<DragNumber*>(self)->ints.push_back(*static_cast<const int*>(record));
  }
  // The middle of the visible drag button, in panel coordinates.
  static std::pair<int, int> grip(const DragNumberControl& field) {
    // kExtraWidth is left out of the button's width so that the point falls on the drawn part; the
    // vertical offset is measured from kTop.
    const ButtonControl& b = *field.button();
    return {b.x() + (b.width() - ButtonControl::kExtraWidth) / 2, b.y() + ButtonControl::kTop + 9};
  }
  double shown(DragNumberControl& field) {
    double v = 0;
    field.getValue(&v);
    return v;
  }

  std::vector<double> reals;
  std::vector<int> ints;
};

TEST_F(DragNumber, TheButtonSitsRightOfTheHostFieldAndWidensTheControl) {
  auto& field = makeReal(0.0);
  ASSERT_NE(field.nativeControl(), nullptr);
  const int hostWidth = simhost::HostControl::of(field.nativeControl())->bounds().w;
  // The host field keeps its own width, and the button is placed flush against its right edge, on
  // the same row.
  EXPECT_EQ(field.button()->x(), field.x() + hostWidth);
  EXPECT_EQ(field.button()->y(), field.y());
  EXPECT_EQ(field.width(), hostWidth + DragNumberControl::kButtonSize + ButtonControl::kExtraWidth);
  // Moving the control moves the button with it.
  field.setPosition(40, 30);
  EXPECT_EQ(field.x(), 40);
  EXPECT_EQ(field.button()->x(), 40 + hostWidth);
}

TEST_F(DragNumber, TwoHundredFiftyPixelsFromOnePointFiveReportFour) {
  auto& field = makeReal(1.5);
  open();
  const auto [x, y] = grip(field);
  // At 0.01 per pixel, 250 pixels add 2.5 to 1.5. The five moves give five reports and the release
  // gives a sixth.
  input().drag(x, y, x + 250, y, 5).run();
  ASSERT_FALSE(reals.empty());
  // Every step is reported, and the release reports the final value again.
  EXPECT_EQ(reals.size(), 6u);
  EXPECT_DOUBLE_EQ(reals.back(), 4.0);
  EXPECT_DOUBLE_EQ(reals[reals.size() - 2], 4.0);
  EXPECT_DOUBLE_EQ(shown(field), 4.0);
  for (std::size_t i = 1; i < reals.size(); ++i) EXPECT_GE(reals[i], reals[i - 1]);
  // The pointer was given back where the drag began.
  EXPECT_TRUE(host.windowSystem().pointerShown());
}

TEST_F(DragNumber, DraggingBackToTheStartReportsTheStartAndVerticalMovesAreIgnored) {
  auto& field = makeReal(1.5);
  open();
  const auto [x, y] = grip(field);
  // 60 pixels right give 2.1, the 90 down and back up change nothing, and the last 60 left return
  // to 1.5.
  input().moveTo(x, y).press().moveBy(60, 0).moveBy(0, 90).moveBy(-60, -90).release().run();
  ASSERT_GE(reals.size(), 2u);
  EXPECT_DOUBLE_EQ(reals.front(), 2.1);
  EXPECT_DOUBLE_EQ(reals.back(), 1.5);
  EXPECT_DOUBLE_EQ(shown(field), 1.5);
}

TEST_F(DragNumber, IntegerFieldFromADescriptionStepsByOneAndClampsToItsMaximum) {
  int bound = 7;
  ControlDesc desc;
  desc.id = 4;
  desc.typeCode = STANDARD_NUM;
  desc.label = "Count";
  desc.value = &bound;
  desc.flags = CONTROL_KEEP_BOUND | CONTROL_CLAMP_MAX;
  desc.maximum = 20;
  desc.x = 10;
  desc.y = 10;
  desc.words[0].global = global;
  // The field is default-constructed, then created from the description, which supplies the global
  // lookup in its first word and the bound int as its value.
  auto& field = adopt(std::make_unique<DragNumberControl>());
  ASSERT_TRUE(field.create(funcs, panel, &desc));
  field.setEventHandler(&DragNumber::recordInt, this);
  open();
  const auto [x, y] = grip(field);
  // Integer fields step by one per pixel: 7 + 5 = 12, then 12 + 100 = 112, which is held at the
  // maximum of 20; the release reports 20 again.
  input().moveTo(x, y).press().moveBy(5, 0).moveBy(100, 0).release().run();
  ASSERT_EQ(ints.size(), 3u);
  EXPECT_EQ(ints[0], 12);
  EXPECT_EQ(ints[1], 20);  // 112 lowered to the maximum
  EXPECT_EQ(ints[2], 20);
  int value = 0;
  field.getValue(&value);
  EXPECT_EQ(value, 20);
}

TEST_F(DragNumber, GhostedOrHiddenFieldsIgnoreTheButton) {
  auto& field = makeReal(1.0);
  open();
  field.setEnabled(false);
  // The button follows the field's enabled and visible states.
  EXPECT_FALSE(field.button()->isEnabled());
  const auto [x, y] = grip(field);
  input().drag(x, y, x + 40, y).run();
  field.setVisible(false);
  EXPECT_FALSE(field.button()->isVisible());
  input().drag(x, y, x + 40, y).run();
  EXPECT_TRUE(reals.empty());
  field.setEnabled(true);
  EXPECT_TRUE(field.button()->isEnabled());
  input().drag(x, y, x + 40, y).run();
  // A 40-pixel drag after re-enabling reports 1.0 + 0.4 = 1.4.
  EXPECT_DOUBLE_EQ(reals.back(), 1.4);
}

}  // namespace
