// Command texts acting on the selection, renumbering reported through
// changeID, server application and cloning.

#include <gtest/gtest.h>

#include "fake_module.h"
#include "simhost/host.h"

using namespace simhost;

namespace {

// Lowercase hexadecimal with no prefix, the only form the commands accept.
std::string hex(LWItemID id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", itemIdValue(id));
  return buf;
}

// Loads the fake module and adds objects A, B and C in that order. The tests expect object
// identifiers to be 0x10000000 plus the item's index among objects, so these start as 0x10000000
// to 0x10000002.
class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    // An ASSERT in SetUp stops the test before any of its body runs.
    ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake")) << host.error();
    a = host.addItem(LWI_OBJECT, "A");
    b = host.addItem(LWI_OBJECT, "B");
    c = host.addItem(LWI_OBJECT, "C");
  }
  // The module is unloaded before the fake state is cleared, so the next SetUp starts with no
  // leftover instances.
  void TearDown() override {
    host.unloadModule();
    fake::reset();
  }
  // The global is the command function itself.
  LWCommandFunc* command() { return reinterpret_cast<LWCommandFunc*>(Host::global(LWCOMMANDINTERFACE_GLOBAL, 0)); }
  Host host;
  // Null until SetUp fills them in.
  LWItemID a{}, b{}, c{};
};

TEST_F(Commands, AddNullAddsASelectedNullLastAmongObjects) {
  // Goes through the command function itself rather than host.runCommand; 1 means the command was
  // accepted.
  ASSERT_EQ(command()("AddNull AnchorPoint"), 1);
  const LWItemID added = host.lastItem(LWI_OBJECT);
  // It becomes the fourth object, index 3.
  EXPECT_EQ(itemIdValue(added), 0x10000003u);
  EXPECT_EQ(host.item(added)->name, "AnchorPoint");
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{added});
  const auto* iface = static_cast<const LWInterfaceInfo*>(Host::global(LWINTERFACEINFO_GLOBAL, 0));
  const LWItemID* sel = iface->selItems;
  // The interface's selection list ends with a null entry after the one selected item.
  EXPECT_EQ(sel[0], added);
  EXPECT_EQ(sel[1], nullptr);
}

TEST_F(Commands, SelectionCommandsBuildTheSelectionInOrder) {
  ASSERT_EQ(host.runCommand("SelectItem " + hex(c)), 1);
  ASSERT_EQ(host.runCommand("AddToSelection " + hex(a)), 1);
  // SelectItem replaces the selection and AddToSelection appends to it, keeping the order in which
  // items were selected.
  ASSERT_EQ(host.runCommand("AddToSelection " + hex(c)), 1);  // already selected: stays once
  EXPECT_EQ(host.selection(), (std::vector<LWItemID>{c, a}));
  ASSERT_EQ(host.runCommand("SelectItem " + hex(b)), 1);
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{b});
}

