// Buttons on a real host panel driven by scripted mouse input: the events
// reach the owner through the panel wrapper, and drag buttons hide, warp and
// show the host's pointer.

#include <gtest/gtest.h>

#include <vector>

#include "control_descs.h"
#include "panel/panel_wrapper.h"
#include "sim_fixture.h"

namespace {

using namespace panelsim;

// What the owner of the panel is told: value, dx, dy of each event.
struct Owner {
  std::vector<ButtonEvent> events;
  bool disableOnPress = false;
  static void onEvent(PanelWrapper*, Control* control, void* data, void*) {
    auto* owner = static_cast<Owner*>(data);
    auto* button = dynamic_cast<ButtonControl*>(control);
    ASSERT_NE(button, nullptr);
    owner->events.push_back(button->event());
    if (owner->disableOnPress && button->value() == 1) control->setEnabled(false);
  }
};

class ButtonInput : public SimFixture {
 protected:
  // One button on an open panel; the script works in panel coordinates.
  ButtonControl& open(int options) {
    descs = ended({buttonDesc(1, "Drag me", options, LAYOUT_END_ROW)});
    EXPECT_TRUE(panel.create(kGlobal, "Buttons", descs.data()));
    panel.setEventHandler(&Owner::onEvent, &owner);
    panel.open(LWPANF_NOBUTTONS);
    return *dynamic_cast<ButtonControl*>(panel.findControl(1));
  }
  // The middle of the visible button.
  static int midX(const Control& b) { return b.x() + (b.width() - ButtonControl::kExtraWidth) / 2; }
  static int midY(const Control& b) { return b.y() + b.height() / 2; }
  const simhost::Rgb face(const Control& b) {
    return hostPanel(panel.hostPanel()).pixels().at(b.x() + 2, b.y() + ButtonControl::kTop + 2);
  }

  std::vector<ControlDesc> descs;
  PanelWrapper panel;
  Owner owner;
};

TEST_F(ButtonInput, PushReportsOneAtThePressAndNothingAtTheReleaseAndShowsItPressedMeanwhile) {
  ButtonControl& b = open(BUTTON_PUSH);
  const simhost::Rgb up = face(b);
  simhost::Rgb held{};
  input().moveTo(midX(b), midY(b)).press().then([&] { held = face(b); }).release().run();
  ASSERT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.events[0].value, 1);
  EXPECT_EQ(b.value(), 0);
  // The panel showed the pressed blend while the button was held, and shows it up again.
  EXPECT_NE(held, up);
  EXPECT_EQ(face(b), up);
  expectNoFaults();
}

TEST_F(ButtonInput, ADragOfTenPixelsReportsValueTwoWithDxTenAndGivesThePointerBack) {
  ButtonControl& b = open(BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL);
  const simhost::WindowSystem& ws = host.windowSystem();
  bool hiddenWhileHeld = false;
  simhost::ScreenPoint home{};
  input()
      .moveTo(midX(b), midY(b))
      .then([&] { home = ws.pointer(); })
      .press()
      .then([&] { hiddenWhileHeld = !ws.pointerShown(); })
      .moveBy(10, 0)
      .release()
      .run();
  ASSERT_EQ(owner.events.size(), 3u);
  EXPECT_EQ(owner.events[0].value, 1);
  EXPECT_EQ(owner.events[1].value, 2);
  EXPECT_EQ(owner.events[1].dx, 10);
  EXPECT_EQ(owner.events[1].dy, 0);
  EXPECT_EQ(owner.events[2].value, 0);
  EXPECT_EQ(owner.events[2].dx, 10);
  EXPECT_TRUE(hiddenWhileHeld);
  EXPECT_TRUE(ws.pointerShown());
  EXPECT_EQ(ws.hides(), 1);
  EXPECT_EQ(ws.shows(), 1);
  EXPECT_EQ(ws.pointer(), home);
  ASSERT_FALSE(ws.warps().empty());
  EXPECT_EQ(ws.warps().back(), home);
  expectNoFaults();
}

TEST_F(ButtonInput, LongDragsAddUpAcrossTheWarps) {
  ButtonControl& b = open(BUTTON_DRAG);
  input().drag(midX(b), midY(b), midX(b) + 37, midY(b) - 12, 5).run();
  ASSERT_GE(owner.events.size(), 3u);
  EXPECT_EQ(owner.events.back().value, 0);
  EXPECT_EQ(owner.events.back().dx, 37);
  EXPECT_EQ(owner.events.back().dy, -12);
  EXPECT_EQ(host.windowSystem().hides(), host.windowSystem().shows());
}

TEST_F(ButtonInput, DisabledDuringADragItCompletesThatDrag) {
  ButtonControl& b = open(BUTTON_DRAG);
  owner.disableOnPress = true;
  input().moveTo(midX(b), midY(b)).press().moveBy(10, 0).release().run();
  // The moves of a disabled button report nothing; its release still ends the drag.
  ASSERT_EQ(owner.events.size(), 2u);
  EXPECT_EQ(owner.events[0].value, 1);
  EXPECT_EQ(owner.events[1].value, 0);
  EXPECT_EQ(owner.events[1].dx, 10);
  EXPECT_FALSE(b.tracking());
  EXPECT_TRUE(host.windowSystem().pointerShown());
  // Once disabled it takes no new press.
  input().moveTo(midX(b), midY(b)).press().release().run();
  EXPECT_EQ(owner.events.size(), 2u);
}

TEST_F(ButtonInput, PressesOutsideTheVisibleButtonAreIgnored) {
  ButtonControl& b = open(BUTTON_PUSH);
  // Inside the control but in the strip above the visible button, and beside it.
  input().click(midX(b), b.y() + 1).click(b.x() + b.width() + 3, midY(b)).run();
  EXPECT_TRUE(owner.events.empty());
}

}  // namespace
