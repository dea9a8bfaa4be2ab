// The host's panels as windows of the view, driven the way the window drives
// them: presses and absolute pointer positions in window coordinates, the
// real pointer following the host's warps. The panels are the module's own
// toolkit on the simulated host, so a drag button hides and warps as it does
// in the live window.

#include <gtest/gtest.h>

#include <vector>

#include "viewer/panel_windows.h"
#include "viewer/window_layout.h"
#include "panel/panel_wrapper.h"
#include "panelsim/control_descs.h"
#include "panelsim/sim_fixture.h"
#include "simhost/panel.h"

namespace {

using flexhost::PanelWindows;
using flexhost::WindowLayout;
using namespace panelsim;

struct Owner {
  std::vector<ButtonEvent> events;
  static void onEvent(PanelWrapper*, Control* control, void* data, void*) {
    static_cast<Owner*>(data)->events.push_back(dynamic_cast<ButtonControl&>(*control).event());
  }
};

class PanelWindowsTest : public SimFixture {
 protected:
  // A panel with one drag button, open at screen (x, y).
  void openAt(int x, int y) {
    descs = ended({buttonDesc(1, "Drag me", BUTTON_DRAG, LAYOUT_END_ROW, 120)});
    ASSERT_TRUE(panel.create(kGlobal, "Drag", descs.data()));
    panel.setEventHandler(&Owner::onEvent, &owner);
    panel.open(LWPANF_NOBUTTONS);
    input().moveWindow(x, y).run();
  }
  simhost::Panel& shown() { return hostPanel(panel.hostPanel()); }
  // The middle of the button, in window coordinates.
  int buttonX() {
    const Control& b = *panel.findControl(1);
    return shown().position().x + b.x() + (b.width() - ButtonControl::kExtraWidth) / 2;
  }
  int buttonY() {
    const Control& b = *panel.findControl(1);
    return shown().position().y + b.y() + b.height() / 2;
  }

  std::vector<ControlDesc> descs;
  PanelWrapper panel;
  Owner owner;
  PanelWindows windows{host.panels()};
};

// The real pointer moves a few pixels at a time; each time the host warps it
// back, the window warps the real one too and the next move starts there.
TEST_F(PanelWindowsTest, ADragThroughTheWindowAddsUpTheRealMotionAcrossTheWarps) {
  openAt(300, 500);
  int x = buttonX(), y = buttonY();
  ASSERT_TRUE(windows.press(x, y, simhost::MouseButton::Left, 0, false));
  windows.run();
  EXPECT_FALSE(windows.syncPointer().shown) << "a drag button hides the pointer while it is held";
  int warps = 0;
  const int steps[][2] = {{5, 0}, {7, -2}, {6, 1}, {-3, 4}, {9, 0}};
  int totalX = 0, totalY = 0;
  for (const auto& s : steps) {
    x += s[0];
    y += s[1];
    totalX += s[0];
    totalY += s[1];
    windows.move(x, y);
    windows.run();
    const PanelWindows::PointerSync sync = windows.syncPointer();
    if (sync.warpTo) {
      ++warps;
      x = sync.warpTo->x;
      y = sync.warpTo->y;
    }
  }
  windows.release(simhost::MouseButton::Left, 0);
  windows.run();
  EXPECT_TRUE(windows.syncPointer().shown);
  EXPECT_GT(warps, 0) << "the drag button warps the pointer back";
  ASSERT_FALSE(owner.events.empty());
  EXPECT_EQ(owner.events.back().value, 0);
  EXPECT_EQ(owner.events.back().dx, totalX);
  EXPECT_EQ(owner.events.back().dy, totalY);
  expectNoFaults();
}

TEST_F(PanelWindowsTest, APanelOpenedOffTheWindowIsBroughtIntoItAndOneInsideStays) {
  openAt(0, 0);  // its title bar would be above the window
  windows.arrange(WindowLayout::kDefaultWidth, WindowLayout::kDefaultHeight);
  EXPECT_EQ(shown().position(), WindowLayout::panelHome(0));
  panel.close();
  panel.open(LWPANF_NOBUTTONS);
  input().moveWindow(500, 480).run();
  PanelWindows fresh(host.panels());
  fresh.arrange(WindowLayout::kDefaultWidth, WindowLayout::kDefaultHeight);
  EXPECT_EQ(shown().position(), (simhost::ScreenPoint{500, 480}));
}

TEST_F(PanelWindowsTest, TheTitleBarMovesThePanelAndItsBoxClosesIt) {
  openAt(300, 500);
  const int barY = 500 - WindowLayout::kTitleBarHeight / 2;
  ASSERT_EQ(windows.at(310, barY), &shown());
  ASSERT_TRUE(windows.press(310, barY, simhost::MouseButton::Left, 0, false));
  windows.move(350, barY + 30);
  windows.run();
  windows.release(simhost::MouseButton::Left, 0);
  EXPECT_EQ(shown().position(), (simhost::ScreenPoint{340, 530}));
  EXPECT_TRUE(owner.events.empty()) << "moving the window is no input for the panel";
  EXPECT_EQ(windows.at(339, 530), nullptr);

  const int closeX = 340 + std::max(shown().width(), 80) - 10;
  ASSERT_TRUE(windows.press(closeX, 530 - WindowLayout::kTitleBarHeight / 2, simhost::MouseButton::Left, 0, false));
  windows.run();
  EXPECT_FALSE(shown().isOpen());
  EXPECT_FALSE(windows.press(350, 540, simhost::MouseButton::Left, 0, false)) << "nothing is there any more";
}

TEST_F(PanelWindowsTest, AClickOnAPanelBehindBringsItToTheFrontUnlessADialogIsRunning) {
  openAt(100, 450);
  const LWPanelID back = panel.hostPanel();
  const LWPanelID front = barePanel(200, 100, "Front");
  funcs->open(front, LWPANF_NOBUTTONS);
  input().moveWindow(600, 450).run();
  ASSERT_EQ(host.panels().topmost()->id(), front);
  // Inside a blocking dialog the click is swallowed and the dialog stays in front.
  EXPECT_TRUE(windows.press(110, 460, simhost::MouseButton::Left, 0, true));
  EXPECT_EQ(host.panels().topmost()->id(), front);
  EXPECT_TRUE(windows.press(110, 460, simhost::MouseButton::Left, 0, false));
  windows.run();
  windows.release(simhost::MouseButton::Left, 0);
  windows.run();
  EXPECT_EQ(host.panels().topmost()->id(), back);
}

// A blocking panel waits for the live window's input instead of being closed
// when the queued steps run out.
TEST_F(PanelWindowsTest, ABlockingPanelWaitsForTheWindowUntilTheWaiterGivesUp) {
  const LWPanelID dialog = barePanel(200, 100, "Dialog");
  int asked = 0;
  host.panels().setInputWaiter([&] {
    ++asked;
    if (asked == 1) input().wait(10);  // something the user did, not yet closing
    if (asked == 2) input().closeWindow();
    return asked <= 2;
  });
  funcs->open(dialog, LWPANF_BLOCKING | LWPANF_NOBUTTONS);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(host.panels().find(dialog)->isOpen());
  EXPECT_TRUE(host.logged("panel").empty()) << "the user closed it, not the host";

  asked = 10;  // the waiter gives up at once: the host closes the panel as before
  funcs->open(dialog, LWPANF_BLOCKING | LWPANF_NOBUTTONS);
  EXPECT_FALSE(host.panels().find(dialog)->isOpen());
  EXPECT_EQ(host.logged("panel").size(), 1u);
  host.panels().setInputWaiter(nullptr);
}

}  // namespace