TEST_F(Commands, TransformCommandsActOnEverySelectedItem) {
  host.select({a, c});
  // Rotation is given in degrees and expected back in radians: 90 becomes pi/2 and -45 becomes
  // -pi/4.
  ASSERT_EQ(host.runCommand("Position 1.000000 2.000000 3.000000"), 1);
  ASSERT_EQ(host.runCommand("Rotation 90.000000 0.000000 -45.000000"), 1);
  ASSERT_EQ(host.runCommand("Scale 1.000000 2.000000 0.500000"), 1);
  ASSERT_EQ(host.runCommand("ItemColor 13"), 1);
  for (LWItemID id : {a, c}) {
    EXPECT_EQ(host.param(id, LWIP_POSITION, 0), (Vec3{1, 2, 3}));
    const Vec3 r = host.param(id, LWIP_ROTATION, 0);
    EXPECT_NEAR(r[0], std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(r[2], -std::numbers::pi / 4, 1e-15);
    EXPECT_EQ(host.param(id, LWIP_SCALING, 0), (Vec3{1, 2, 0.5}));
    EXPECT_EQ(host.item(id)->color, 13);
  }
  // B was not selected, so it keeps the default position.
  EXPECT_EQ(host.param(b, LWIP_POSITION, 0), (Vec3{0, 0, 0}));
}

TEST_F(Commands, ParentItemParentsTheSelectionAndRefusesCycles) {
  host.select({b, c});
  ASSERT_EQ(host.runCommand("ParentItem " + hex(a)), 1);
  EXPECT_EQ(host.item(b)->parent, host.item(a));
  // Children are listed in the order they were parented, B before C.
  EXPECT_EQ(host.item(a)->children, (std::vector<Item*>{host.item(b), host.item(c)}));
  host.select({a});
  EXPECT_EQ(host.runCommand("ParentItem " + hex(b)), 0);  // b is a's child
  EXPECT_EQ(host.item(a)->parent, nullptr);
  host.select({b});
  // Parent identifier 0 clears the parent.
  ASSERT_EQ(host.runCommand("ParentItem 0"), 1);
  EXPECT_EQ(host.item(b)->parent, nullptr);
}

TEST_F(Commands, MalformedOrUnknownCommandsAreRejectedAndChangeNothing) {
  host.select({a});
  const char* bad[] = {
      "Position 1 2",            // too few numbers
      "Position 1 2 x",          // not a number
      "Position 1 2 3 4",        // too many
      "SelectItem 10000007",     // no such item
      "SelectItem 0x10000000",   // prefix not accepted
      "SelectItem",              // no identifier
      "AddToSelection zz",       // not hexadecimal
      "ParentItem 30000009",     // unknown parent
      "CreateKey",               // no time
      "ItemColor -1",            // no such colour
      "Clone 0",                 // nothing to clone
      "GoToFrame ten",           // not an integer
      "ApplyServer CustomObjHandler",          // missing server name
      "ApplyServer CustomObjHandler Unknown",  // no such server
      "Rotate 1 2 3",            // unknown command
      "ClearSelected now",       // takes no arguments
  };
  // The object count is taken before the rejected commands so that any item they add or remove
  // shows up.
  const std::size_t objects = host.scene().items(LWI_OBJECT).size();
  for (const char* text : bad) {
    EXPECT_EQ(host.runCommand(text), 0) << text;
    EXPECT_EQ(host.selection(), std::vector<LWItemID>{a}) << text;
  }
  EXPECT_EQ(host.scene().items(LWI_OBJECT).size(), objects);
  EXPECT_EQ(host.param(a, LWIP_POSITION, 0), (Vec3{0, 0, 0}));
  EXPECT_EQ(host.item(a)->color, 0);
  // Each rejected text logs exactly one "rejected" entry, so the count equals the number of texts,
  // 16.
  EXPECT_EQ(host.logged("rejected").size(), std::size(bad));
  EXPECT_EQ(host.time(), 0.0);
}

TEST_F(Commands, CommandsThatNeedASelectionRefuseAnEmptyOne) {
  host.select({});
  // Even "ParentItem 0", which would only clear parents, is refused without a selection.
  for (const char* text : {"Position 1 2 3", "CreateKey 0", "ClearSelected", "ItemColor 2", "Clone 1", "ParentItem 0"})
    EXPECT_EQ(host.runCommand(text), 0) << text;
  EXPECT_EQ(host.scene().items(LWI_OBJECT).size(), 3u);
}

// The real host tells of an item's data changing through changeID with old ==
// new; an edit made inside a module call is told once that call returns.
TEST_F(Commands, ItemEditsReachEveryInstanceAsPairsOfTheSameIdentifier) {
  // The returned instance is the fake module's own object, cast here to read its counters.
  auto* inst = static_cast<fake::Instance*>(host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp));
  ASSERT_NE(inst, nullptr);
  // The edit to B reaches A's instance, so edits are told to every instance, not only those on the
  // edited item.
  host.setKey(b, CH_X, 0.0, 1.0);
  EXPECT_EQ(inst->edits, 1);
  host.select({b, c});
  ASSERT_EQ(host.runCommand("Position 1 2 3"), 1);
  // One edit is reported per selected item per command: 1 + 2 = 3, then 3 + 2 = 5.
  EXPECT_EQ(inst->edits, 3);
  ASSERT_EQ(host.runCommand("ItemColor 4"), 1);
  EXPECT_EQ(inst->edits, 5);
  EXPECT_TRUE(inst->changes.empty());  // nothing was renumbered
}

