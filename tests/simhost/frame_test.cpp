// The frame pass (newTime, displacement per point, drawing per view), mesh
// access with weight maps, and the small services.

#include <gtest/gtest.h>

#include "fake_module.h"
#include "simhost/global_memory_service.h"
#include "simhost/host.h"
#include "simhost/instance_update_service.h"
#include "simhost/messages_service.h"
#include "simhost/object_info_service.h"

using namespace simhost;

namespace {

// Each test starts from cleared fake records and a fresh host with the module attached, holding
// one three-point mesh at x = 10; TearDown unloads the module before clearing the records again.
class FramePass : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake")) << host.error();
    mesh = host.addItem(LWI_OBJECT, "Mesh");
    host.setMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    host.setValue(mesh, CH_X, 10);  // the object sits at x = 10
  }
  void TearDown() override {
    host.unloadModule();
    fake::reset();
  }
  Host host;
  LWItemID mesh{};
};

TEST_F(FramePass, DisplacementSeesEveryPointInOrderInWorldCoordinates) {
  auto* warp = static_cast<fake::Instance*>(host.applyServer(mesh, LWDISPLACEMENT_HCLASS, fake::kWarp));
  host.goToFrame(3);
  ASSERT_EQ(warp->times.size(), 1u);
  EXPECT_EQ(warp->times[0].first, 3);
  // Three points, each evaluated once after the single newTime.
  EXPECT_EQ(warp->evaluations, 3);
  const DeformedMesh* d = host.deformed(mesh);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->world);
  // World positions add the object's x = 10 and the fake's lift of 1 in y: point (1,0,0) becomes
  // (11,1,0).
  EXPECT_EQ(d->points, (std::vector<Vec3>{{10, 1, 0}, {11, 1, 0}, {12, 1, 0}}));
  EXPECT_EQ(host.objectInfo().openCount(), 0);  // every mesh information released
}

TEST_F(FramePass, DisplacementInObjectCoordinatesWhenNotAskingForWorld) {
  auto* warp = static_cast<fake::Instance*>(host.applyServer(mesh, LWDISPLACEMENT_HCLASS, fake::kWarp));
  warp->world = false;
  host.runFramePass();
  const DeformedMesh* d = host.deformed(mesh);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->world);
  // Object coordinates leave out the object's x = 10, so point 2 stays at x = 2 and only gains y =
  // 1.
  EXPECT_EQ(d->points[2], (Vec3{2, 1, 0}));
}

TEST_F(FramePass, WeightMapValuesAndAbsentPointsReachTheServer) {
  // The second point has no value in the map.
  host.addWeightMap(mesh, "Fake", {0.5f, std::nullopt, 1.0f});
  host.applyServer(mesh, LWDISPLACEMENT_HCLASS, fake::kWarp);
  host.runFramePass();
  const DeformedMesh* d = host.deformed(mesh);
  ASSERT_NE(d, nullptr);
  // The map was found through the mesh information of each evaluation.
  EXPECT_EQ(d->points[0][1], 0.5);
  // An absent point gets weight 0 from the fake, so it is not lifted at all.
  EXPECT_EQ(d->points[1][1], 0.0);
  EXPECT_EQ(d->points[2][1], 1.0);
}

