// The simulated host serving a plug-in module that is not ours: Probe.p
// (tests/plugins/probe), built from the host's headers alone, checks what the
// host gives it and writes what it saw into its saved lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lwsdk/lw_host.h"
#include "simhost/host.h"
#include "simhost/messages_service.h"

using namespace simhost;

namespace {

// The machine code Probe.p's descriptor carries on this platform.
#ifdef _WIN32
constexpr std::uint32_t kProbeMachine = 0x300;
#else
constexpr std::uint32_t kProbeMachine = 0x200;
#endif

// What the warp expects of the scene below, in its own settings lines.
const std::vector<std::string> kWarpSettings = {
    "{ Probe", "lift 0.25", "counts -7 -300 -70000 200 60000 4000000000", "label \"Box lifted\"", "follow \"Target\"",
    "{ Expect", "points 8", "polygons 6", "items 4 1 1 0", "camera \"Camera\"", "range 0 60", "rate 30",
    "slide \"Target\" 2", "}", "Done", "}"};

class Probe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule(PROBE_MODULE_PATH)) << host.error();
    // Ahead of the target, so that deleting it renumbers the target.
    spare = host.addItem(LWI_OBJECT, "Spare");
    box = host.addItem(LWI_OBJECT, "Box");
    host.setMesh(box, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    host.setPolygons(box, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 0, 3, 7, 4, 1, 2, 6, 5},
                     {0, 4, 8, 12, 16, 20, 24});
    target = host.addItem(LWI_OBJECT, "Target");
    host.setKey(target, CH_X, 0.0, 0.0);
    host.setKey(target, CH_X, 2.0, 120.0);  // 2 units a frame at 30 frames per second
    marker = host.addItem(LWI_OBJECT, "Marker");
    host.addItem(LWI_LIGHT, "Light");
    host.addItem(LWI_CAMERA, "Camera");
  }

  LWInstance applyWarp() {
    std::string refusal;
    LWInstance warp = host.applyServer(box, LWDISPLACEMENT_HCLASS, "Probe_Warp", &refusal);
    EXPECT_NE(warp, nullptr) << refusal;
    if (warp) {
      EXPECT_EQ(host.loadInstance(warp, kWarpSettings), "");
    }
    return warp;
  }

  // The saved line that starts with `key`, or empty.
  std::string savedLine(LWInstance instance, const std::string& key) {
    for (const std::string& line : host.saveInstance(instance))
      if (line.rfind(key + " ", 0) == 0 || line == key) return line;
    return {};
  }

  std::vector<std::string> failures(LWInstance instance) {
    std::vector<std::string> out;
    for (const std::string& line : host.saveInstance(instance))
      if (line.rfind("failed ", 0) == 0) out.push_back(line);
    return out;
  }

  Host host;
  LWItemID spare = nullptr, box = nullptr, target = nullptr, marker = nullptr;
};

TEST_F(Probe, EveryServerIsListedWithItsClassAndWhyItCannotServe) {
  struct Expected {
    const char* className;
    const char* name;
    ServerRole role;
    const char* problem;  // empty: usable
  };
  const Expected expected[] = {
      {LWDISPLACEMENT_HCLASS, "Probe_Warp", ServerRole::Handler, ""},
      {LWDISPLACEMENT_ICLASS, "Probe_Warp", ServerRole::Interface, ""},
      {LWCUSTOMOBJ_HCLASS, "Probe_Marker", ServerRole::Handler, ""},
      {LWCUSTOMOBJ_ICLASS, "Probe_Marker", ServerRole::Interface, ""},
      // No load or save entry: nothing to store, still a handler.
      {LWCUSTOMOBJ_HCLASS, "Probe_Plain", ServerRole::Handler, ""},
      {"MasterHandler", "Probe_Master", ServerRole::Unsupported, "class not supported by this host"},
      {LWDISPLACEMENT_HCLASS, "Probe_NeedsFog", ServerRole::Handler,
       "activation reports a missing global; this host does not offer \"LW Fog Info\""},
  };
  const std::vector<LoadedServer>& servers = host.module()->servers();
  ASSERT_EQ(servers.size(), std::size(expected));
  for (std::size_t i = 0; i < servers.size(); ++i) {
    SCOPED_TRACE(servers[i].name + " " + servers[i].className);
    EXPECT_EQ(servers[i].className, expected[i].className);
    EXPECT_EQ(servers[i].name, expected[i].name);
    EXPECT_EQ(servers[i].role, expected[i].role);
    EXPECT_EQ(servers[i].usable, *expected[i].problem == '\0');
    EXPECT_EQ(servers[i].problem, expected[i].problem);
  }
  EXPECT_EQ(host.module()->descriptor().sysMachine, kProbeMachine);
  // Applying the refused server says why, naming the global.
  std::string refusal;
  EXPECT_EQ(host.applyServer(box, LWDISPLACEMENT_HCLASS, "Probe_NeedsFog", &refusal), nullptr);
  EXPECT_NE(refusal.find("\"LW Fog Info\""), std::string::npos) << refusal;
}

