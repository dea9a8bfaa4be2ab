// Scene snapshots: round trips through the instances' save and load, and
// merging into a scene that already holds items.

#include <gtest/gtest.h>

#include "fake_module.h"
#include "simhost/host.h"

using namespace simhost;

namespace {

class Snapshots : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override { fake::reset(); }

  // Object "Mesh" with a weight map and a warp, a keyed null "Spline" under it with a curve.
  Snapshot makeScene(Host& host) {
    EXPECT_TRUE(host.attachModule(fake::descriptor(), "fake"));
    LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh");
    host.setMesh(mesh, {{0, 0, 0}, {0, 1, 0}});
    host.addWeightMap(mesh, "Fake", {1.0f, std::nullopt});
    LWItemID spline = host.addItem(LWI_OBJECT, "Spline", mesh);
    host.setKey(spline, CH_Z, 0.0, 0.0);
    host.setKey(spline, CH_Z, 1.0, 4.0);
    host.item(spline)->pivot = {0, 0, 1};
    host.addItem(LWI_BONE, "Bone", nullptr, mesh);
    static_cast<fake::Instance*>(host.applyServer(mesh, LWDISPLACEMENT_HCLASS, fake::kWarp))->note = "warp note";
    static_cast<fake::Instance*>(host.applyServer(spline, LWCUSTOMOBJ_HCLASS, fake::kCurve))->note = "curve note";
    return host.saveSnapshot();
  }
};

TEST_F(Snapshots, RoundTripRestoresItemsKeysMeshesAndInstanceSettings) {
  Snapshot snap;
  {
    Host host;
    snap = makeScene(host);
  }
  ASSERT_EQ(snap.items.size(), 3u);
  EXPECT_EQ(snap.items[0].instances[0].lines, (std::vector<std::string>{"item : 268435456", "note : warp note"}));

  Host host;
  ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake"));
  ASSERT_TRUE(host.loadSnapshot(snap));
  LWItemID mesh = host.findItem("Mesh");
  LWItemID spline = host.findItem("Spline");
  EXPECT_EQ(itemIdValue(mesh), 0x10000000u);
  EXPECT_EQ(host.item(spline)->parent, host.item(mesh));
  EXPECT_EQ(host.param(spline, LWIP_POSITION, 0.5)[2], 2.0);
  EXPECT_EQ(host.item(spline)->pivot, (Vec3{0, 0, 1}));
  EXPECT_EQ(host.item(host.findItem("Bone"))->boneObject, host.item(mesh));
  EXPECT_EQ(host.item(mesh)->mesh.points.size(), 2u);
  auto* warp = fake::on(mesh, fake::kWarp);
  ASSERT_NE(warp, nullptr);
  EXPECT_EQ(warp->note, "warp note");
  EXPECT_TRUE(warp->changes.empty());  // same identifiers: nothing to report
  EXPECT_EQ(fake::on(spline, fake::kCurve)->note, "curve note");
  host.runFramePass();
  EXPECT_EQ(host.deformed(mesh)->points[1], (Vec3{0, 1, 0}));  // weight map restored: point 1 absent
}

TEST_F(Snapshots, MergingGivesNewIdentifiersReportedToLoadedInstancesAfterLoad) {
  Snapshot snap;
  {
    Host host;
    snap = makeScene(host);
  }
  Host host;
  ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake"));
  host.addItem(LWI_OBJECT, "Already here");
  LWInstance resident = host.applyServer(host.findItem("Already here"), LWDISPLACEMENT_HCLASS, fake::kWarp);
  ASSERT_TRUE(host.loadSnapshot(snap));
  auto* warp = static_cast<fake::Instance*>(host.instancesOn(itemIdFromValue(0x10000001))[0]->instance);
  // Its load read the old identifier; changeID then moved it to the new one.
  EXPECT_EQ(warp->item, itemIdFromValue(0x10000001));
  ASSERT_EQ(warp->changes.size(), 1u);
  const std::vector<std::pair<LWItemID, LWItemID>> expected{{itemIdFromValue(0x10000000), itemIdFromValue(0x10000001)},
                                                            {itemIdFromValue(0x10000001), itemIdFromValue(0x10000002)}};
  EXPECT_EQ(warp->changes[0], expected);
  // Instances already in the scene hear nothing: their items did not move.
  EXPECT_TRUE(static_cast<fake::Instance*>(resident)->changes.empty());
}

TEST_F(Snapshots, AnInstanceTheModuleRefusesIsReportedAndTheRestLoads) {
  Snapshot snap;
  {
    Host host;
    snap = makeScene(host);
  }
  snap.items[0].instances.push_back(snap.items[0].instances[0]);  // a second warp on one item
  Host host;
  ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake"));
  EXPECT_FALSE(host.loadSnapshot(snap));
  EXPECT_EQ(host.instances().size(), 2u);
  ASSERT_EQ(host.logged("error").size(), 1u);
  EXPECT_NE(host.logged("error")[0].find("このプラグインは複数設定できません."), std::string::npos);
}

}  // namespace