TEST_F(FramePass, MeshInformationReportsPointsAndMapsByTypeAndName) {
  host.addWeightMap(mesh, "W", {0.25f, std::nullopt, std::nullopt});
  const auto* objects = static_cast<const LWObjectInfo*>(Host::global(LWOBJECTINFO_GLOBAL, 0));
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->numPoints(mesh), 3);
  LWMeshInfo* m = objects->meshInfo(mesh, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->numPoints(m), 3);
  // scannedPoints collects the IDs in scan order, so points[1] is the one given at x = 1.
  const std::vector<LWPntID> points = scannedPoints(m);
  ASSERT_EQ(points.size(), 3u);
  LWFVector pos;
  m->pntBasePos(m, points[1], pos);
  EXPECT_EQ(pos[0], 1.0f);
  // A scan stops at the first non-zero answer and returns it.
  int seen = 0;
  // The callback counts calls through data and answers 7 on the second, so the third point is
  // never visited.
  EXPECT_EQ(m->scanPoints(m, [](void* data, LWPntID) { return ++*static_cast<int*>(data) == 2 ? 7 : 0; }, &seen), 7);
  EXPECT_EQ(seen, 2);
  // A lookup must match both the map type and the exact name; another type or letter case finds
  // nothing.
  EXPECT_EQ(m->pntVLookup(m, lwId('M', 'O', 'R', 'F'), "W"), nullptr);
  EXPECT_EQ(m->pntVLookup(m, LWVMAP_WGHT, "w"), nullptr);
  LWVMapID w = m->pntVLookup(m, LWVMAP_WGHT, "W");
  ASSERT_NE(w, nullptr);
  m->destroy(m);
  LWMeshInfo* again = objects->meshInfo(mesh, 0);
  float value = -1;
  // A map handle dies with the record that gave it: using it with another is a module fault.
  EXPECT_EQ(again->pntVIDGet(again, points[0], &value, w), 0);
  EXPECT_EQ(host.logged("module").size(), 1u);
  w = again->pntVLookup(again, LWVMAP_WGHT, "W");
  EXPECT_EQ(again->pntVIDGet(again, points[0], &value, w), 1);
  EXPECT_EQ(value, 0.25f);
  value = -1;
  // A point without a value returns 0 and leaves the output untouched.
  EXPECT_EQ(again->pntVIDGet(again, points[1], &value, w), 0);
  EXPECT_EQ(value, -1.0f);
  again->destroy(again);
  // A light has no mesh information, so the lookup gives null.
  EXPECT_EQ(objects->meshInfo(host.addItem(LWI_LIGHT, "L"), 0), nullptr);
  // Each mesh information obtained in this test was destroyed, so none stays open.
  EXPECT_EQ(host.objectInfo().openCount(), 0);
}

TEST_F(FramePass, CustomObjectDrawsOncePerViewWithSelectionFlag) {
  // The item sits at y = 2, so the fake's line runs from (0,2,0) to (1,2,0).
  LWItemID null = host.addItem(LWI_OBJECT, "Null");
  host.setValue(null, CH_Y, 2);
  auto* curve = static_cast<fake::Instance*>(host.applyServer(null, LWCUSTOMOBJ_HCLASS, fake::kCurve));
  host.views().push_back({LVVIEWT_TOP, {0, 10, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0}});
  host.runFramePass();
  // Two views, the one the host starts with and the added top view, each draw once.
  EXPECT_EQ(curve->evaluations, 2);
  ASSERT_EQ(host.drawnLines().size(), 2u);
  const DrawnLine& l = host.drawnLines()[1];
  EXPECT_EQ(l.item, null);
  // The second line comes from view 1, the one just added.
  EXPECT_EQ(l.view, 1);
  EXPECT_EQ(l.a, (Vec3{0, 2, 0}));
  EXPECT_EQ(l.b, (Vec3{1, 2, 0}));
  EXPECT_EQ(l.csys, LWCSYS_WORLD);
  EXPECT_EQ(l.color, (std::array<float, 4>{1, 0, 0, 1}));
  host.select({null});
  host.runFramePass();
  // Once the item is selected, its drawing in the first view uses the icon system.
  EXPECT_EQ(host.drawnLines()[0].csys, LWCSYS_ICON);  // the fake marks selected drawing this way
  const auto* vi = static_cast<const LWViewportInfo*>(Host::global(LWVIEWPORTINFO_GLOBAL, 0));
  EXPECT_EQ(vi->numViewports, 2);
  EXPECT_EQ(vi->type(1), LVVIEWT_TOP);
  // Index 2 lies past the two viewports and reports no type.
  EXPECT_EQ(vi->type(2), LVVIEWT_NONE);
  double m[9];
  vi->xfrm(1, m);
  // Index 5 of the nine values given for the top view is 1.
  EXPECT_EQ(m[5], 1.0);
}

TEST(Services, WithheldServicesLookUpAsNullAndLookupsAreRecorded) {
  Host host;
  const char* names[] = {LWITEMINFO_GLOBAL,     LWINTERFACEINFO_GLOBAL, LWCOMMANDINTERFACE_GLOBAL, LWMESSAGEFUNCS_GLOBAL,
                         LWGLOBALPOOL_GLOBAL,   LWINSTUPDATE_GLOBAL,    LWOBJECTINFO_GLOBAL,       LWENVELOPEFUNCS_GLOBAL,
                         LWVPARMFUNCS_GLOBAL,   LWSCENEINFO_GLOBAL,     LWTIMEINFO_GLOBAL,         LWVIEWPORTINFO_GLOBAL,
                         LWPANELFUNCS_GLOBAL,   LWRASTERFUNCS_GLOBAL};
  for (const char* name : names) {
    EXPECT_NE(Host::global(name, 0), nullptr) << name;
    host.withhold(name);
    EXPECT_EQ(Host::global(name, 0), nullptr) << name;
  }
  EXPECT_EQ(Host::global("No Such Service", 0), nullptr);
  // Each of the 14 names is looked up before and after being withheld, plus the unknown name: 2 ×
  // 14 + 1 = 29 lookups.
  EXPECT_EQ(host.lookups().size(), 2 * std::size(names) + 1);
  EXPECT_EQ(host.lookups().back(), "No Such Service");
}

