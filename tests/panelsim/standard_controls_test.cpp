// Standard controls on the real host: the host controls they make keep the
// values the toolkit hands them, the user's typing comes back clamped and
// converted into the bound variables, and ghosting and hiding show on the panel.

#include <gtest/gtest.h>

#include <cstring>

#include "control_descs.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_control.h"
#include "panel/standard_kinds.h"
#include "sim_fixture.h"
#include "simhost/host_control.h"

namespace {

using namespace panelsim;

constexpr int kNumAlias = 0x10010003;

struct Counter {
  int events = 0;
  static void onEvent(PanelWrapper*, Control*, void* data, void*) { ++static_cast<Counter*>(data)->events; }
};

class StandardOnHost : public SimFixture {
 protected:
  void build() {
    ControlDesc count = standardDesc(1, kNumAlias, "Count", &countValue, CONTROL_KEEP_BOUND | CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX);
    count.minimum = 0;
    count.maximum = 1024;
    descs = ended({
        count,
        standardDesc(2, STANDARD_PERCENT, "Strength", &strength),
        standardDesc(3, STANDARD_EDIT, "Name", name, CONTROL_KEEP_BOUND, sizeof name),
        standardDesc(4, STANDARD_BOOL, "Fix Length", &fixLength),
    });
    ASSERT_TRUE(panel.create(kGlobal, "Standard", descs.data()));
    panel.setEventHandler(&Counter::onEvent, &counter);
    panel.open(LWPANF_NOBUTTONS);
  }
  simhost::HostControl& hostControl(int id) {
    return *simhost::HostControl::of(panel.findControl(id)->nativeControl());
  }
  const simhost::PixelBuffer& pixels() { return hostPanel(panel.hostPanel()).pixels(); }

  int countValue = 2000;
  double strength = 0.25;
  char name[10] = "Anchor";
  int fixLength = 0;
  std::vector<ControlDesc> descs;
  PanelWrapper panel;
  Counter counter;
};

TEST_F(StandardOnHost, ValuesReachTheHostControlsClampedAndConverted) {
  build();
  Control& count = *panel.findControl(1);
  EXPECT_EQ(count.typeCode(), STANDARD_NUM);  // the alias reads back its base code
  EXPECT_EQ(hostControl(1).typeName(), "NumControl");
  EXPECT_EQ(hostControl(1).integer(), 1024);
  EXPECT_EQ(countValue, 1024);
  EXPECT_EQ(hostControl(2).typeName(), "PercentControl");
  EXPECT_DOUBLE_EQ(hostControl(2).number(), 25.0);
  EXPECT_EQ(hostControl(3).text(), "Anchor");
  EXPECT_EQ(counter.events, 0);
  expectNoFaults();
}

TEST_F(StandardOnHost, TheUsersTypingComesBackIntoTheBoundVariables) {
  build();
  input()
      .enter("Count", "5000")
      .enter("Strength", "50")
      .enter("Name", "Anchor point")
      .clickControl("Fix Length")
      .run();
  EXPECT_EQ(counter.events, 4);
  // Typed past the maximum: the host control is set back to it.
  EXPECT_EQ(countValue, 1024);
  EXPECT_EQ(hostControl(1).integer(), 1024);
  EXPECT_DOUBLE_EQ(strength, 0.5);
  // The text within its length, terminator included, in the control's buffer and the bound one.
  EXPECT_STREQ(name, "Anchor po");
  const auto& edit = dynamic_cast<const StandardControl&>(*panel.findControl(3));
  EXPECT_EQ(edit.textLength(), static_cast<int>(sizeof name));
  EXPECT_STREQ(edit.text(), "Anchor po");
  EXPECT_EQ(fixLength, 1);
  expectNoFaults();
}

TEST_F(StandardOnHost, GhostedControlsShowGreyedAndIgnoreClicksUntilEnabledAgain) {
  build();
  Control& flag = *panel.findControl(4);
  const simhost::Rect area = hostControl(4).bounds();
  flag.setEnabled(false);
  EXPECT_TRUE(hostControl(4).ghosted());
  EXPECT_GT(pixels().count(simhost::hostColor(simhost::HostColor::GhostText), area), 0);
  EXPECT_EQ(pixels().count(simhost::hostColor(simhost::HostColor::Label), area), 0);
  input().clickControl("Fix Length").run();
  EXPECT_EQ(fixLength, 0);
  flag.setEnabled(true);
  EXPECT_FALSE(hostControl(4).ghosted());
  EXPECT_GT(pixels().count(simhost::hostColor(simhost::HostColor::Label), area), 0);
  input().clickControl("Fix Length").run();
  EXPECT_EQ(fixLength, 1);
  expectNoFaults();
}

TEST_F(StandardOnHost, HiddenControlsDrawNothingEvenWhenThePanelRepaints) {
  build();
  Control& strengthControl = *panel.findControl(2);
  // The rows above and below reach 3 pixels into this one (rows overlap by
  // the margin a host's controls keep below their fields), so only the rest
  // is looked at.
  simhost::Rect area = hostControl(2).bounds();
  area.y += 3;
  area.h -= 6;
  const simhost::Rgb background = simhost::hostColor(simhost::HostColor::Background);
  strengthControl.setVisible(false);
  EXPECT_EQ(pixels().count(background, area), area.w * area.h);
  funcs->draw(panel.hostPanel(), LWDM_RENDER);
  EXPECT_EQ(pixels().count(background, area), area.w * area.h);
  input().enter("Strength", "80").run();
  EXPECT_DOUBLE_EQ(strength, 0.25);
  strengthControl.setVisible(true);
  EXPECT_LT(pixels().count(background, area), area.w * area.h);
}

}  // namespace
