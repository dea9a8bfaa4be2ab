// One whole life of the module's two servers in the simulated host, with the
// host behaving as the real one does at each call: the function globals
// ("Instance Update", "LW Command Interface") are the functions themselves,
// the data records (time, scene, interface, viewports) hold values, a load
// ends on the host's -1 and an empty line reads as 0, not as the end. The
// host logs a "module" fault for every call it finds against its rules (a
// read after -1, a save line with a wrong length, an unknown handle).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_io.h"
#include "host/server_info.h"
#include "simhost/host.h"
#include "simhost/instance_update_service.h"
#include "simhost/line_io.h"
#include "simhost/panel_input.h"
#include "simhost/panel_service.h"

namespace {

using Lines = std::vector<std::string>;

std::string decimalId(LWItemID id) { return std::to_string(itemIdSigned(id)); }

bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(LifeCycle, EveryCallFollowsTheHostsRules) {
  simhost::Host host;
  ASSERT_TRUE(host.loadModule(FLEXMORPH_MODULE_PATH)) << host.error();

  // The scene: two anchor nulls, the spline's null and a tube of points.
  LWItemID anchors[2] = {};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(host.runCommand("AddNull A" + std::to_string(i)), 1);
    anchors[i] = host.lastItem(LWI_OBJECT);
    char position[64];
    std::snprintf(position, sizeof position, "Position 0 0 %d", 2 * i);
    ASSERT_EQ(host.runCommand(position), 1);
  }
  const LWItemID rail = host.addItem(LWI_OBJECT, "Rail");
  const LWItemID tube = host.addItem(LWI_OBJECT, "Tube");
  std::vector<std::array<float, 3>> points;
  for (int i = 0; i < 9; ++i) points.push_back({0.2f, 0.0f, 0.25f * static_cast<float>(i)});
  host.setMesh(tube, points);

  // create
  const LWInstance spline = host.applyServer(rail, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  const LWInstance deformer = host.applyServer(tube, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
  ASSERT_NE(spline, nullptr);
  ASSERT_NE(deformer, nullptr);

  // load: an empty line (the host's 0) in the middle, and no terminator, so
  // that the module's reading ends on the host's -1 and asks no further.
  const Lines splineLines = {"displayQuality : 16", "",
                             "spList.Count : 2",
                             "{ spList : ", "  itemID : " + decimalId(anchors[0]), "  name : A0", "}    ",
                             "",
                             "{ spList : ", "  itemID : " + decimalId(anchors[1]), "  name : A1", "}    "};
  EXPECT_EQ(host.loadInstance(spline, splineLines), "");
  const Lines deformerLines = {"version : 0.100000", "activeFlg : 1", "", "beforeBoneFlg : 0",
                               "{ Spline List : ", "  itemID : " + decimalId(rail), "  itemID_Subname : Rail", "}    "};
  EXPECT_EQ(host.loadInstance(deformer, deformerLines), "");

  // save: what came in past the empty lines went out again, ended by the terminator.
  std::vector<std::string> faults;
  const Lines savedSpline = host.saveInstance(spline, &faults);
  EXPECT_TRUE(faults.empty());
  ASSERT_FALSE(savedSpline.empty());
  EXPECT_EQ(savedSpline.back(), "End All");
  EXPECT_TRUE(contains(savedSpline, "displayQuality : 16"));
  EXPECT_TRUE(contains(savedSpline, "  itemID : " + decimalId(anchors[1])));
  const Lines savedDeformer = host.saveInstance(deformer, &faults);
  EXPECT_TRUE(faults.empty());
  EXPECT_TRUE(contains(savedDeformer, "  itemID : " + decimalId(rail)));
  // The saved lines load again as they are, through the host's reader.
  EXPECT_EQ(host.loadInstance(spline, savedSpline), "");
  EXPECT_EQ(host.saveInstance(spline), savedSpline);

  // evaluate: a frame pass reads time, scene and viewport records, draws the
  // spline and moves the tube's points.
  host.goToFrame(3);
  EXPECT_FALSE(host.drawnLines().empty());
  ASSERT_NE(host.deformed(tube), nullptr);
  EXPECT_EQ(host.deformed(tube)->points.size(), points.size());

  // options and panel events: the spline's panel opens, a value typed into
  // one of its fields reaches the module, which tells the host through the
  // update function.
  host.updates().clearNotices();
  host.select({rail});
  ASSERT_TRUE(host.openOptions(spline));
  ASSERT_NE(host.panels().topmost(), nullptr);
  host.panels().input().enter("Display Quality", "20").run();
  EXPECT_TRUE(contains(host.saveInstance(spline), "displayQuality : 20"));
  const auto& notices = host.updates().notices();
  EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const auto& n) { return n.second == spline; }))
      << "no update notice through \"Instance Update\"";

  // A change of the scene through the command function the module holds:
  // deleting an anchor reaches the spline through changeID.
  host.updates().clearNotices();
  ASSERT_EQ(host.runCommand("SelectItem " + [&] {
              char hex[16];
              std::snprintf(hex, sizeof hex, "%x", itemIdValue(anchors[1]));
              return std::string(hex);
            }()),
            1);
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  EXPECT_FALSE(host.updates().notices().empty());
  host.goToFrame(4);
  EXPECT_FALSE(contains(host.saveInstance(spline), "  itemID : " + decimalId(anchors[1])));

  // destroy
  host.unloadModule();
  EXPECT_TRUE(host.instances().empty());
  const std::vector<std::string> moduleFaults = host.logged("module");
  EXPECT_TRUE(moduleFaults.empty()) << moduleFaults.front();
  // The function globals were asked for, and used as functions.
  const auto& lookups = host.lookups();
  EXPECT_NE(std::find(lookups.begin(), lookups.end(), LWINSTUPDATE_GLOBAL), lookups.end());
  EXPECT_NE(std::find(lookups.begin(), lookups.end(), LWCOMMANDINTERFACE_GLOBAL), lookups.end());
}

// The host's reader: the check the life cycle relies on, shown on a reader
// that does not stop at the end of the data.
TEST(LifeCycle, TheHostLogsAReadAfterTheEnd) {
  simhost::LineReader reader({"a"});
  const LWLoadState* ls = reader.state();
  char buf[8];
  EXPECT_EQ(ls->read(ls->readData, buf, 8), 1);
  EXPECT_EQ(ls->read(ls->readData, buf, 8), -1);
  EXPECT_EQ(reader.readsAfterEnd(), 0);
  EXPECT_EQ(ls->read(ls->readData, buf, 8), -1);
  EXPECT_EQ(reader.readsAfterEnd(), 1);
}

}  // namespace
