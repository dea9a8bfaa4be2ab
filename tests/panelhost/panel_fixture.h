#pragma once
// A host with its panel services looked up as the module looks them up, and
// helpers to add host controls with descriptors (a kind without fields, or a
// variant written as {.range = {15, width, min, max}}).

#include <gtest/gtest.h>

#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_panel_attribute.h"
#include "simhost/host.h"
#include "simhost/panel_service.h"

namespace panelhost {

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    funcs = static_cast<const LWPanelFuncs*>(host.lookup(LWPANELFUNCS_GLOBAL));
    ASSERT_NE(funcs, nullptr);
    panel = funcs->create("Test", const_cast<LWPanelFuncs*>(funcs));
    ASSERT_NE(panel, nullptr);
    funcs->set(panel, LWPAN_USERDATA, lwPanelValue(static_cast<void*>(&userData)));
  }

  static LWPanControlDesc desc(int kind) {
    LWPanControlDesc d{};
    d.type = kind;
    return d;
  }

  LWControl* add(const char* type, LWPanControlDesc d, const char* label) {
    return funcs->addControl(panel, type, &d, label);
  }
  simhost::HostControl& hostControl(LWControl* c) { return *simhost::HostControl::of(c); }
  simhost::Panel& hostPanel() { return *host.panels().find(panel); }
  simhost::PanelInput& input() { return host.panels().input(); }

  static int getInt(LWControl* c, int attribute) {
    LWValue v{};
    v.intv = {LWT_INTEGER, 0, 0};
    c->get(c, attribute, &v);
    return v.intv.value;
  }
  static void setInt(LWControl* c, int attribute, int value) {
    LWValue v{};
    v.intv = {LWT_INTEGER, value, 0};
    c->set(c, attribute, &v);
  }
  static double getReal(LWControl* c) {
    LWValue v{};
    v.flt = {LWT_FLOAT, 0.0, 0.0};
    c->get(c, LWCTL_VALUE, &v);
    return v.flt.value;
  }
  static void setReal(LWControl* c, double value) {
    LWValue v{};
    v.flt = {LWT_FLOAT, value, 0.0};
    c->set(c, LWCTL_VALUE, &v);
  }
  static void setEvent(LWControl* c, LWCtlEventFunc f, void* data) {
    LWValue v{};
    v.ptr = {LWT_INTEGER, lwPanelValue(f)};
    c->set(c, LWCTL_EVENT, &v);
    v.ptr = {LWT_INTEGER, data};
    c->set(c, LWCTL_USERDATA, &v);
  }
  void openPanel(int flags = LWPANF_NOBUTTONS) { ASSERT_EQ(funcs->open(panel, flags), 1); }

  simhost::Host host;
  const LWPanelFuncs* funcs = nullptr;
  LWPanelID panel = nullptr;
  int userData = 0;
};

// Counts events per control and remembers the last one.
struct EventLog {
  int count = 0;
  LWControl* last = nullptr;
  static void record(LWControl* c, void* data) {
    auto* log = static_cast<EventLog*>(data);
    ++log->count;
    log->last = c;
  }
};

}  // namespace panelhost
