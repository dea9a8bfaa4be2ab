// The anchor operations of the spline object on the simulated host: the
// exact commands they send, what they do to the chain and to the scene, and
// the faults they must not have (a null that was never added becoming an
// anchor, the object's own item deleted from under it).

#include <cmath>
#include <memory>

#include "curve_fixture.h"
#include "fake_panel.h"
#include "simhost/messages_service.h"

namespace {

// Attaches a FakePanel that records into record, so tests can choose the anchor list's selected
// rows. TearDown unloads the module, so a test can start over from scratch with TearDown then
// SetUp.
class AnchorOperations : public CurveHost {
 protected:
  void SetUp() override {
    CurveHost::SetUp();
    curve().attachPanel(std::make_unique<FakePanel>(record));
  }
  void TearDown() override { host.unloadModule(); }

  // Anchors on nulls at the given x positions (y = z = 0), then a frame pass.
  std::vector<LWItemID> anchorsAt(const std::vector<double>& xs) {
    std::vector<LWItemID> items;
    for (double x : xs) {
      // Names A0, A1 and so on follow the count so far, so each null can be found by name after
      // deletions renumber the identifiers.
      items.push_back(placedNull("A" + std::to_string(items.size()), x, 0.0, 0.0));
      curve().appendAnchor(items.back());
    }
    // Tests then start with only the spline item selected, which the operations are expected to
    // restore.
    host.select({splineItem});
    host.runFramePass();
    return items;
  }
  std::vector<LWItemID> chainItems() {
    std::vector<LWItemID> items;
    // Walks the head-to-tail next links and collects each anchor's item, giving the order the
    // chain holds.
    for (const Anchor* a = curve().currentChain().head; a != nullptr; a = a->next) items.push_back(a->item);
    return items;
  }
  // The text the host logs when an item is selected, used to build the expected command lists.
  static std::string select(LWItemID id) { return "SelectItem " + hexId(id); }
  // The item renamed to its current identifier (deleting items renumbers the rest).
  LWItemID named(const std::string& name) const { return host.findItem(name); }

  // Shared with the FakePanel: setting selectedRows here decides which rows the object sees as
  // selected.
  FakePanel::Record record;
};

TEST_F(AnchorOperations, AddSendsTheExactCommandsForEachPlace) {
  struct Case {
    const char* what;
    int index;
    int addChild;
    int expectedResult;
    int insertedAt;  // place of the new anchor in the chain
  };
  // With three anchors, index -1 or an index past the end appends and returns 3. Index 1 inserts
  // after the second anchor and returns 2. "add child" 1 also parents the new null to that second
  // anchor.
  const Case cases[] = {
      {"index -1 appends", -1, 0, 3, 3},
      {"index past the end appends", 7, 0, 3, 3},
      {"index 1 inserts after the second anchor", 1, 0, 2, 2},
      {"index 1 with add child also parents to the second anchor", 1, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the host for each case, so every case starts from the same three anchors and
    // identifiers.
    TearDown();
    SetUp();
    const std::vector<LWItemID> before = anchorsAt({0.0, 2.0, 5.0});
    const std::size_t mark = commandMark();
    // No existing item is given, so the object adds a null named AnchorPoint; 1.5 is the distance
    // used when inserting.
    const int result = curve().addAnchor(c.index, nullptr, 1.5, c.addChild, nullptr);
    ASSERT_EQ(result, c.expectedResult);
    // The new anchor must be a fresh item, not the last anchor, which was the scene's last object
    // before the call.
    const LWItemID added = host.lastItem(LWI_OBJECT);
    ASSERT_NE(added, before.back());
    EXPECT_EQ(host.item(added)->name, "AnchorPoint");

    // Every add creates the null, selects it and parents it to the spline item.
    std::vector<std::string> expected{"AddNull AnchorPoint", select(added), "ParentItem " + hexId(splineItem)};
    if (c.addChild != 0) {
      expected.insert(expected.end(), {select(added), "ParentItem " + hexId(before[1])});
    }
    if (c.index == 1) {
      // The second anchor's local position, 1.5 further along z, keyed at time 0.
      expected.insert(expected.end(), {select(added), "Position 2.000000 0.000000 1.500000", select(added),
                                       "CreateKey 0.000000"});
    }
    // The new anchor is then coloured 13, and the selection goes back to the spline item.
    expected.insert(expected.end(), {select(added), "ItemColor 13", select(added), select(splineItem)});
    EXPECT_EQ(commandsSince(mark), expected);

    std::vector<LWItemID> chain = before;
    // The expected chain is the old order with the new item at insertedAt.
    chain.insert(chain.begin() + c.insertedAt, added);
    EXPECT_EQ(chainItems(), chain);
    EXPECT_EQ(host.selection(), std::vector<LWItemID>{splineItem});
    // The parent is the second anchor when "add child" is set, and the spline item otherwise.
    EXPECT_EQ(host.item(added)->parent, host.item(c.addChild != 0 ? before[1] : splineItem));
  }
}

TEST_F(AnchorOperations, AddWithAnExistingItemOnlyColoursItAndRestoresTheSelection) {
  const std::vector<LWItemID> before = anchorsAt({0.0, 1.0});
  const LWItemID picked = placedNull("Picked", 4.0, 0.0, 0.0);
  host.select({before[0], before[1]});
  const std::size_t mark = commandMark();
  // Index 0 with an existing item inserts after the first anchor and returns 1. The name, the
  // distance and "add child" lead to no null or parenting commands. The earlier two-item selection
  // is put back with SelectItem then AddToSelection.
  EXPECT_EQ(curve().addAnchor(0, "ignored", 3.0, 1, picked), 1);
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{select(picked), "ItemColor 13", select(picked),
                                                           select(before[0]), "AddToSelection " + hexId(before[1])}));
  EXPECT_EQ(chainItems(), (std::vector<LWItemID>{before[0], picked, before[1]}));
}

