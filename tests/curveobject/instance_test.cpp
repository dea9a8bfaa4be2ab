// The spline object as the host sees it: construction, items it uses, the
// current chain at a new time, recolouring, renumbering and destruction.

#include <cmath>

#include "curve_fixture.h"
#include "host/instance_directory.h"
#include "simhost/instance_update_service.h"
#include "simhost/vparm_service.h"

using simhost::Host;

namespace {

// Looks up through &Host::global rather than the fixture's host; a null result means no spline
// object is registered under that item.
CurveObject* directoryEntry(LWItemID item) { return InstanceDirectory::lookup(&Host::global, item); }

// Copies a null-terminated item array into a vector; a null list fails the expectation and gives
// an empty vector instead of being dereferenced.
std::vector<LWItemID> usedItems(const LWItemID* list) {
  std::vector<LWItemID> items;
  EXPECT_NE(list, nullptr);
  for (; list != nullptr && *list != nullptr; ++list) items.push_back(*list);
  return items;
}

// Checks component by component with an absolute tolerance of 1e-12, labelling each failure with
// what.
void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-12) << what;
}

// Settings naming anchor items, in the saved form.
std::vector<std::string> anchorSettings(const std::vector<LWItemID>& items) {
  // The count line comes first, then one block per item holding only its itemID; for example {c,
  // a, b} gives "spList.Count : 3" and three blocks in that order, closed by the terminator.
  std::vector<std::string> lines{"spList.Count : " + std::to_string(items.size())};
  for (LWItemID id : items) {
    lines.push_back("{ spList : ");
    lines.push_back("  itemID : " + decimalId(id));
    lines.push_back("}    ");
  }
  lines.push_back("End All");
  return lines;
}

}  // namespace

// A fresh instance has empty current and rest chains, both qualities at 32, active 1 and a
// recolour pending, and it is already listed under its own item.
TEST_F(CurveHost, NewInstanceStartsEmptyWithDefaultsAndIsInTheDirectory) {
  CurveObject& c = curve();
  EXPECT_EQ(c.item(), splineItem);
  EXPECT_EQ(c.currentChain().count, 0);
  EXPECT_EQ(c.restChain().count, 0);
  EXPECT_EQ(c.displayQuality(), 32);
  EXPECT_EQ(c.transformQuality(), 32);
  EXPECT_EQ(c.active(), 1);
  EXPECT_STREQ(c.vmapName(), "");
  EXPECT_FALSE(c.fixLength());
  EXPECT_EQ(c.link(), nullptr);
  EXPECT_TRUE(c.recolourPending());
  EXPECT_EQ(c.fixLengthSize().valueAt(0.0), 1.0);
  EXPECT_EQ(c.fixLengthPos().valueAt(0.0), 0.0);
  EXPECT_EQ(c.fixLengthPos().types().valueType, 0x30);
  EXPECT_EQ(c.fixLengthSize().types().valueType, 0x10);
  EXPECT_EQ(c.fixLengthSize().types().textureType, -1);
  EXPECT_TRUE(c.fixLengthSize().types().envelopeFlag);
  EXPECT_FALSE(c.fixLengthSize().types().textureFlag);
  EXPECT_EQ(directoryEntry(splineItem), &c);

  // Both host parameters carry their channels, each in a "Flexmorph" group under the item's group.
  std::vector<std::string> channels;
  // Each registered parameter must have its own group, distinct from the item's group; sorting the
  // names makes the check independent of creation order.
  for (const simhost::VParm* p : host.vparms().all()) {
    channels.push_back(p->channelName);
    EXPECT_NE(p->group, nullptr);
    EXPECT_NE(p->group, host.item(splineItem)->group.get());
  }
  std::sort(channels.begin(), channels.end());
  EXPECT_EQ(channels, (std::vector<std::string>{"Position", "Size"}));
}

TEST_F(CurveHost, DescriptionAndFlags) {
  ASSERT_NE(server().inst.descln, nullptr);
  EXPECT_STREQ(server().inst.descln(instance), "Bendrail");
  ASSERT_NE(server().custom.flags, nullptr);
  // The flags do not follow loaded settings: they stay 6 after active and display quality are both
  // set to 0.
  EXPECT_EQ(server().custom.flags(instance), 6u);
  load({"active : 0", "displayQuality : 0", "End All"});
  EXPECT_EQ(server().custom.flags(instance), 6u);
}