TEST_F(Commands, ClearSelectedRenumbersAndReportsPairsToSurvivors) {
  LWInstance onA = host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp);
  LWInstance onC = host.applyServer(c, LWCUSTOMOBJ_HCLASS, fake::kCurve);
  ASSERT_TRUE(onA && onC);
  host.select({b});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  // B (index 1) deleted: C moves from 0x10000002 to 0x10000001.
  const std::vector<std::pair<LWItemID, LWItemID>> expected{{itemIdFromValue(0x10000001), nullptr},
                                                            {itemIdFromValue(0x10000002), itemIdFromValue(0x10000001)}};
  // Both instances get the same single changeID list, including A's instance, whose item did not
  // move; A itself does not appear in the list.
  for (auto* inst : {static_cast<fake::Instance*>(onA), static_cast<fake::Instance*>(onC)}) {
    ASSERT_EQ(inst->changes.size(), 1u);
    EXPECT_EQ(inst->changes[0], expected);
  }
  EXPECT_EQ(static_cast<fake::Instance*>(onC)->item, itemIdFromValue(0x10000001));
  EXPECT_EQ(host.item(itemIdFromValue(0x10000001))->name, "C");
  // The deleted item was the whole selection, so nothing stays selected.
  EXPECT_TRUE(host.selection().empty());
}

TEST_F(Commands, ClearSelectedDestroysInstancesOnDeletedItemsFirst) {
  host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp);
  LWInstance onC = host.applyServer(c, LWDISPLACEMENT_HCLASS, fake::kWarp);
  host.select({a});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  // Only A's instance is destroyed, and the host's instance list matches what the fake still
  // holds.
  EXPECT_EQ(fake::state().destroyed, 1);
  EXPECT_EQ(fake::state().live.size(), 1u);
  EXPECT_EQ(host.instances().size(), 1u);
  // With A at index 0 gone, C moves down from 0x10000002 to 0x10000001.
  EXPECT_EQ(static_cast<fake::Instance*>(onC)->item, itemIdFromValue(0x10000001));
}

TEST_F(Commands, ADestroyThatDeletesMoreItemsItselfLeavesAConsistentScene) {
  host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp);
  LWInstance onC = host.applyServer(c, LWDISPLACEMENT_HCLASS, fake::kWarp);
  // Deleting A makes its instance delete B (and A again) through commands.
  fake::state().commandsOnDestroy = {"SelectItem " + hex(a), "AddToSelection " + hex(b), "ClearSelected"};
  host.select({a});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  ASSERT_EQ(host.scene().items(LWI_OBJECT).size(), 1u);
  // Only C remains, now at index 0.
  EXPECT_EQ(host.item(itemIdFromValue(0x10000000))->name, "C");
  EXPECT_EQ(static_cast<fake::Instance*>(onC)->item, itemIdFromValue(0x10000000));
  EXPECT_EQ(host.instances().size(), 1u);
}

TEST_F(Commands, ClearSelectedMovesChildrenToTheDeletedItemsParent) {
  // Builds the chain A, then B under A, then C under B.
  host.scene().setParent(*host.item(b), host.item(a));
  host.scene().setParent(*host.item(c), host.item(b));
  host.select({b});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  // C is looked up by name because deleting B renumbers it.
  Item* cItem = host.item(host.findItem("C"));
  EXPECT_EQ(cItem->parent, host.item(host.findItem("A")));
}