TEST_F(AnchorOperations, AddWhoseNullNeverAppearedMakesNoAnchor) {
  const std::vector<LWItemID> before = anchorsAt({0.0, 1.0});
  // Without a command interface "AddNull" does nothing: the last object of the
  // scene is an old one and must not become the anchor.
  host.withhold("LW Command Interface");
  // The command interface is withheld only while this second object is applied, so that object
  // lacks it even after the restore.
  CurveObject* bare = &curve(apply(host.addItem(LWI_OBJECT, "Second spline")));
  host.restore("LW Command Interface");
  const std::size_t items = host.scene().allItems().size();
  // Both append and insert return -1, add no item and leave its chain empty; the first object's
  // chain keeps its anchors.
  EXPECT_EQ(bare->addAnchor(-1, nullptr, 1.0, 0, nullptr), -1);
  EXPECT_EQ(bare->addAnchor(0, nullptr, 1.0, 0, nullptr), -1);
  EXPECT_EQ(bare->currentChain().count, 0);
  EXPECT_EQ(host.scene().allItems().size(), items);
  EXPECT_EQ(chainItems(), before);
}

TEST_F(AnchorOperations, DeleteSelectedRowsOneAndThreeOfFive) {
  anchorsAt({0.0, 1.0, 2.0, 3.0, 4.0});
  // Rows 1 and 3 of five, so A1 and A3 are deleted.
  record.selectedRows = {1, 3};
  const std::size_t mark = commandMark();
  curve().deleteSelectedAnchors();
  // Items are looked up by name, because deleting renumbers the identifiers.
  EXPECT_EQ(chainItems(), (std::vector<LWItemID>{named("A0"), named("A2"), named("A4")}));
  EXPECT_EQ(named("A1"), nullptr);
  EXPECT_EQ(named("A3"), nullptr);
  // One selection and one "ClearSelected" per deleted item; the second item
  // is selected under the identifier it had after the first deletion.
  const std::vector<std::string> sent = commandsSince(mark);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], "ClearSelected");
  EXPECT_EQ(sent[3], "ClearSelected");
  // Nothing the host rejected may be logged, so each selection used a live identifier.
  EXPECT_TRUE(host.logged("rejected").empty()) << host.logged("rejected").front();
}

