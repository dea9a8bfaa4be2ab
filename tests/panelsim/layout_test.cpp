// The panel wrapper's layout on the real host: where the controls land on the
// host panel's pixels, the label column measured with the host's font, and a
// panel that stays usable when one description names no registered control.

#include <gtest/gtest.h>

#include "control_descs.h"
#include "panel/panel_wrapper.h"
#include "panel/standard_kinds.h"
#include "sim_fixture.h"
#include "simhost/host_control.h"
#include "simhost/host_font.h"

namespace {

using namespace panelsim;

const simhost::Rgb kFrame{80, 80, 80};

class LayoutOnHost : public SimFixture {
 protected:
  const simhost::PixelBuffer& pixels() { return hostPanel(panel.hostPanel()).pixels(); }
  // The left edge of a button's frame stands at (x, y) of the panel.
  void expectButtonAt(int x, int y) {
    SCOPED_TRACE(testing::Message() << "button at " << x << "," << y);
    const simhost::Rgb background = simhost::hostColor(simhost::HostColor::Background);
    EXPECT_EQ(pixels().at(x, y + ButtonControl::kTop + 5), kFrame);
    EXPECT_EQ(pixels().at(x - 1, y + ButtonControl::kTop + 5), background);
    EXPECT_EQ(pixels().at(x + 5, y + ButtonControl::kTop), kFrame);
    EXPECT_EQ(pixels().at(x + 5, y + ButtonControl::kTop - 1), background);
  }

  std::vector<ControlDesc> descs;
  PanelWrapper panel;
};

TEST_F(LayoutOnHost, ThreeControlsOnARowThenTheNextRowOnThePanelsPixels) {
  // Visible widths 50, 70, 90: the controls are 4 wider (w1 54, w2 74), 27 high.
  descs = ended({buttonDesc(1, "One", 0, 0, 50), buttonDesc(2, "Two", 0, 0, 70),
                 buttonDesc(3, "Three", 0, LAYOUT_END_ROW, 90), buttonDesc(4, "Four", 0, LAYOUT_END_ROW, 50)});
  ASSERT_TRUE(panel.create(kGlobal, "Layout", descs.data()));
  panel.open(LWPANF_NOBUTTONS);
  const int w1 = 54, w2 = 74, h3 = 27;
  expectButtonAt(8, 5);
  expectButtonAt(13 + w1, 5);
  expectButtonAt(18 + w1 + w2, 5);
  expectButtonAt(8, h3 + 2);
  // The host window is the laid-out size.
  EXPECT_EQ(hostPanel(panel.hostPanel()).width(), 8 + 54 + 5 + 74 + 5 + 94 + 5);
  EXPECT_EQ(hostPanel(panel.hostPanel()).width(), panel.width());
  EXPECT_EQ(hostPanel(panel.hostPanel()).height(), panel.height());
  expectNoFaults();
}

TEST_F(LayoutOnHost, TheLabelColumnIsTheWidestHostLabelAndTheFieldsLineUp) {
  int a = 0, b = 0, c = 0;
  descs = ended({standardDesc(1, STANDARD_NUM, "X", &a), standardDesc(2, STANDARD_NUM, "Offset", &b),
                 standardDesc(3, STANDARD_NUM, "A longer label", &c)});
  ASSERT_TRUE(panel.create(kGlobal, "Labels", descs.data()));
  panel.open(LWPANF_NOBUTTONS);
  const int widest = simhost::HostFont::instance().width("A longer label") + simhost::kLabelGap;
  EXPECT_EQ(panel.labelColumnWidth(), widest);
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    const simhost::HostControl& host = *simhost::HostControl::of(panel.findControl(id)->nativeControl());
    EXPECT_EQ(host.field().x, 8 + widest);
  }
  expectNoFaults();
}

TEST_F(LayoutOnHost, AnUnregisteredCodeIsToldToTheUserAndThePanelWorksWithoutIt) {
  ControlDesc unknown = buttonDesc(2, "Unknown", 0, LAYOUT_END_ROW);
  unknown.typeCode = 0x20000099;
  descs = ended({buttonDesc(1, "Before", 0, LAYOUT_END_ROW), unknown, buttonDesc(3, "After", 0, LAYOUT_END_ROW)});
  EXPECT_FALSE(panel.create(kGlobal, "Partial", descs.data()));
  EXPECT_EQ(host.logged("error"), std::vector<std::string>{"None Register Control"});
  EXPECT_EQ(panel.findControl(2), nullptr);
  ASSERT_NE(panel.findControl(3), nullptr);
  int events = 0;
  panel.setEventHandler([](PanelWrapper*, Control*, void* data, void*) { ++*static_cast<int*>(data); }, &events);
  EXPECT_EQ(panel.open(LWPANF_NOBUTTONS), 1);
  const Control& after = *panel.findControl(3);
  input().click(after.x() + 20, after.y() + 12).run();
  EXPECT_EQ(events, 1);
  expectButtonAt(after.x(), after.y());
}

}  // namespace