TEST_F(CurveHost, UseItemsListsAnchorItemsInChainOrderEndedByZero) {
  ASSERT_NE(server().item.useItems, nullptr);
  // With no anchors the list is still returned, holding only its terminator.
  EXPECT_TRUE(usedItems(server().item.useItems(instance)).empty());

  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  const LWItemID c = host.addItem(LWI_OBJECT, "C");
  // Loading in the order c, a, b shows that the list follows chain order, not creation order.
  load(anchorSettings({c, a, b}));
  EXPECT_EQ(usedItems(server().item.useItems(instance)), (std::vector<LWItemID>{c, a, b}));
}

TEST_F(CurveHost, UseItemsLeavesOutAnchorsWithoutAnItem) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  // The middle block has no "itemID": its anchor has item 0 and must not end the list.
  load({"{ spList : ", "  itemID : " + decimalId(a), "}    ", "{ spList : ", "  name : lost", "}    ", "{ spList : ",
        "  itemID : " + decimalId(b), "}    ", "End All"});
  // The chain keeps all three anchors, so the shorter list comes from the used-items query alone.
  ASSERT_EQ(curve().currentChain().count, 3);
  EXPECT_EQ(usedItems(server().item.useItems(instance)), (std::vector<LWItemID>{a, b}));
}

TEST_F(CurveHost, NewTimeBuildsTheCurrentChainFromPlacedAndRotatedNulls) {
  const LWItemID first = placedNull("AnchorPoint", 0.0, 0.0, 0.0);
  // Heading 90 turns the second null's local +z to world +x and its local +x to world -z, which is
  // where its tanN and right are checked below.
  const LWItemID second = placedNull("AnchorPoint", 2.0, 1.0, 4.0, 90.0);
  ASSERT_EQ(host.runCommand("Scale 1 1 2"), 1);  // the second anchor's tangent doubles
  curve().appendAnchor(first);
  curve().appendAnchor(second);
  // One frame pass delivers a new time, which rebuilds the current chain from the items'
  // placement.
  host.runFramePass();

  const AnchorList& chain = curve().currentChain();
  ASSERT_EQ(chain.count, 2);
  const Anchor& a = *chain.head;
  const Anchor& b = *chain.tail;
  expectNear(a.pos, {0, 0, 0}, "first pos");
  expectNear(a.tanN, {0, 0, 1}, "first tanN");
  expectNear(a.tanP, {0, 0, -1}, "first tanP");
  expectNear(a.up, {0, 1, 0}, "first up");
  expectNear(b.pos, {2, 1, 4}, "second pos");
  expectNear(b.tanN, {2, 0, 0}, "second tanN (heading 90, z scale 2)");
  expectNear(b.right, {0, 0, -1}, "second right");
  // A chain of two anchors holds one segment, kept on the anchor where it starts.
  ASSERT_TRUE(a.hasSegment);
  EXPECT_FALSE(b.hasSegment);
  expectNear(a.segment.p0, {0, 0, 0}, "p0");
  // Inner control points lie a third of a tangent from each end: p1 = (0,0,0) + (0,0,1)/3, and p2
  // = (2,1,4) less a third of (2,0,0), which is (4/3, 1, 4).
  expectNear(a.segment.p1, {0, 0, 1.0 / 3.0}, "p1");
  expectNear(a.segment.p2, {2.0 - 2.0 / 3.0, 1, 4}, "p2");
  expectNear(a.segment.p3, {2, 1, 4}, "p3");
  EXPECT_EQ(curve().restChain().count, 0);  // a new time leaves the rest chain alone

  // The chain follows the items at the next new time.
  ASSERT_EQ(host.runCommand("SelectItem " + hexId(first)), 1);
  ASSERT_EQ(host.runCommand("Position 0 0 -1"), 1);
  host.runFramePass();
  // Moving the first null to z -1 must move both its anchor and the segment start p0 at the next
  // pass.
  expectNear(chain.head->pos, {0, 0, -1}, "moved first pos");
  expectNear(chain.head->segment.p0, {0, 0, -1}, "moved p0");
}

TEST_F(CurveHost, FirstNewTimeAfterLoadingRecoloursOnceAndRestoresTheSelection) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  host.runFramePass();  // the recolouring after creation
  load(anchorSettings({a, b}));
  // Selecting other and then a gives a selection that has to be restored after the recolour takes
  // it over.
  host.select({other, a});

  std::size_t mark = commandMark();
  // The recolour selects the spline item and then each anchor item in chain order, colouring each
  // one. It then rebuilds the saved selection with SelectItem for the first item and
  // AddToSelection for the rest.
  host.runFramePass();
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{
                                     "SelectItem " + hexId(splineItem), "ItemColor 13",
                                     "SelectItem " + hexId(a), "ItemColor 13",
                                     "SelectItem " + hexId(b), "ItemColor 13",
                                     "SelectItem " + hexId(other), "AddToSelection " + hexId(a)}));
  EXPECT_EQ(host.selection(), (std::vector<LWItemID>{other, a}));
  EXPECT_EQ(host.item(splineItem)->color, 13);
  EXPECT_EQ(host.item(b)->color, 13);
  // Items that are not in the chain keep their colour.
  EXPECT_EQ(host.item(other)->color, 0);

  mark = commandMark();
  // The recolour runs once after loading: the pending flag is used up by the first pass, so a
  // second pass sends nothing.
  host.runFramePass();
  EXPECT_TRUE(commandsSince(mark).empty());
}

