// The window-system calls: found by name in the process as the module finds
// them, acting on the host's virtual pointer, focus and clock.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "lwsdk/lw_panel_attribute.h"
#include "host/win_user.h"
#include "panel_fixture.h"
#include "simhost/window_system.h"

using namespace simhost;
using panelhost::PanelFixture;

namespace {

class Pointer : public PanelFixture {};

TEST_F(Pointer, TheCallsAreFoundByNameInTheProcess) {
  for (const char* name : {"GetCursorPos", "SetCursorPos", "ShowCursor", "SetFocus", "GetTickCount"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  const WinUser& user = winUser();  // the module's own lookup
  ASSERT_NE(user.getCursorPos, nullptr);
  ASSERT_NE(user.setCursorPos, nullptr);
  ASSERT_NE(user.showCursor, nullptr);
  ASSERT_NE(user.setFocus, nullptr);
  ASSERT_NE(user.getTickCount, nullptr);
  // They act on the current host.
  EXPECT_EQ(user.setCursorPos(40, 50), 1);
  WinPoint p{};
  EXPECT_NE(user.getCursorPos(&p), 0);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 50);
  EXPECT_EQ(host.windowSystem().warps(), (std::vector<ScreenPoint>{{40, 50}}));
  const unsigned t = user.getTickCount();
  EXPECT_EQ(t, WindowSystem::kClockStart);
  input().wait(250).run();
  EXPECT_EQ(user.getTickCount(), t + 250);
  void* window = hostPanel().nativeWindow();
  EXPECT_EQ(user.setFocus(window), nullptr);
  EXPECT_EQ(user.setFocus(nullptr), window);
  EXPECT_EQ(host.windowSystem().focusCalls(), (std::vector<void*>{window, nullptr}));
}

TEST_F(Pointer, HideAndShowAreCountedLikeTheDisplayCounter) {
  const WinUser& user = winUser();
  EXPECT_EQ(user.showCursor(0), -1);
  EXPECT_EQ(user.showCursor(0), -2);
  EXPECT_FALSE(host.windowSystem().pointerShown());
  EXPECT_EQ(user.showCursor(1), -1);
  EXPECT_EQ(user.showCursor(1), 0);
  EXPECT_TRUE(host.windowSystem().pointerShown());
  EXPECT_EQ(host.windowSystem().hides(), 2);
  EXPECT_EQ(host.windowSystem().shows(), 2);
  ASSERT_EQ(host.windowSystem().pointerCalls().size(), 4u);
  EXPECT_EQ(host.windowSystem().pointerCalls()[0].kind, PointerCall::Hide);
}

// A drag in the manner of the module's drag buttons: hide at the press, warp
// back to where the drag began after each move, show at the release.
struct DragState {
  WinPoint home{};
  long dx = 0, dy = 0;
  bool tracking = false;
};
DragState drag;

void dragMouse(LWPanelID, void*, int flags, int, int) {
  const WinUser& user = winUser();
  if (flags & LWMOUSE_DOWN) {
    drag.tracking = true;
    user.getCursorPos(&drag.home);
    user.showCursor(0);
  } else if (drag.tracking) {
    drag.tracking = false;
    user.setCursorPos(static_cast<int>(drag.home.x), static_cast<int>(drag.home.y));
    user.showCursor(1);
  }
}

void dragMove(LWPanelID, void*, int flags, int, int) {
  if (!drag.tracking || !(flags & LWMOUSE_LEFT)) return;
  const WinUser& user = winUser();
  WinPoint now{};
  user.getCursorPos(&now);
  drag.dx += now.x - drag.home.x;
  drag.dy += now.y - drag.home.y;
  user.setCursorPos(static_cast<int>(drag.home.x), static_cast<int>(drag.home.y));
}

TEST_F(Pointer, RelativeMovesFollowWarpsSoADragAddsUp) {
  drag = {};
  LWPanMouseFunc button = dragMouse, move = dragMove;
  funcs->set(panel, LWPAN_MOUSEBUTTON, lwPanelValue(button));
  funcs->set(panel, LWPAN_MOUSEMOVE, lwPanelValue(move));
  int x = 100, y = 200, w = 50, h = 50;
  funcs->set(panel, LWPAN_X, &x);
  funcs->set(panel, LWPAN_Y, &y);
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  openPanel();
  // Panel point (10, 20) is screen (110, 220); 30 right and 6 up in three moves.
  input().drag(10, 20, 40, 14, 3).run();
  EXPECT_EQ(drag.dx, 30);
  EXPECT_EQ(drag.dy, -6);
  const WindowSystem& ws = host.windowSystem();
  EXPECT_EQ(ws.hides(), ws.shows());
  EXPECT_TRUE(ws.pointerShown());
  EXPECT_EQ(ws.warps().size(), 4u);  // after each move and at the release
  EXPECT_EQ(ws.pointer(), (ScreenPoint{110, 220}));
}

}  // namespace
