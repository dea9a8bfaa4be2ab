// Creating, refusing and renumbering instances of the real module through
// the simulated host's own calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/lw_custom_obj.h"
#include "host/lw_displacement.h"
#include "module_support.h"
#include "simhost/instance_update_service.h"

namespace {

using moduletest::RealModuleTest;
using moduletest::signedId;

struct Feature {
  const char* className;
  const char* serverName;
};
const Feature kFeatures[] = {{LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail"}, {LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp"}};

// What the module's create hands back, byte for byte, before any decoding.
TEST_F(RealModuleTest, SecondCopyIsRefusedWithTheCodePage932Message) {
  const std::string expectedUtf8 = "このプラグインは複数設定できません.";
  const std::string expectedCp932 = moduletest::utf8ToCp932(expectedUtf8);
  ASSERT_FALSE(expectedCp932.empty()) << "iconv cannot convert to CP932";

  const LWItemID item = host.addItem(LWI_OBJECT, "Target");
  for (const Feature& feature : kFeatures) {
    SCOPED_TRACE(feature.serverName);
    simhost::LoadedServer& server = this->server(feature.className, feature.serverName);
    ASSERT_NE(host.applyServer(item, feature.className, feature.serverName), nullptr);

    const char* const untouched = "untouched";
    LWError error = untouched;
    EXPECT_EQ(server.inst.create(server.inst.priv, item, &error), nullptr);
    ASSERT_NE(error, nullptr);
    ASSERT_NE(error, untouched);
    EXPECT_EQ(std::string(error), expectedCp932);
    EXPECT_EQ(moduletest::cp932ToUtf8(error), expectedUtf8);
  }
  // Each feature blocked only itself: one of each is on the item.
  EXPECT_EQ(host.instancesOn(item, LWCUSTOMOBJ_HCLASS).size(), 1u);
  EXPECT_EQ(host.instancesOn(item, LWDISPLACEMENT_HCLASS).size(), 1u);
}

TEST_F(RealModuleTest, SuccessfulCreateLeavesTheErrorAloneAndRemovalAllowsANewCopy) {
  const LWItemID item = host.addItem(LWI_OBJECT, "Target");
  for (const Feature& feature : kFeatures) {
    SCOPED_TRACE(feature.serverName);
    simhost::LoadedServer& server = this->server(feature.className, feature.serverName);
    const char* const untouched = "untouched";
    LWError error = untouched;
    // Created outside the host's list, so the host does not report it on the item.
    LWInstance loose = server.inst.create(server.inst.priv, item, &error);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(error, untouched);
    server.inst.destroy(loose);

    LWInstance first = host.applyServer(item, feature.className, feature.serverName);
    ASSERT_NE(first, nullptr);
    host.removeServer(first);
    std::string refusal;
    EXPECT_NE(host.applyServer(item, feature.className, feature.serverName, &refusal), nullptr) << refusal;
  }
  EXPECT_TRUE(host.logged("module").empty());
}

// A second copy applied the way a user's macro applies it: the command is
// taken, the module refuses on the item and the host reports the refusal.
TEST_F(RealModuleTest, ApplyServerCommandTwiceKeepsOneCopy) {
  const LWItemID item = host.addItem(LWI_OBJECT, "Target");
  host.select({item});
  ASSERT_EQ(host.runCommand("ApplyServer CustomObjHandler Tavik_Bendrail"), 1);
  host.runCommand("ApplyServer CustomObjHandler Tavik_Bendrail");
  EXPECT_EQ(host.instancesOn(item, LWCUSTOMOBJ_HCLASS).size(), 1u);
  bool refusalShown = false;
  for (const std::string& text : host.logged("rejected")) {
    refusalShown = refusalShown || text.find("このプラグインは複数設定できません.") != std::string::npos;
  }
  EXPECT_TRUE(refusalShown);
}

class ChangeIdTest : public RealModuleTest {
 protected:
  void SetUp() override {
    RealModuleTest::SetUp();
    for (const char* name : {"A", "B", "C", "D"}) {
      items.push_back(host.addItem(LWI_OBJECT, name));
    }
  }
  // The instance's item as its settings give it; skips when the server writes
  // its own settings instead of the base's default block (the directory test
  // then shows renumbering for the spline object).
  bool itemOf(LWInstance instance, long& id) {
    for (const std::string& line : host.saveInstance(instance)) {
      if (line.rfind("itemID : ", 0) == 0) {
        id = std::stol(line.substr(9));
        return true;
      }
    }
    return false;
  }
  std::size_t noticesFor(LWInstance instance) {
    std::size_t count = 0;
    for (const auto& [className, notified] : host.updates().notices()) {
      count += notified == instance ? 1 : 0;
    }
    return count;
  }
  std::vector<LWItemID> items;
};

TEST_F(ChangeIdTest, FirstMatchingPairWinsAndNotifiesOnce) {
  LWInstance instance = host.applyServer(items[0], LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp");
  ASSERT_NE(instance, nullptr);
  long id = 0;
  if (!itemOf(instance, id)) {
    GTEST_SKIP() << "the deformer writes its own settings block; its item is not in the saved text";
  }
  ASSERT_EQ(id, signedId(items[0]));
  host.updates().clearNotices();

  // An unrelated pair, then the item named twice.
  host.sendChangeId({{items[3], items[2]}, {items[0], items[1]}, {items[0], items[2]}});
  ASSERT_TRUE(itemOf(instance, id));
  EXPECT_EQ(id, signedId(items[1]));
  EXPECT_EQ(noticesFor(instance), 1u);
  ASSERT_FALSE(host.updates().notices().empty());
  EXPECT_EQ(host.updates().notices().front().first, LWDISPLACEMENT_HCLASS);

  // A list that begins with a zero old identifier is empty.
  host.updates().clearNotices();
  host.sendChangeId({{nullptr, items[3]}, {items[1], items[3]}});
  ASSERT_TRUE(itemOf(instance, id));
  EXPECT_EQ(id, signedId(items[1]));
  EXPECT_EQ(noticesFor(instance), 0u);

  // No pair for the item: nothing changes, nothing is announced.
  host.sendChangeId({{items[2], items[3]}});
  ASSERT_TRUE(itemOf(instance, id));
  EXPECT_EQ(id, signedId(items[1]));
  EXPECT_EQ(noticesFor(instance), 0u);
}

// Deleting an item renumbers the later ones; the host's own changeID moves
// every instance on them to the new identifiers.
TEST_F(ChangeIdTest, DeletingAnEarlierItemRenumbersInstancesOnLaterOnes) {
  LWInstance onC = host.applyServer(items[2], LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
  LWInstance onD = host.applyServer(items[3], LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp");
  ASSERT_NE(onC, nullptr);
  ASSERT_NE(onD, nullptr);
  long id = 0;
  if (!itemOf(onC, id) || !itemOf(onD, id)) {
    GTEST_SKIP() << "the servers write their own settings blocks; their items are not in the saved text";
  }
  const LWItemID oldB = items[1];
  const LWItemID oldC = items[2];
  host.select({items[0]});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);

  ASSERT_EQ(host.findItem("C"), oldB);  // the host shifted C and D down by one
  ASSERT_TRUE(itemOf(onC, id));
  EXPECT_EQ(id, signedId(oldB));
  ASSERT_TRUE(itemOf(onD, id));
  EXPECT_EQ(id, signedId(oldC));
  EXPECT_EQ(noticesFor(onC), 1u);
  EXPECT_EQ(noticesFor(onD), 1u);
}

}  // namespace