TEST_F(CurveHost, RecolouringWithoutSelectionOrInterfaceInfoSendsOnlyTheColours) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  load(anchorSettings({a}));
  host.select({a});
  // Without interface info there is no selection to read, so only the four colour commands go out.
  host.withhold(LWINTERFACEINFO_GLOBAL);
  std::size_t mark = commandMark();
  host.runFramePass();
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{"SelectItem " + hexId(splineItem), "ItemColor 13",
                                                           "SelectItem " + hexId(a), "ItemColor 13"}));
  host.restore(LWINTERFACEINFO_GLOBAL);

  host.select({});
  // Reloading sets the recolour pending again; with nothing selected the pass sends the same four
  // colour commands and no restore.
  load(anchorSettings({a}));
  mark = commandMark();
  host.runFramePass();
  EXPECT_EQ(commandsSince(mark).size(), 4u);  // nothing was selected: nothing to restore
}

TEST_F(CurveHost, RecolouringSkipsAnchorsWithoutAnItem) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  // The first block has a name but no itemID, so its anchor gets item 0 and heads the chain.
  load({"{ spList : ", "  name : lost", "}    ", "{ spList : ", "  itemID : " + decimalId(a), "}    ", "End All"});
  const std::size_t mark = commandMark();
  host.runFramePass();
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{"SelectItem " + hexId(splineItem), "ItemColor 13",
                                                           "SelectItem " + hexId(a), "ItemColor 13"}));
  // No command is sent for item 0, so the host has nothing to reject.
  EXPECT_TRUE(host.logged("rejected").empty());
  // The item-0 anchor stays in the chain and sits at the origin.
  ASSERT_EQ(curve().currentChain().count, 2);
  expectNear(curve().currentChain().head->pos, {0, 0, 0}, "item-0 anchor");
}

TEST_F(CurveHost, ChangeIdRenamingAnAnchorKeepsTheDirectoryAndNotifiesOnce) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  curve().appendAnchor(a);
  curve().appendAnchor(b);
  host.updates().clearNotices();
  // An id that addItem never gave out, used as b's new number.
  const LWItemID renamed = itemIdFromValue(0x10000042);
  host.sendChangeId({{b, renamed}});
  EXPECT_EQ(curve().currentChain().head->item, a);
  EXPECT_EQ(curve().currentChain().tail->item, renamed);
  EXPECT_EQ(directoryEntry(splineItem), &curve());
  EXPECT_EQ(curve().item(), splineItem);
  // Renaming an anchor marks the anchor list for a redraw, which the panel receives at the next
  // new time.
  EXPECT_TRUE(curve().listRefreshPending());
  // A single update notice is sent, and it names this instance.
  ASSERT_EQ(host.updates().notices().size(), 1u);
  EXPECT_EQ(host.updates().notices()[0].second, instance);

  // Pairs naming nothing of this object change nothing and notify nobody.
  host.updates().clearNotices();
  host.sendChangeId({{itemIdFromValue(0x10000077), itemIdFromValue(0x10000078)}});
  EXPECT_TRUE(host.updates().notices().empty());
}

TEST_F(CurveHost, ChangeIdToZeroRemovesTheAnchorAndKeepsTheOrder) {
  std::vector<LWItemID> items;
  for (const char* name : {"A", "B", "C", "D"}) items.push_back(host.addItem(LWI_OBJECT, name));
  for (LWItemID id : items) curve().appendAnchor(id);
  // Both pairs map to null, so B and D are removed; the prev and next pointers checked below show
  // the list is relinked around both gaps.
  host.sendChangeId({{items[1], nullptr}, {items[3], nullptr}});
  const AnchorList& chain = curve().currentChain();
  ASSERT_EQ(chain.count, 2);
  EXPECT_EQ(chain.head->item, items[0]);
  EXPECT_EQ(chain.tail->item, items[2]);
  EXPECT_EQ(chain.head->next, chain.tail);
  EXPECT_EQ(chain.tail->prev, chain.head);
  EXPECT_EQ(chain.head->prev, nullptr);
  EXPECT_EQ(chain.tail->next, nullptr);
}

