// The built Flexmorph.p driven through the simulated host.

#include <gtest/gtest.h>

#include "simhost/host.h"

using namespace simhost;

namespace {

class RealModule : public ::testing::Test {
 protected:
  // loadModule() with no path loads the default built module. ASSERT in SetUp stops the test if
  // that load fails.
  void SetUp() override { ASSERT_TRUE(host.loadModule()) << host.error(); }
  Host host;
};

TEST_F(RealModule, AppliesEachFeatureOnceAndRefusesASecondCopy) {
  const LWItemID null = host.addItem(LWI_OBJECT, "Spline");
  const struct {
    const char* cls;
    const char* server;
  } features[] = {{LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail"}, {LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp"}};
  // For each feature, the first application on the item succeeds. A second copy of the same server
  // on the same item is refused with the module's own message.
  for (const auto& f : features) {
    std::string refusal;
    EXPECT_NE(host.applyServer(null, f.cls, f.server, &refusal), nullptr) << f.server << ": " << refusal;
    EXPECT_EQ(host.applyServer(null, f.cls, f.server, &refusal), nullptr) << f.server;
    EXPECT_EQ(refusal, "このプラグインは複数設定できません.") << f.server;
  }
  // Two instances: one per feature, none from the refused second copies.
  EXPECT_EQ(host.instancesOn(null).size(), 2u);
  // Options go to the interface server of the same name; without panel services it opens nothing.
  for (AppliedServer* a : host.instancesOn(null)) EXPECT_TRUE(host.openOptions(a->instance));
}

TEST_F(RealModule, InstancesSaveTerminatedSettingsAndSurviveDeletionOfTheirItem) {
  const LWItemID keep = host.addItem(LWI_OBJECT, "Keep");
  const LWItemID doomed = host.addItem(LWI_OBJECT, "Doomed");
  ASSERT_NE(host.applyServer(keep, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail"), nullptr);
  ASSERT_NE(host.applyServer(doomed, LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp"), nullptr);
  for (const auto& applied : host.instances()) {
    std::vector<std::string> faults;
    // Each saved setting list must end with the "End All" line and report no faults.
    const auto lines = host.saveInstance(applied->instance, &faults);
    EXPECT_TRUE(faults.empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "End All");
  }
  host.runFramePass();
  host.select({doomed});
  // ClearSelected deletes the selected item; the returned 1 is read as the command's success.
  // Deleting the item ends its instance and leaves only the one on Keep.
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  EXPECT_EQ(host.instances().size(), 1u);
  host.runFramePass();
  // The frame pass after the deletion must log nothing under "module", so the remaining instance
  // is unharmed by its neighbour's removal.
  EXPECT_TRUE(host.logged("module").empty());
}

}  // namespace