TEST_F(Probe, EveryInfoMemberAgreesWithTheSceneAtEveryFrame) {
  LWInstance warp = applyWarp();
  ASSERT_NE(warp, nullptr);
  for (int frame : {0, 1, 2, 7}) host.goToFrame(frame);
  EXPECT_EQ(failures(warp), std::vector<std::string>{});
  EXPECT_TRUE(host.logged("error").empty());
  const std::string checks = savedLine(warp, "checks");
  EXPECT_EQ(checks.substr(checks.rfind(' ')), " 0") << checks;
  EXPECT_GT(std::stoi(checks.substr(7)), 300) << checks;  // hundreds of checks ran
  EXPECT_EQ(savedLine(warp, "frames"), "frames 0 1 2 7");
  // Lifted by its own lift, in object coordinates.
  ASSERT_NE(host.deformed(box), nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(host.deformed(box)->points[6][1]), 1.25f);
}

TEST_F(Probe, TypedValuesAndBlocksComeBackAsWritten) {
  LWInstance warp = applyWarp();
  ASSERT_NE(warp, nullptr);
  std::vector<std::string> saved = host.saveInstance(warp);
  ASSERT_GE(saved.size(), kWarpSettings.size());
  saved.resize(kWarpSettings.size());
  EXPECT_EQ(saved, kWarpSettings);
  EXPECT_EQ(host.describe(warp), "Box lifted");  // as the host lists it
}

TEST_F(Probe, TheInterfaceIsActivatedForTheInstanceAtEachOpening) {
  LWInstance warp = applyWarp();
  ASSERT_NE(warp, nullptr);
  EXPECT_EQ(savedLine(warp, "options"), "options 0 0");  // not at load: there was no instance then
  ASSERT_TRUE(host.openOptions(warp));
  ASSERT_TRUE(host.openOptions(warp));
  EXPECT_EQ(savedLine(warp, "options"), "options 2 2");
  EXPECT_EQ(failures(warp), std::vector<std::string>{});
}

TEST_F(Probe, UsedItemsAreAskedAfterCreateAndLoadAndFollowedThroughRenumbering) {
  LWInstance warp = applyWarp();
  ASSERT_NE(warp, nullptr);
  EXPECT_EQ(savedLine(warp, "used"), "used 2 0");  // after create and after load
  ASSERT_NE(host.applied(warp), nullptr);
  EXPECT_EQ(host.applied(warp)->uses, std::vector<LWItemID>{target});
  // Deleting an earlier object renumbers the one the warp uses.
  host.deleteItems({host.item(spare)});
  const LWItemID renumbered = host.findItem("Target");
  ASSERT_NE(renumbered, target);
  EXPECT_EQ(savedLine(warp, "follow"), "follow \"Target\"");
  EXPECT_EQ(host.applied(warp)->uses, std::vector<LWItemID>{renumbered});
  // Deleting it leaves nothing to follow.
  host.deleteItems({host.item(renumbered)});
  EXPECT_EQ(savedLine(warp, "follow"), "");
  EXPECT_TRUE(host.applied(warp)->uses.empty());
  EXPECT_EQ(savedLine(warp, "used"), "used 4 2");
}

TEST_F(Probe, AServerWithoutLoadOrSaveHasNothingToStore) {
  std::string refusal;
  LWInstance plain = host.applyServer(target, LWCUSTOMOBJ_HCLASS, "Probe_Plain", &refusal);
  ASSERT_NE(plain, nullptr) << refusal;
  EXPECT_EQ(host.loadInstance(plain, {"anything", "at all"}), "");
  EXPECT_TRUE(host.saveInstance(plain).empty());
  host.goToFrame(1);  // no item or render entries: nothing is called that is not there
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Probe, TheCustomObjectsFlagsChooseViewCodesAndTheSchematicView) {
  LWInstance warp = applyWarp();  // collects the marker's failures too
  std::string refusal;
  LWInstance drawn = host.applyServer(marker, LWCUSTOMOBJ_HCLASS, "Probe_Marker", &refusal);
  ASSERT_NE(drawn, nullptr) << refusal;
  // One view of each type: the schematic one is left out, the others get their codes.
  const int types[] = {LVVIEWT_TOP, LVVIEWT_FRONT, LVVIEWT_RIGHT, LVVIEWT_PERSPECTIVE, LVVIEWT_SCHEMATIC};
  for (int type : types) {
    SCOPED_TRACE(type);
    host.views() = {{type, {0, 0, -10}, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    host.runFramePass();
    const bool schematic = type == LVVIEWT_SCHEMATIC;
    EXPECT_EQ(host.drawnLines().size(), schematic ? 0u : 2u);
    for (const DrawnLine& line : host.drawnLines()) EXPECT_TRUE(line.overlay);  // LWCOF_NO_DEPTH_BUFFER
  }
  EXPECT_EQ(failures(warp), std::vector<std::string>{});
}

}  // namespace
