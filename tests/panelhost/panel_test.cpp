// "LWPanelServices": panels as the module sees them: attributes, callbacks
// in the order a host makes them, framebuffer size, drawing and blitting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsdk/lw_panel_attribute.h"
#include "lwsdk/lw_raster.h"
#include "panel_fixture.h"
#include "simhost/control_types.h"
#include "simhost/host_font.h"

using namespace simhost;
using panelhost::PanelFixture;

namespace {

class Panels : public PanelFixture {};

std::vector<std::string> calls;

void onDraw(LWPanelID panel, void* data, int mode) {
  calls.push_back("draw " + std::to_string(mode));
  // The module draws on top of the host controls.
  const auto* funcs = static_cast<const LWPanelFuncs*>(Host::current()->lookup(LWPANELFUNCS_GLOBAL));
  funcs->drawFuncs->drawRGBBox(panel, 1, 2, 3, 0, 0, 4, 4);
  EXPECT_EQ(*static_cast<int*>(data), 7);
}
void onOpen(LWPanelID, void*) { calls.push_back("open"); }
void onClose(LWPanelID panel, void*) {
  int x = -1;
  const auto* funcs = static_cast<const LWPanelFuncs*>(Host::current()->lookup(LWPANELFUNCS_GLOBAL));
  funcs->get(panel, LWPAN_X, &x);  // the panel is still there to be asked
  calls.push_back("close at " + std::to_string(x));
}

TEST_F(Panels, OpenPaintsControlsThenTheModuleAndCallsTheHooksInOrder) {
  calls.clear();
  userData = 7;
  LWPanDrawFunc draw = onDraw;
  LWPanHookFunc open = onOpen, close = onClose;
  funcs->set(panel, LWPAN_DRAW, lwPanelValue(draw));
  funcs->set(panel, LWPAN_OPEN, lwPanelValue(open));
  funcs->set(panel, LWPAN_CLOSE, lwPanelValue(close));
  add("BoolControl", desc(8), "Flag");
  int x = 300;
  funcs->set(panel, LWPAN_X, &x);
  EXPECT_TRUE(calls.empty());
  openPanel();
  EXPECT_EQ(calls, (std::vector<std::string>{"draw 1", "open"}));
  EXPECT_EQ(hostPanel().pixels().at(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(funcs->handle(panel, 0), 0);  // still open
  funcs->close(panel);
  funcs->close(panel);  // closing a closed panel does nothing
  EXPECT_EQ(calls.back(), "close at 300");
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(hostPanel().isOpen());
  EXPECT_EQ(funcs->handle(panel, 1), -1);  // closed: nothing to run
}

std::vector<int> keysDown, keysUp;

int onKeyDown(LWPanelID, void*, LWDualKey key) {
  keysDown.push_back(key);
  return 0;
}
int onKeyUp(LWPanelID, void*, LWDualKey key) {
  keysUp.push_back(key);
  return 0;
}

// Enter, in each code the host may send for it, and Esc close a panel opened
// without pass-all-keys, and neither key callback sees them; with the flag
// they are keys like any other and the panel stays open.
TEST_F(Panels, EnterAndEscCloseThePanelUnlessItPassesAllKeys) {
  LWPanKeyFunc down = onKeyDown, up = onKeyUp;
  funcs->set(panel, LWPAN_KEY, lwPanelValue(down));
  funcs->set(panel, LWPAN_KEYUP, lwPanelValue(up));
  const struct {
    int key;
    const char* closedBy;
  } cases[] = {{LWKEY_ENTER, "Enter"}, {LWDK_RETURN, "Enter"}, {LWDK_PAD_ENTER, "Enter"}, {LWKEY_ESC, "Esc"}};
  for (const auto& c : cases) {
    for (const bool passAll : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "key " << c.key << (passAll ? ", pass all keys" : ""));
      keysDown.clear();
      keysUp.clear();
      openPanel(LWPANF_NOBUTTONS | (passAll ? LWPANF_PASSALLKEYS : 0));
      input().key('a').key(c.key).key('b').run();
      if (passAll) {
        EXPECT_EQ(keysDown, (std::vector<int>{'a', c.key, 'b'}));
        EXPECT_EQ(keysUp, keysDown);
        EXPECT_EQ(funcs->handle(panel, 0), LWPAN_HANDLE_OPEN);
        EXPECT_EQ(hostPanel().closedBy(), "");
        funcs->close(panel);
      } else {
        EXPECT_EQ(keysDown, std::vector<int>{'a'});  // 'b' came after the panel closed
        EXPECT_EQ(keysUp, std::vector<int>{'a'});
        EXPECT_EQ(funcs->handle(panel, 0), LWPAN_HANDLE_CLOSED);
        EXPECT_EQ(hostPanel().closedBy(), c.closedBy);
      }
    }
  }
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Panels, NextControlWalksTheControlsInTheOrderAdded) {
  EXPECT_EQ(funcs->nextControl(panel, nullptr), nullptr);  // none yet
  LWControl* first = add("BoolControl", desc(8), "First");
  LWControl* second = add("BoolControl", desc(8), "Second");
  EXPECT_EQ(funcs->nextControl(panel, nullptr), first);
  EXPECT_EQ(funcs->nextControl(panel, first), second);
  EXPECT_EQ(funcs->nextControl(panel, second), nullptr);
}

TEST_F(Panels, AttributesRoundTrip) {
  const char* title = "Bendrail - \x90\xdd\x92\xe8";  // "設定" in code page 932
  funcs->set(panel, LWPAN_TITLE, lwPanelValue(title));
  EXPECT_EQ(hostPanel().title(), "Bendrail - 設定");
  const char* back = nullptr;
  funcs->get(panel, LWPAN_TITLE, &back);
  EXPECT_STREQ(back, title);
  int x = 120, y = 80;
  funcs->set(panel, LWPAN_X, &x);
  funcs->set(panel, LWPAN_Y, &y);
  int gx = 0, gy = 0;
  funcs->get(panel, LWPAN_X, &gx);
  funcs->get(panel, LWPAN_Y, &gy);
  EXPECT_EQ(gx, 120);
  EXPECT_EQ(gy, 80);
  void* data = nullptr;
  funcs->get(panel, LWPAN_USERDATA, &data);
  EXPECT_EQ(data, &userData);
  // Attribute 20 is the host's display record, not the window itself.
  const HostDisplayInfo* display = nullptr;
  funcs->get(panel, LWPAN_HOSTDISPLAY, &display);
  ASSERT_NE(display, nullptr);
  EXPECT_NE(static_cast<const void*>(display), hostPanel().nativeWindow());
  EXPECT_NE(display->window, nullptr);
  EXPECT_NE(display->window, static_cast<void*>(panel));
  EXPECT_EQ(display->window, hostPanel().nativeWindow());
  const LWPanelID other = funcs->create("Other", nullptr);
  const HostDisplayInfo* otherDisplay = nullptr;
  funcs->get(other, LWPAN_HOSTDISPLAY, &otherDisplay);
  ASSERT_NE(otherDisplay, nullptr);
  EXPECT_NE(otherDisplay->window, display->window);  // one record per panel
  funcs->destroy(other);
  EXPECT_TRUE(host.logged("module").empty());
  // Read-only and unknown attributes are module faults.
  int q = 1;
  funcs->set(panel, LWPAN_QUALIFIERS, &q);
  funcs->get(panel, 99, &q);
  EXPECT_EQ(host.logged("module").size(), 2u);
}

// create's second argument is the services record itself, given back by
// PAN_PANFUN; anything else is the plug-in mistaking it for user data, which
// stays empty until PAN_USERDATA. globalFun is the plug-in's to fill.
TEST_F(Panels, CreateTakesTheServicesRecordAndLeavesUserDataAndGlobalFunToThePlugIn) {
  auto* record = const_cast<LWPanelFuncs*>(funcs);
  EXPECT_EQ(funcs->globalFun, nullptr);
  void* back = nullptr;
  funcs->get(panel, LWPAN_PANFUN, &back);
  EXPECT_EQ(back, record);
  int mine = 0;
  struct Case {
    const char* what;
    void* argument;
    std::size_t faults;
  } cases[] = {{"the record", record, 0}, {"null, as the SDK's macro passes", nullptr, 0}, {"the plug-in's own data", &mine, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = host.logged("module").size();
    const LWPanelID made = funcs->create("Made", c.argument);
    ASSERT_NE(made, nullptr);
    void* data = &mine;
    funcs->get(made, LWPAN_USERDATA, &data);
    EXPECT_EQ(data, nullptr);
    funcs->get(made, LWPAN_PANFUN, &data);
    EXPECT_EQ(data, c.argument);
    EXPECT_EQ(host.logged("module").size() - before, c.faults);
    funcs->destroy(made);
  }
  record->globalFun = &Host::global;
  EXPECT_EQ(host.panels().globalFunction(), &Host::global);
}

TEST_F(Panels, SizeFitsTheControlsUnlessTheModuleSetsMore) {
  LWControl* area = add("AreaControl", {.area = {19, 150, 40}}, "");
  setInt(area, LWCTL_X, 10);
  setInt(area, LWCTL_Y, 20);
  EXPECT_EQ(hostPanel().width(), 160);
  EXPECT_EQ(hostPanel().height(), 60);
  int w = 300, h = 30;
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  int gw = 0, gh = 0;
  funcs->get(panel, LWPAN_W, &gw);
  funcs->get(panel, LWPAN_H, &gh);
  EXPECT_EQ(gw, 300);
  EXPECT_EQ(gh, 60);  // grown to fit the area
  EXPECT_EQ(hostPanel().pixels().width(), 300);
}

TEST_F(Panels, BlitCopiesFromTheSourceOffsetAndClips) {
  int w = 60, h = 40;
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  const auto* rasters = static_cast<const LWRasterFuncs*>(host.lookup(LWRASTERFUNCS_GLOBAL));
  LWRasterID raster = rasters->create(10, 10, 0);
  rasters->drawRGBBox(raster, 200, 0, 0, 4, 4, 2, 2);
  rasters->drawRGBBox(raster, 0, 200, 0, 0, 0, 10, 1);  // a green top row that the offset skips
  rasters->blitPanel(raster, 3, 3, panel, 20, 30, 4, 4);
  const PixelBuffer& p = hostPanel().pixels();
  EXPECT_EQ(p.count({200, 0, 0}), 4);
  EXPECT_EQ(p.count({200, 0, 0}, {21, 31, 2, 2}), 4);
  EXPECT_EQ(p.count({0, 200, 0}), 0);
  EXPECT_EQ(p.count(hostColor(HostColor::Background)), 60 * 40 - 4 * 4 + 12);
  // Past the panel's edges and past the raster's: only what both have is copied.
  rasters->blitPanel(raster, 0, 0, panel, 55, -5, 10, 10);
  EXPECT_EQ(p.count({0, 200, 0}), 0);  // the green row lands above the panel
  EXPECT_EQ(p.count({200, 0, 0}, {59, 0, 1, 1}), 1);
  rasters->blitPanel(raster, 8, 8, panel, 0, 0, 10, 10);  // only 2 x 2 of the raster remain
  EXPECT_EQ(p.count(hostColor(HostColor::Background), {0, 0, 2, 2}), 4);
  EXPECT_TRUE(host.logged("module").empty());
  rasters->blitPanel(raster, 0, 0, reinterpret_cast<LWPanelID>(&w), 0, 0, 1, 1);
  EXPECT_EQ(host.logged("module").size(), 1u);
  rasters->destroy(raster);
}

TEST_F(Panels, DrawFunctionsAndMetrics) {
  int w = 80, h = 40;
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  const DrawFuncs* draw = funcs->drawFuncs;
  const LWDisplayMetrics* m = draw->dispMetrics();
  EXPECT_EQ(m->width, 1920);
  EXPECT_EQ(m->height, 1080);
  EXPECT_EQ(m->textHeight, kTextHeight);
  EXPECT_EQ(m->textAscent, HostFont::instance().ascent());
  EXPECT_GT(m->textAscent, 0);
  EXPECT_LE(m->textAscent, m->textHeight);
  EXPECT_EQ(draw->textWidth(panel, "Size"), HostFont::instance().width("Size"));
  draw->drawText(panel, "Size", LWP_NORMAL, 2, 2);
  const PixelBuffer& p = hostPanel().pixels();
  const int ink = p.count(paletteColor(LWP_NORMAL));
  EXPECT_GT(ink, 10);
  EXPECT_EQ(p.count(paletteColor(LWP_NORMAL), {2, 2, draw->textWidth(panel, "Size"), m->textHeight}), ink);
  draw->drawBorder(panel, 0, 0, 30, 80, 0);
  EXPECT_EQ(p.count(hostColor(HostColor::EtchDark), {0, 30, 80, 1}), 80);
  draw->drawLine(panel, LWP_FILL, 0, 39, 79, 39);
  EXPECT_EQ(p.count(paletteColor(LWP_FILL)), 80);
}

TEST_F(Panels, EveryKnownControlTypeIsMadeAndDrawnInsideItsBounds) {
  const char* texts[] = {"One", "Two", nullptr};
  for (const std::string& name : controlTypeNames()) {
    SCOPED_TRACE(name);
    LWPanelID p = funcs->create(name.c_str(), nullptr);
    LWPanControlDesc d{};
    // Choices, popups and text lines read their texts from the same place.
    if (name == "ChoiceControl" || name == "TabChoiceControl" || name == "PopupControl" || name == "PopDownControl") {
      d.choice = {9, texts, 0};
    } else if (name == "TextControl") {
      d.text = {12, texts};
    } else if (name == "EditControl" || name == "InfoControl") {
      d.string = {1, 20};
    }
    LWControl* c = funcs->addControl(p, name.c_str(), &d, "Label");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(funcs->open(p, LWPANF_NOBUTTONS), 1);
    const Panel& panelObject = *host.panels().find(p);
    const Rect b = HostControl::of(c)->bounds();
    const PixelBuffer& pixels = panelObject.pixels();
    const int all = pixels.width() * pixels.height();
    const int background = pixels.count(hostColor(HostColor::Background));
    EXPECT_GT(all - background, 20) << "draws something";
    EXPECT_EQ(all - pixels.count(hostColor(HostColor::Background)) - (b.w * b.h - pixels.count(hostColor(HostColor::Background), b)), 0)
        << "draws nothing outside its bounds";
    // Erased, it leaves the background.
    c->draw(c, LWDM_ERASE);
    EXPECT_EQ(pixels.count(hostColor(HostColor::Background)), all);
    funcs->destroy(p);
  }
  EXPECT_EQ(add("NoSuchControl", desc(2), "x"), nullptr);
  EXPECT_EQ(funcs->addControl(panel, "ButtonControl", nullptr, nullptr) != nullptr, true);
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Panels, CallsOnADestroyedPanelOrItsControlsAreFaults) {
  LWControl* c = add("NumControl", desc(2), "N");
  funcs->destroy(panel);
  EXPECT_EQ(host.panels().find(panel), nullptr);
  int x = 0;
  funcs->get(panel, LWPAN_X, &x);
  funcs->drawFuncs->drawBox(panel, LWP_NORMAL, 0, 0, 1, 1);
  c->draw(c, LWDM_RENDER);
  ASSERT_EQ(host.logged("module").size(), 3u);
  EXPECT_NE(host.logged("module")[2].find("destroyed"), std::string::npos);
}

// A panel that destroys itself from its own mouse callback: the rest of the
// script finds no panel, and nothing touches freed memory (see the asan build).
void destroyOnPress(LWPanelID panel, void*, int flags, int, int) {
  if (flags & LWMOUSE_DOWN) static_cast<const LWPanelFuncs*>(Host::current()->lookup(LWPANELFUNCS_GLOBAL))->destroy(panel);
}

TEST_F(Panels, APanelMayDestroyItselfInsideItsCallback) {
  add("NumControl", desc(2), "N");
  LWPanMouseFunc f = destroyOnPress;
  funcs->set(panel, LWPAN_MOUSEBUTTON, lwPanelValue(f));
  openPanel();
  input().click(300, 300).key('a').run();
  EXPECT_EQ(host.panels().find(panel), nullptr);
  EXPECT_EQ(host.panels().openCount(), 0);
  EXPECT_EQ(host.logged("script").size(), 1u);  // the key found no panel
}

}  // namespace

namespace {

// The user dragging a window: its position changes without a call of the
// module's, and the pointer's panel coordinates follow the window.
TEST_F(Panels, TheUserMovesAWindowAndClicksLandInItsNewPlace) {
  std::vector<std::string> seen;
  static std::vector<std::string>* log = nullptr;
  log = &seen;
  LWPanMouseFunc mouse = [](LWPanelID, void*, int flags, int x, int y) {
    if (flags & LWMOUSE_DOWN) log->push_back(std::to_string(x) + "," + std::to_string(y));
  };
  funcs->set(panel, LWPAN_MOUSEBUTTON, lwPanelValue(mouse));
  int w = 100, h = 60;
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  openPanel();
  input().moveWindow(300, 200).click(10, 20).run();
  EXPECT_EQ(hostPanel().position(), (ScreenPoint{300, 200}));
  EXPECT_EQ(host.windowSystem().pointer(), (ScreenPoint{310, 220}));
  EXPECT_EQ(seen, std::vector<std::string>{"10,20"});
  int x = 0, y = 0;
  funcs->get(panel, LWPAN_X, &x);
  funcs->get(panel, LWPAN_Y, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_TRUE(host.logged("script").empty());
}

}  // namespace