TEST_F(Commands, ApplyServerHonoursTheModulesRefusal) {
  host.select({a});
  ASSERT_EQ(host.runCommand("ApplyServer DisplacementHandler Fake_Warp"), 1);
  EXPECT_EQ(host.instancesOn(a).size(), 1u);
  // A second identical server on the same item is refused, and the module's message is expected in
  // the rejection log.
  EXPECT_EQ(host.runCommand("ApplyServer DisplacementHandler Fake_Warp"), 0);
  EXPECT_EQ(host.instancesOn(a).size(), 1u);
  const auto rejected = host.logged("rejected");
  ASSERT_FALSE(rejected.empty());
  EXPECT_NE(rejected.back().find("このプラグインは複数設定できません."), std::string::npos) << rejected.back();
  // A server of another class on the same item is not blocked.
  EXPECT_EQ(host.runCommand("ApplyServer CustomObjHandler Fake_Curve"), 1);
  const auto* info = static_cast<const LWItemInfo*>(Host::global(LWITEMINFO_GLOBAL, 0));
  // Servers are counted from 1 per item and class, and an index past the last one gives null.
  EXPECT_STREQ(info->server(a, LWDISPLACEMENT_HCLASS, 1), fake::kWarp);
  EXPECT_EQ(info->server(a, LWDISPLACEMENT_HCLASS, 2), nullptr);
  EXPECT_STREQ(info->server(a, LWCUSTOMOBJ_HCLASS, 1), fake::kCurve);
}

TEST_F(Commands, CloneCopiesChannelsAndInstancesButNotChildren) {
  host.setKey(a, CH_X, 0.0, 1.0);
  // X is 1.0 at time 0 and 3.0 at time 1, so at 0.5 the clones must read 2.0, halfway between the
  // two keys.
  host.setKey(a, CH_X, 1.0, 3.0);
  host.item(a)->color = 5;
  // With this child there are four objects, so two clones bring the total to six, at indexes 4 and
  // 5.
  host.addItem(LWI_OBJECT, "child of A", a);
  LWInstance original = host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp);
  static_cast<fake::Instance*>(original)->note = "kept";
  host.select({a});
  ASSERT_EQ(host.runCommand("Clone 2"), 1);
  const auto& objects = host.scene().items(LWI_OBJECT);
  ASSERT_EQ(objects.size(), 6u);
  for (std::size_t i : {4u, 5u}) {
    const Item& copy = *objects[i];
    EXPECT_EQ(copy.name, "A");
    EXPECT_EQ(copy.color, 5);
    EXPECT_TRUE(copy.children.empty());
    EXPECT_EQ(host.param(host.id(copy), LWIP_POSITION, 0.5)[0], 2.0);
    auto on = host.instancesOn(host.id(copy));
    ASSERT_EQ(on.size(), 1u);
    auto* inst = static_cast<fake::Instance*>(on[0]->instance);
    // Each clone gets its own copy of the instance, with the note kept and item set to the clone.
    EXPECT_TRUE(inst->copiedFrom);
    EXPECT_EQ(inst->note, "kept");
    EXPECT_EQ(inst->item, host.id(copy));
  }
  // Only the last clone ends up selected.
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{host.id(*objects[5])});
}

TEST_F(Commands, GoToFrameMovesTimeAndRunsAFramePass) {
  LWInstance inst = host.applyServer(a, LWDISPLACEMENT_HCLASS, fake::kWarp);
  ASSERT_EQ(host.runCommand("GoToFrame 15"), 1);
  // Frame 15 at time 0.5 means 30 frames per second; the instance records one (frame, time) pair
  // for the pass.
  EXPECT_EQ(host.time(), 0.5);
  EXPECT_EQ(host.frame(), 15);
  const auto& times = static_cast<fake::Instance*>(inst)->times;
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0], (std::pair<LWFrame, LWTime>{15, 0.5}));
}

TEST_F(Commands, WithheldCommandInterfaceIsNull) {
  // While withheld the global is null; restore makes it available again.
  host.withhold(LWCOMMANDINTERFACE_GLOBAL);
  EXPECT_EQ(Host::global(LWCOMMANDINTERFACE_GLOBAL, 0), nullptr);
  host.restore(LWCOMMANDINTERFACE_GLOBAL);
  EXPECT_NE(Host::global(LWCOMMANDINTERFACE_GLOBAL, 0), nullptr);
}

}  // namespace
