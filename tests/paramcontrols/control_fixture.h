/*
 * Gives each test a simulated host and one panel, kPanelWidth by kPanelHeight, whose mouse-button,
 * mouse-move, draw and key callbacks are set in SetUp. Each callback passes its notification on to
 * every adopted control, in adoption order. The callbacks are static and reach the fixture again
 * through the panel's user data, which SetUp sets to this. Tests adopt controls, call open, then
 * script input through the host's PanelInput. Controls stay in owned until they are dropped or
 * until TearDown.
 */
#pragma once
// A simulated host with one open panel whose mouse, key and draw
// notifications go to the controls under test, as a panel wrapper passes
// them on; scripted input through the host's PanelInput.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_panel_attribute.h"
#include "lwsdk/lw_panel.h"
#include "panel/control.h"
#include "simhost/host.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace paramcontrols {

class ControlFixture : public ::testing::Test {
 protected:
  static constexpr int kPanelWidth = 320;
  static constexpr int kPanelHeight = 80;

  void SetUp() override {
    funcs = static_cast<const LWPanelFuncs*>(host.lookup(LWPANELFUNCS_GLOBAL));
    ASSERT_NE(funcs, nullptr);
    panel = funcs->create("Controls", const_cast<LWPanelFuncs*>(funcs));
    ASSERT_NE(panel, nullptr);
    // The static callbacks below turn their data argument back into this fixture, so the user data
    // has to be set before the panel opens.
    funcs->set(panel, LWPAN_USERDATA, lwPanelValue(static_cast<void*>(this)));
    int width = kPanelWidth, height = kPanelHeight;
    funcs->set(panel, LWPAN_W, &width);
    funcs->set(panel, LWPAN_H, &height);
    LWPanMouseFunc button = &ControlFixture::onButton, move = &ControlFixture::onMove;
    LWPanDrawFunc draw = &ControlFixture::onDraw;
    LWPanKeyFunc key = &ControlFixture::onKey;
    funcs->set(panel, LWPAN_MOUSEBUTTON, lwPanelValue(button));
    funcs->set(panel, LWPAN_MOUSEMOVE, lwPanelValue(move));
    funcs->set(panel, LWPAN_DRAW, lwPanelValue(draw));
    funcs->set(panel, LWPAN_KEY, lwPanelValue(key));
  }

  // Destroys the controls here, while the host and its panel still exist.
  void TearDown() override { owned.clear(); }

  // Keeps the control and passes it the panel's notifications.
  template <typename T>
  T& adopt(std::unique_ptr<T> control) {
    // The reference stays valid as owned grows, because only the unique_ptr moves while the
    // control itself stays where it is on the heap.
    T& ref = *control;
    owned.push_back(std::move(control));
    return ref;
  }
  // Destroys one adopted control.
  void drop(Control* control) {
    // Any reference that adopt returned for this control dangles afterwards; a pointer that is not
    // in owned removes nothing.
    std::erase_if(owned, [&](const std::unique_ptr<Control>& c) { return c.get() == control; });
  }

  void open() { ASSERT_EQ(funcs->open(panel, LWPANF_NOBUTTONS), 1); }
  simhost::PanelInput& input() { return host.panels().input(); }
  simhost::Panel& hostPanel() { return *host.panels().find(panel); }

  // The panel's pixels inside r.
  simhost::PixelBuffer picture(simhost::Rect r) {
    // Pixels the blit does not write stay black.
    simhost::PixelBuffer out(r.w, r.h, simhost::Rgb{0, 0, 0});
    out.blit(hostPanel().pixels(), r.x, r.y, 0, 0, r.w, r.h);
    return out;
  }
  simhost::PixelBuffer picture(const Control& c) { return picture({c.x(), c.y(), c.width(), c.height()}); }

  static ControlFixture& of(void* data) { return *static_cast<ControlFixture*>(data); }
  static void onButton(LWPanelID, void* data, int flags, int x, int y) {
    // Indexing reads owned.size() on every pass, so a control adopted while a notification is
    // being handled is still reached, and no iterator goes stale.
    for (std::size_t i = 0; i < of(data).owned.size(); ++i) of(data).owned[i]->onMouseButton(flags, x, y);
  }
  static void onMove(LWPanelID, void* data, int flags, int x, int y) {
    for (std::size_t i = 0; i < of(data).owned.size(); ++i) of(data).owned[i]->onMouseMove(flags, x, y);
  }
  static void onDraw(LWPanelID, void* data, int mode) {
    for (auto& c : of(data).owned) c->onDraw(mode);
  }
  static int onKey(LWPanelID, void* data, LWDualKey key) {
    for (std::size_t i = 0; i < of(data).owned.size(); ++i) of(data).owned[i]->onKey(0, key);
    return 0;
  }

  simhost::Host host;
  GlobalFunc global = &simhost::Host::global;
  const LWPanelFuncs* funcs = nullptr;
  LWPanelID panel = nullptr;
  std::vector<std::unique_ptr<Control>> owned;
};

}  // namespace paramcontrols