TEST(Services, GlobalMemoryBlocksAreSharedAndKeepTheirContents) {
  Host host;
  const auto* pool = static_cast<const LWGlobalPool*>(Host::global(LWGLOBALPOOL_GLOBAL, 0));
  EXPECT_EQ(pool->find("Tavik_Bendrail2f"), nullptr);
  EXPECT_EQ(host.globalMemory().blockCount(), 0u);  // find creates nothing
  void* block = pool->create("Tavik_Bendrail2f", sizeof(void*));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(*static_cast<void**>(block), nullptr);  // zero-filled
  *static_cast<void**>(block) = &host;
  EXPECT_EQ(pool->find("Tavik_Bendrail2f"), block);
  EXPECT_EQ(*static_cast<void**>(pool->find("Tavik_Bendrail2f")), &host);
  // A second create with another size returns the first block, contents and all.
  EXPECT_EQ(pool->create("Tavik_Bendrail2f", 64), block);  // an existing name keeps its block
}

TEST(Services, QuestionsTakeScriptedAnswersAndEveryMessageIsLoggedDecoded) {
  Host host;
  const auto* msg = static_cast<const LWMessageFuncs*>(Host::global(LWMESSAGEFUNCS_GLOBAL, 0));
  // The one queued answer goes to the first question; later questions get the default, OK.
  host.messages().queueAnswer(false);
  // "Bendrail - 確認" / "よろしいですか."
  EXPECT_EQ(msg->okCancel("Bendrail - \x8a\x6d\x94\x46", "line", "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9."), 0);
  EXPECT_EQ(msg->okCancel("t", "again", nullptr), 1);  // default answer
  msg->error("\x8a\x6d\x94\x46", nullptr);
  EXPECT_EQ(host.logged("question"),
            (std::vector<std::string>{"Bendrail - 確認: line / よろしいですか. -> Cancel", "t: again -> OK"}));
  EXPECT_EQ(host.logged("error"), std::vector<std::string>{"確認"});
  // A byte outside the code page decodes as a question mark.
  EXPECT_EQ(decodeCp932("ok\xff"), "ok?");
}

TEST(Services, InstanceUpdateRecordsNoticesAndMarksTheInstance) {
  Host host;
  auto* update = reinterpret_cast<LWInstUpdate*>(Host::global(LWINSTUPDATE_GLOBAL, 0));
  int marker = 0;
  // The instance pointer is only compared, so any address serves as a marker.
  update(LWDISPLACEMENT_HCLASS, &marker);
  ASSERT_EQ(host.updates().notices().size(), 1u);
  EXPECT_EQ(host.updates().notices()[0].first, LWDISPLACEMENT_HCLASS);
  EXPECT_TRUE(host.updates().isMarked(&marker));
  host.runFramePass();
  // A frame pass clears the marks.
  EXPECT_FALSE(host.updates().isMarked(&marker));
}

TEST(Services, TimeAndSceneInfoFollowTheHost) {
  Host host;
  host.setFramesPerSecond(24);
  host.goToFrame(12);
  const auto* ti = static_cast<const LWTimeInfo*>(Host::global(LWTIMEINFO_GLOBAL, 0));
  const auto* si = static_cast<const LWSceneInfo*>(Host::global(LWSCENEINFO_GLOBAL, 0));
  // Frame 12 at 24 frames per second is 12 / 24 = 0.5 seconds.
  EXPECT_EQ(ti->time, 0.5);
  EXPECT_EQ(ti->frame, 12);
  EXPECT_EQ(si->framesPerSecond, 24.0);
  // Data records: the values of the moment of the lookup.
  host.goToFrame(18);
  // The record read earlier keeps frame 12; only a fresh lookup sees 18.
  EXPECT_EQ(ti->frame, 12);
  EXPECT_EQ(static_cast<const LWTimeInfo*>(Host::global(LWTIMEINFO_GLOBAL, 0))->frame, 18);
}

}  // namespace
