// Creating, refusing and renumbering instances of the real module through
// the simulated host's own calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsdk/lw_custom_obj.h"
#include "host/instance_directory.h"
#include "lwsdk/lw_displacement.h"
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
    for (const char* name : {"A", "B", "C", "D", "N1", "N2"}) {
      items.push_back(host.addItem(LWI_OBJECT, name));
    }
  }
  // Every "itemID" value the instance saves now, in order, at any depth.
  std::vector<long> savedItemIds(LWInstance instance) {
    std::vector<long> ids;
    for (const std::string& line : host.saveInstance(instance)) {
      const std::size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos && line.compare(at, 9, "itemID : ") == 0) {
        ids.push_back(std::stol(line.substr(at + 9)));
      }
    }
    return ids;
  }
  std::size_t noticesFor(LWInstance instance) {
    std::size_t count = 0;
    for (const auto& [className, notified] : host.updates().notices()) {
      count += notified == instance ? 1 : 0;
    }
    return count;
  }
  CurveObject* directoryEntry(LWItemID item) { return InstanceDirectory::lookup(&simhost::Host::global, item); }
  static std::vector<std::string> block(const char* name, LWItemID item, const char* nameKey, const char* itemName) {
    return {std::string("{ ") + name + " : ", "  itemID : " + std::to_string(signedId(item)),
            std::string("  ") + nameKey + " : " + itemName, "}    "};
  }
  std::vector<LWItemID> items;
};

// The spline object on A with anchors N1 and N2: every identifier follows the
// first pair that names it, later pairs for the same item are ignored.
TEST_F(ChangeIdTest, FirstMatchingPairWinsAndNotifiesOnce) {
  const LWItemID a = items[0], b = items[1], c = items[2], d = items[3], n1 = items[4], n2 = items[5];
  LWInstance instance = host.applyServer(a, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
  ASSERT_NE(instance, nullptr);
  std::vector<std::string> lines = block("spList", n1, "name", "N1");
  const std::vector<std::string> second = block("spList", n2, "name", "N2");
  lines.insert(lines.end(), second.begin(), second.end());
  lines.push_back("End All");
  ASSERT_EQ(host.loadInstance(instance, lines), "");
  ASSERT_EQ(savedItemIds(instance), (std::vector<long>{signedId(n1), signedId(n2)}));
  ASSERT_EQ(static_cast<void*>(directoryEntry(a)), instance);
  host.updates().clearNotices();

  // An unrelated pair, then the anchor and the item each named twice.
  host.sendChangeId({{d, c}, {n1, d}, {n1, c}, {a, b}, {a, c}});
  EXPECT_EQ(savedItemIds(instance), (std::vector<long>{signedId(d), signedId(n2)}));
  EXPECT_EQ(static_cast<void*>(directoryEntry(b)), instance);
  EXPECT_EQ(directoryEntry(a), nullptr);
  EXPECT_EQ(directoryEntry(c), nullptr);
  EXPECT_EQ(noticesFor(instance), 1u);
  ASSERT_FALSE(host.updates().notices().empty());
  EXPECT_EQ(host.updates().notices().front().first, LWCUSTOMOBJ_HCLASS);

  // A list that begins with a zero old identifier is empty.
  host.updates().clearNotices();
  host.sendChangeId({{nullptr, c}, {b, c}, {d, c}});
  EXPECT_EQ(static_cast<void*>(directoryEntry(b)), instance);
  EXPECT_EQ(savedItemIds(instance), (std::vector<long>{signedId(d), signedId(n2)}));
  EXPECT_EQ(noticesFor(instance), 0u);

  // No pair for anything the instance uses: nothing changes, nothing is announced.
  host.sendChangeId({{c, a}});
  EXPECT_EQ(static_cast<void*>(directoryEntry(b)), instance);
  EXPECT_EQ(noticesFor(instance), 0u);
}

// Deleting an earlier item renumbers the later ones; the host's own changeID
// moves the deformer's object and its link to the new identifiers.
TEST_F(ChangeIdTest, DeletingAnEarlierItemRenumbersTheDeformersLink) {
  const LWItemID a = items[0], b = items[1], c = items[2], d = items[3];
  LWInstance spline = host.applyServer(c, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
  LWInstance deformer = host.applyServer(d, LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp");
  ASSERT_NE(spline, nullptr);
  ASSERT_NE(deformer, nullptr);
  std::vector<std::string> lines = block("Spline List", c, "itemID_Subname", "C");
  lines.push_back("End All");
  ASSERT_EQ(host.loadInstance(deformer, lines), "");
  ASSERT_EQ(savedItemIds(deformer), std::vector<long>{signedId(c)});
  host.updates().clearNotices();

  host.select({a});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  ASSERT_EQ(host.findItem("C"), b);  // the host shifted C and D down by one
  EXPECT_EQ(savedItemIds(deformer), std::vector<long>{signedId(b)});
  EXPECT_EQ(static_cast<void*>(directoryEntry(b)), spline);
  EXPECT_EQ(noticesFor(deformer), 1u);
  EXPECT_EQ(noticesFor(spline), 1u);

  // The link's spline object goes with its item; the link goes with it.
  host.select({b});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  EXPECT_TRUE(savedItemIds(deformer).empty());
  EXPECT_TRUE(host.logged("module").empty());
}

}  // namespace