TEST_F(CurveHost, ChangeIdTakesTheFirstMatchingPairOnly) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  const LWItemID c = host.addItem(LWI_OBJECT, "C");
  curve().appendAnchor(c);
  curve().appendAnchor(b);
  // c -> b, then b -> a: the anchor that was c becomes b, not a.
  host.sendChangeId({{c, b}, {b, a}, {c, a}});
  EXPECT_EQ(curve().currentChain().head->item, b);
  EXPECT_EQ(curve().currentChain().tail->item, a);
}

TEST_F(CurveHost, ChangeIdOfTheOwnItemMovesTheDirectoryEntry) {
  const LWItemID moved = itemIdFromValue(0x10000033);
  host.updates().clearNotices();
  // Renumbering the spline's own item moves its directory entry: the new id finds the object and
  // the old id finds nothing.
  host.sendChangeId({{splineItem, moved}});
  EXPECT_EQ(curve().item(), moved);
  EXPECT_EQ(directoryEntry(moved), &curve());
  EXPECT_EQ(directoryEntry(splineItem), nullptr);
  EXPECT_EQ(host.updates().notices().size(), 1u);
}

// Two spline objects renumbered at once: A 3 -> 2 and B 2 -> 1, heard in either order.
TEST_F(CurveHost, ChangeIdShiftingSeveralObjectsKeepsEveryDirectoryEntry) {
  // Both application orders are tried, each in a fresh local Host, so the final entries are shown
  // not to depend on which object handles the pairs first while A's new id is still B's old one.
  for (bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A hears first" : "B hears first");
    Host local;
    ASSERT_TRUE(local.loadModule(FLEXMORPH_MODULE_PATH)) << local.error();
    const LWItemID one = local.addItem(LWI_OBJECT, "one");
    const LWItemID two = local.addItem(LWI_OBJECT, "two");
    const LWItemID three = local.addItem(LWI_OBJECT, "three");
    LWInstance a = nullptr;
    LWInstance b = nullptr;
    if (aFirst) {
      a = local.applyServer(three, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
      b = local.applyServer(two, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
    } else {
      b = local.applyServer(two, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
      a = local.applyServer(three, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each item takes its first matching pair: three becomes two and two becomes one, so nothing
    // moves twice to one.
    local.sendChangeId({{three, two}, {two, one}});
    EXPECT_EQ(curve(a).item(), two);
    EXPECT_EQ(curve(b).item(), one);
    EXPECT_EQ(directoryEntry(two), &curve(a));
    EXPECT_EQ(directoryEntry(one), &curve(b));
    EXPECT_EQ(directoryEntry(three), nullptr);
  }
}

TEST_F(CurveHost, DeletingTheItemOfAnAnchorThroughTheHostDropsIt) {
  const LWItemID a = placedNull("A", 0, 0, 0);
  const LWItemID b = placedNull("B", 0, 0, 1);
  const LWItemID c = placedNull("C", 0, 0, 2);
  for (LWItemID id : {a, b, c}) curve().appendAnchor(id);
  // Deleting B through a host command reaches the object as id changes, not as a direct call on
  // the object.
  ASSERT_EQ(host.runCommand("SelectItem " + hexId(b)), 1);
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  // C moved down into B's identifier; the chain holds A and the renumbered C.
  ASSERT_EQ(curve().currentChain().count, 2);
  EXPECT_EQ(curve().currentChain().head->item, a);
  EXPECT_EQ(host.item(curve().currentChain().tail->item)->name, "C");
  // The renumbered anchor still follows C's placement at z 2.
  host.runFramePass();
  expectNear(curve().currentChain().tail->pos, {0, 0, 2}, "C after renumbering");
}

TEST_F(CurveHost, DestroyingTheInstanceClearsItsEntryAndReleasesItsParameters) {
  ASSERT_EQ(host.vparms().all().size(), 2u);
  // Removing the server destroys the instance, which must drop its directory entry and release
  // both parameters.
  host.removeServer(instance);
  EXPECT_EQ(directoryEntry(splineItem), nullptr);
  EXPECT_TRUE(host.vparms().all().empty());
}

TEST_F(CurveHost, OneSplineObjectPerItem) {
  std::string refusal;
  // A second spline object on the same item is refused with a null instance, and the first stays
  // registered.
  EXPECT_EQ(host.applyServer(splineItem, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName, &refusal), nullptr);
  EXPECT_EQ(directoryEntry(splineItem), &curve());
}