TEST_F(AnchorOperations, DeletingAnAnchorOnTheObjectsOwnItemLeavesTheItem) {
  const std::vector<LWItemID> before = anchorsAt({0.0, 1.0});
  // The spline's own item is appended as a third anchor, at index 2.
  EXPECT_EQ(curve().addAnchor(-1, nullptr, 1.0, 0, splineItem), 2);
  const std::size_t mark = commandMark();
  // Deleting that anchor sends no commands, so the item is not deleted, yet the anchor leaves the
  // chain.
  curve().deleteAnchor(2);
  EXPECT_TRUE(commandsSince(mark).empty());
  EXPECT_EQ(chainItems(), before);
  // The spline item still carries exactly one instance, and it is this object.
  ASSERT_EQ(host.instancesOn(splineItem).size(), 1u);
  EXPECT_EQ(&curve(host.instancesOn(splineItem)[0]->instance), &curve());

  // An anchor whose item is gone or has no name only leaves the chain.
  curve().appendAnchor(nullptr);
  // Index 2 is the anchor with no item; index 9 is past the end and changes nothing.
  curve().deleteAnchor(2);
  curve().deleteAnchor(9);
  EXPECT_TRUE(commandsSince(mark).empty());
  EXPECT_EQ(chainItems(), before);
}

TEST_F(AnchorOperations, MovingUpAndDownExchangesNeighboursAndStopsAtTheEnds) {
  const std::vector<LWItemID> a = anchorsAt({0.0, 1.0, 2.0});
  const struct {
    const char* what;
    bool up;
    int index;
    std::vector<int> order;
  } cases[] = {
      {"up from the middle", true, 1, {1, 0, 2}},
      {"up from the last", true, 2, {0, 2, 1}},
      {"up from the first", true, 0, {0, 1, 2}},
      {"down from the first", false, 0, {1, 0, 2}},
      {"down from the middle", false, 1, {0, 2, 1}},
      {"down from the last", false, 2, {0, 1, 2}},
      {"below the chain", true, -1, {0, 1, 2}},
  };
  // Up swaps an anchor with the one before it, and down with the one after. At the ends and at -1
  // the order is unchanged, and no commands are sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t mark = commandMark();
    c.up ? curve().moveAnchorUp(c.index) : curve().moveAnchorDown(c.index);
    std::vector<LWItemID> expected;
    for (int i : c.order) expected.push_back(a[static_cast<std::size_t>(i)]);
    EXPECT_EQ(chainItems(), expected);
    EXPECT_TRUE(commandsSince(mark).empty());
    // Back to the first order, walking both directions of the links.
    c.up ? curve().moveAnchorDown(c.index - 1) : curve().moveAnchorUp(c.index + 1);
    EXPECT_EQ(chainItems(), a);
    EXPECT_EQ(curve().currentChain().tail->item, a[2]);
    EXPECT_EQ(curve().currentChain().head->prev, nullptr);
    EXPECT_EQ(curve().currentChain().tail->prev->prev->item, a[0]);
  }
}

TEST_F(AnchorOperations, SelectingRowsSelectsTheirItems) {
  const std::vector<LWItemID> a = anchorsAt({0.0, 1.0, 2.0});
  record.selectedRows = {0, 2};
  const std::size_t mark = commandMark();
  // Rows 0 and 2 select the first item and add the third; the second call, with no rows, sends
  // nothing.
  curve().selectAnchorItems();
  record.selectedRows.clear();
  curve().selectAnchorItems();
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{select(a[0]), "AddToSelection " + hexId(a[2])}));
}

