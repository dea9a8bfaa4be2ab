/*
 * Test fixture that loads the built module into a simulated host, adds an object item named
 * Spline, and applies the spline custom object server to it. The item and the instance are kept
 * for the tests. Helpers reach the CurveObject behind an instance, place nulls through host
 * commands, and save and load instance state. They also slice the host's command log from a mark,
 * so a test compares exactly the commands one operation sent.
 */
#pragma once
// A simulated host with the built module loaded and a spline object applied
// to a null, with helpers to reach the instance and its settings.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "curveobject/curve_object.h"
#include "lwsdk/lw_custom_obj.h"
#include "host/server_info.h"
#include "simhost/host.h"

// The identifier in lowercase hex with no prefix, the form used in logged commands such as
// "SelectItem " plus this text.
inline std::string hexId(LWItemID id) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", itemIdValue(id));
  return text;
}

// The same identifier read as a signed 32-bit decimal.
inline std::string decimalId(LWItemID id) { return std::to_string(static_cast<std::int32_t>(itemIdValue(id))); }

class CurveHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule(FLEXMORPH_MODULE_PATH)) << host.error();
    splineItem = host.addItem(LWI_OBJECT, "Spline");
    instance = apply(splineItem);
    ASSERT_NE(instance, nullptr);
  }

  // A null result fails the test with the host's refusal text, but is still returned to the
  // caller.
  LWInstance apply(LWItemID item) {
    std::string refusal;
    LWInstance made = host.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName, &refusal);
    EXPECT_NE(made, nullptr) << refusal;
    return made;
  }

  // Converts the handle to CustomObjectBase first, then down to CurveObject, so the downcast can
  // adjust the address from the base.
  static CurveObject& curve(LWInstance inst) {
    return *static_cast<CurveObject*>(static_cast<CustomObjectBase*>(inst));
  }
  CurveObject& curve() { return curve(instance); }
  const simhost::LoadedServer& server() { return *host.applied(instance)->server; }

  // A null placed at a position with a heading (degrees), through commands.
  LWItemID placedNull(const std::string& name, double x, double y, double z, double headingDegrees = 0.0) {
    EXPECT_EQ(host.runCommand("AddNull " + name), 1);
    // The null just added is taken as the host's last object item.
    const LWItemID id = host.lastItem(LWI_OBJECT);
    char text[128];
    std::snprintf(text, sizeof text, "Position %f %f %f", x, y, z);
    EXPECT_EQ(host.runCommand(text), 1);
    std::snprintf(text, sizeof text, "Rotation %f 0 0", headingDegrees);
    EXPECT_EQ(host.runCommand(text), 1);
    return id;
  }

  std::vector<std::string> save(LWInstance inst) { return host.saveInstance(inst); }
  std::vector<std::string> save() { return save(instance); }
  void load(LWInstance inst, const std::vector<std::string>& lines) { EXPECT_EQ(host.loadInstance(inst, lines), ""); }
  void load(const std::vector<std::string>& lines) { load(instance, lines); }

  // The commands run from now on.
  std::size_t commandMark() const { return host.commandsRun().size(); }
  // Copies the log entries from the mark onward, so a mark taken just before an operation yields
  // only that operation's commands.
  std::vector<std::string> commandsSince(std::size_t mark) const {
    const auto& all = host.commandsRun();
    return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
  }

  simhost::Host host;
  LWItemID splineItem = nullptr;
  LWInstance instance = nullptr;
};
