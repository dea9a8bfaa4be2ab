// A blocking handle runs on the scripted input until its panel closes; when
// the script runs out first, the host closes the panel, so nothing hangs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsdk/lw_panel_attribute.h"
#include "panel_fixture.h"

using namespace simhost;
using panelhost::EventLog;
using panelhost::PanelFixture;

namespace {

const LWPanelFuncs* panelFuncs() {
  return static_cast<const LWPanelFuncs*>(Host::current()->lookup(LWPANELFUNCS_GLOBAL));
}

// A module-like dialog: a release in its top-left corner is "OK" and closes it.
struct Dialog {
  LWPanelID panel = nullptr;
  std::vector<std::string> seen;
  bool closed = false;
};

void dialogMouse(LWPanelID panel, void* data, int flags, int x, int y) {
  auto* d = static_cast<Dialog*>(data);
  d->seen.push_back(std::string(flags & LWMOUSE_DOWN ? "press " : "release ") + std::to_string(x) + "," + std::to_string(y));
  if (!(flags & LWMOUSE_DOWN) && x < 10 && y < 10) panelFuncs()->close(panel);
}
void dialogClose(LWPanelID, void* data) { static_cast<Dialog*>(data)->closed = true; }

LWPanelID makeDialog(Dialog& d, const char* title) {
  const LWPanelFuncs* f = panelFuncs();
  d.panel = f->create(title, nullptr);
  f->set(d.panel, LWPAN_USERDATA, lwPanelValue(static_cast<void*>(&d)));
  LWPanMouseFunc mouse = dialogMouse;
  LWPanHookFunc close = dialogClose;
  f->set(d.panel, LWPAN_MOUSEBUTTON, lwPanelValue(mouse));
  f->set(d.panel, LWPAN_CLOSE, lwPanelValue(close));
  int w = 200, h = 100, x = 500, y = 400;
  f->set(d.panel, LWPAN_W, &w);
  f->set(d.panel, LWPAN_H, &h);
  f->set(d.panel, LWPAN_X, &x);
  f->set(d.panel, LWPAN_Y, &y);
  return d.panel;
}

class Modal : public PanelFixture {};

TEST_F(Modal, HandleConsumesTheScriptUntilThePanelCloses) {
  Dialog d;
  makeDialog(d, "Dialog");
  EventLog log;
  LWControl* flag = add("BoolControl", desc(8), "Flag");
  (void)flag;
  LWControl* dflag = funcs->addControl(d.panel, "BoolControl", nullptr, "Keep");
  setEvent(dflag, EventLog::record, &log);
  input().clickControl("Keep").click(50, 50).click(3, 3).click(60, 60);  // the last click is after the close
  ASSERT_EQ(funcs->open(d.panel, LWPANF_NOBUTTONS), 1);
  EXPECT_EQ(funcs->handle(d.panel, 1), -1);
  EXPECT_TRUE(d.closed);
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(d.seen, (std::vector<std::string>{"press 50,50", "release 50,50", "press 3,3", "release 3,3"}));
  EXPECT_EQ(input().pending(), 3u);  // move, press, release of the last click remain
  EXPECT_TRUE(host.logged("panel").empty());
  input().clear();
}

TEST_F(Modal, TheHostClosesABlockingPanelWhenTheScriptRunsOut) {
  Dialog d;
  makeDialog(d, "Bendrail - Add");
  input().click(50, 50);
  // Blocking open: returns once the panel is closed.
  EXPECT_EQ(funcs->open(d.panel, LWPANF_NOBUTTONS | LWPANF_BLOCKING), 1);
  EXPECT_TRUE(d.closed);
  EXPECT_FALSE(host.panels().find(d.panel)->isOpen());
  ASSERT_EQ(host.logged("panel").size(), 1u);
  EXPECT_EQ(host.logged("panel")[0], "Bendrail - Add: closed by the host, the script ran out");
  EXPECT_EQ(d.seen.size(), 2u);
}

// A control whose event runs a modal dialog, as the module's buttons do.
struct Opener {
  Dialog dialog;
  int result = -1;
  std::vector<int> pixelsSeen;
};

void openDialog(LWControl*, void* data) {
  auto* o = static_cast<Opener*>(data);
  const LWPanelFuncs* f = panelFuncs();
  makeDialog(o->dialog, "Nested");
  f->open(o->dialog.panel, LWPANF_NOBUTTONS);
  o->result = f->handle(o->dialog.panel, 1);
  f->destroy(o->dialog.panel);
}

TEST_F(Modal, ADialogOpenedByAnEventTakesTheStepsUntilItCloses) {
  Opener opener;
  EventLog afterLog;
  LWControl* open = add("ButtonControl", desc(2), "Open");
  setEvent(open, openDialog, &opener);
  LWControl* after = add("BoolControl", desc(8), "After");
  setEvent(after, EventLog::record, &afterLog);
  openPanel();
  input()
      .clickControl("Open")
      .then([&] { opener.pixelsSeen.push_back(host.panels().topmost() == host.panels().find("Nested")); })
      .click(20, 30)
      .click(2, 2)  // closes the dialog
      .clickControl("After");
  input().run();
  EXPECT_EQ(opener.pixelsSeen, std::vector<int>{1});
  EXPECT_EQ(opener.result, -1);
  EXPECT_EQ(opener.dialog.seen, (std::vector<std::string>{"press 20,30", "release 20,30", "press 2,2", "release 2,2"}));
  EXPECT_EQ(afterLog.count, 1);  // the step after the dialog went back to the first panel
  EXPECT_EQ(host.panels().find("Nested"), nullptr);
  EXPECT_EQ(host.panels().topmost(), &hostPanel());
}

TEST_F(Modal, TheUserClosingTheWindowEndsTheRun) {
  Dialog d;
  makeDialog(d, "Dialog");
  input().closeWindow().click(5, 5);
  funcs->open(d.panel, LWPANF_NOBUTTONS);
  EXPECT_EQ(funcs->handle(d.panel, 1), -1);
  EXPECT_TRUE(d.closed);
  EXPECT_TRUE(d.seen.empty());
  EXPECT_TRUE(host.logged("panel").empty());
  input().clear();
}

TEST_F(Modal, TheHostsOwnButtonsCloseAPanelOpenedWithoutNoButtons) {
  for (const char* which : {"OK", "Cancel"}) {
    SCOPED_TRACE(which);
    Dialog d;
    makeDialog(d, "Options");
    funcs->open(d.panel, 0);  // the host adds OK and Cancel in the bottom 35 pixels
    const Panel& p = *host.panels().find(d.panel);
    const Rect button = p.hostButton(std::string(which) == "OK" ? 0 : 1);
    ASSERT_FALSE(button.empty());
    EXPECT_GE(button.y, p.height() - 35);
    input().click(button.x + 5, button.y + 5);
    EXPECT_EQ(funcs->handle(d.panel, 1), -1);
    EXPECT_EQ(p.closedBy(), which);
    EXPECT_TRUE(d.closed);
    EXPECT_TRUE(d.seen.empty());  // neither the press nor its release reached the module
  }
  EXPECT_TRUE(host.logged("panel").empty());
}

TEST_F(Modal, MovesAndTheReleaseFollowThePanelThatTookThePress) {
  Dialog below, above;
  makeDialog(below, "Below");
  makeDialog(above, "Above");
  funcs->open(below.panel, LWPANF_NOBUTTONS);
  // The press on "Below" opens "Above" (as a click that shows a dialog); the release still goes to "Below".
  input().moveTo(50, 50).press().then([&] { funcs->open(above.panel, LWPANF_NOBUTTONS); }).moveBy(3, 0).release();
  input().run();
  EXPECT_EQ(below.seen, (std::vector<std::string>{"press 50,50", "release 53,50"}));
  EXPECT_TRUE(above.seen.empty());
  input().click(60, 60).run();
  EXPECT_EQ(above.seen.size(), 2u);
}

}  // namespace