TEST_F(AnchorOperations, NormalizeAimsEachAnchorAlongItsNeighboursWithTheirDistanceAsZScale) {
  const std::vector<LWItemID> a = anchorsAt({0.0, 1.0, 3.0});
  for (LWItemID item : a) host.setValue(item, simhost::CH_SX, 0.5);  // x and y scales and bank are kept
  host.setValue(a[1], simhost::CH_B, 0.25);
  record.selectedRows = {0, 1, 2};
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "OK: keyed" : "Cancel: aligned, not keyed");
    host.messages().queueAnswer(agree);
    const std::size_t mark = commandMark();
    curve().alignSelectedAnchors();
    // With anchors at x 0, 1 and 3, the end anchors take their one neighbour distance, 1 and 2.
    // The middle one takes 1.5, from its distances of 1 and 2.
    const double expectedZ[] = {1.0, 1.5, 2.0};
    for (std::size_t i = 0; i < a.size(); ++i) {
      const simhost::Vec3 scale = host.param(a[i], LWIP_SCALING, 0.0);
      EXPECT_DOUBLE_EQ(scale[2], expectedZ[i]) << i;
      EXPECT_DOUBLE_EQ(scale[0], 0.5) << i;
      // Forward along +x: heading 90 degrees, no pitch.
      const simhost::Vec3 forward = host.param(a[i], LWIP_W_FORWARD, 0.0);
      EXPECT_NEAR(forward[0], 1.0, 1e-9) << i;
      EXPECT_NEAR(forward[2], 0.0, 1e-9) << i;
    }
    // The bank of 0.25 set on the middle anchor survives the alignment.
    EXPECT_NEAR(host.param(a[1], LWIP_ROTATION, 0.0)[2], 0.25, 1e-6);
    int keys = 0;
    for (const std::string& text : commandsSince(mark)) keys += text.rfind("CreateKey", 0) == 0 ? 1 : 0;
    // Each of the three anchors is keyed only when the question is answered OK.
    EXPECT_EQ(keys, agree ? 3 : 0);
    // The spline item is reselected last, whichever answer is given.
    EXPECT_EQ(commandsSince(mark).back(), select(splineItem));
  }
  EXPECT_EQ(host.logged("question").size(), 2u);
}

TEST_F(AnchorOperations, NormalizeOnlyTouchesSelectedRowsAndLeavesAOneAnchorChain) {
  const std::vector<LWItemID> a = anchorsAt({0.0, 1.0, 3.0});
  record.selectedRows = {2};
  host.messages().queueAnswer(false);
  const std::size_t mark = commandMark();
  curve().alignSelectedAnchors();
  // Only row 2 is touched. It faces along +x with heading 90 and takes z scale 2, its distance to
  // the middle anchor.
  EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{select(a[2]), "Rotation 90.000000 -0.000000 0.000000",
                                                           select(a[2]), "Scale 1.000000 1.000000 2.000000",
                                                           select(splineItem)}));
  TearDown();
  SetUp();
  anchorsAt({4.0});
  record.selectedRows = {0};
  const std::size_t single = commandMark();
  curve().alignSelectedAnchors();
  // A one-anchor chain has no neighbour to aim at, so only the reselect of the spline item is
  // sent.
  EXPECT_EQ(commandsSince(single), std::vector<std::string>{select(splineItem)});
}

TEST_F(AnchorOperations, RestPositionPutsSelectedAnchorsBackWhereTheRestChainHasThem) {
  const std::vector<LWItemID> a = anchorsAt({0.0, 1.0, 3.0});
  // Records the anchors' current layout as the rest chain before commands move and scale them.
  curve().setRestPosition(0.0);
  for (LWItemID item : a) {
    host.select({item});
    ASSERT_EQ(host.runCommand("Position 7 8 9"), 1);
    ASSERT_EQ(host.runCommand("Scale 2 3 4"), 1);
  }
  host.select({splineItem});
  record.selectedRows = {0, 2};
  // OK is queued as the answer to the host's message question.
  host.messages().queueAnswer(true);
  curve().resetSelectedToRest();
  const struct {
    std::size_t index;
    simhost::Vec3 position;
  } expected[] = {{0, {0.0, 0.0, 0.0}}, {1, {7.0, 8.0, 9.0}}, {2, {3.0, 0.0, 0.0}}};
  // Rows 0 and 2 return to their rest x of 0 and 3. Row 1 is not selected and keeps the position 7
  // 8 9 set by command.
  for (const auto& e : expected) {
    const simhost::Vec3 p = host.param(a[e.index], LWIP_POSITION, 0.0);
    EXPECT_NEAR(p[0], e.position[0], 1e-9) << e.index;
    EXPECT_NEAR(p[1], e.position[1], 1e-9) << e.index;
    EXPECT_NEAR(p[2], e.position[2], 1e-9) << e.index;
  }
  // Back to the rest scales: x, y from the rest anchor, z its tangent length.
  const simhost::Vec3 scale = host.param(a[0], LWIP_SCALING, 0.0);
  EXPECT_NEAR(scale[0], 1.0, 1e-9);
  EXPECT_NEAR(scale[1], 1.0, 1e-9);
  EXPECT_NEAR(scale[2], length(curve().restChain().head->tanN), 1e-6);
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{splineItem});
}

}  // namespace
