// The deformer instance as the host sees it: description, items it depends on,
// renumbered and deleted items, flags, copies, and the binding cache discipline.

#include "deformer_scene.h"
#include "simhost/instance_update_service.h"

namespace deformer_test {
namespace {

class Instance : public DeformerScene {};

// Copies a host-style item list up to its null terminator; a null list gives an empty vector, so a
// comparison sees only the items before the first null.
std::vector<LWItemID> itemList(const LWItemID* items) {
  std::vector<LWItemID> out;
  for (; items != nullptr && *items != nullptr; ++items) out.push_back(*items);
  return out;
}

TEST_F(Instance, DescribesItselfAndAsksForWorldCoordinatesOnly) {
  SplineDeformer* deformer = nullptr;
  addTube("Tube", tube(2, 3, 0, 1, 1), &deformer);
  EXPECT_STREQ(deformer->descln(), "Flexwarp");
  EXPECT_EQ(deformer->flags(), LWDMF_WORLD);
  // The host takes one flag; before bones would mean object coordinates.
  deformer->setBeforeBone(1);
  EXPECT_EQ(deformer->flags(), LWDMF_WORLD);
}

TEST_F(Instance, UseItemsListsEveryResolvedLinkWithItsAnchorsAndNoZeroInside) {
  SplineDeformer* deformer = nullptr;
  addTube("Tube", tube(2, 3, 0, 1, 1), &deformer);
  // With no links the list still exists and holds only its terminating null.
  const LWItemID* none = deformer->useItems();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[0], nullptr);

  SplineInScene three = addSpline("Three", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
  SplineInScene two = addSpline("Two", {{0, 0, 0}, {0, 0, 1}});
  deformer->addLink(three.item);
  deformer->addLink(host.addItem(LWI_OBJECT, "Plain"));  // no spline object: contributes nothing
  deformer->addLink(two.item);
  // The expected order follows the links as added: each spline's own item, then its anchors in
  // chain order.
  EXPECT_EQ(itemList(deformer->useItems()),
            (std::vector<LWItemID>{three.item, three.anchors[0], three.anchors[1], three.anchors[2], two.item,
                                   two.anchors[0], two.anchors[1]}));
  // An anchor whose item went is left out instead of ending the list early.
  two.object->currentChain().head->item = nullptr;
  EXPECT_EQ(itemList(deformer->useItems()),
            (std::vector<LWItemID>{three.item, three.anchors[0], three.anchors[1], three.anchors[2], two.item,
                                   two.anchors[1]}));
}

TEST_F(Instance, ChangeIdFollowsRenumberedItemsAndDropsLinksOfDeletedOnes) {
  SplineDeformer* deformer = nullptr;
  LWInstance instance = nullptr;
  const LWItemID object = addTube("Tube", tube(2, 3, 0, 1, 1), &deformer, &instance);
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  const LWItemID c = host.addItem(LWI_OBJECT, "C");
  deformer->addLink(a);
  deformer->addLink(b);
  deformer->addLink(c);
  host.runFramePass();
  const std::size_t before = host.updates().notices().size();

  const LWItemID unrelated = itemIdFromValue(0x10000099);
  const LWItemID pairsNone[] = {unrelated, itemIdFromValue(0x10000098), nullptr, nullptr};
  // Each array holds old, new pairs ended by a null pair; none of these names an item the deformer
  // uses, so no update notice is sent and no relist is pending.
  deformer->changeID(pairsNone);
  EXPECT_EQ(host.updates().notices().size(), before);
  EXPECT_FALSE(deformer->relistPending());

  const LWItemID renamed = itemIdFromValue(0x10000077);
  // b maps to null, so its link is dropped; c becomes renamed; a maps to itself and keeps its
  // place, leaving two links in the order a, renamed.
  const LWItemID pairs[] = {b, nullptr, c, renamed, a, a, nullptr, nullptr};
  deformer->changeID(pairs);
  ASSERT_EQ(deformer->linkCount(), 2);
  EXPECT_EQ(deformer->linkAt(0)->item(), a);
  EXPECT_EQ(deformer->linkAt(1)->item(), renamed);
  EXPECT_TRUE(deformer->relistPending());
  // One notice for the whole call, although two links changed.
  EXPECT_EQ(host.updates().notices().size(), before + 1);

  // The object's own renumbering counts as a change too.
  const LWItemID movedObject = itemIdFromValue(0x10000055);
  const LWItemID objectPairs[] = {object, movedObject, nullptr, nullptr};
  deformer->changeID(objectPairs);
  // Renumbering the object itself updates the deformer's own item and sends a further notice even
  // though no link changed.
  EXPECT_EQ(deformer->item(), movedObject);
  EXPECT_EQ(host.updates().notices().size(), before + 2);
}

TEST_F(Instance, ACopyStartsFromTheDefaults) {
  SplineDeformer* deformer = nullptr;
  LWInstance instance = nullptr;
  const LWItemID object = addTube("Tube", tube(2, 3, 0, 1, 1), &deformer, &instance);
  SplineInScene spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 1}});
  deformer->addLink(spline.item);
  deformer->setActive(0);
  deformer->setBeforeBone(1);
  // Cloning the mesh item applies a fresh deformer instance to the copy; its links, active flag
  // and before-bone setting are those of a new instance, not those set on the original above.
  simhost::Item* copy = host.cloneItem(*host.item(object));
  ASSERT_NE(copy, nullptr);
  const auto copies = host.instancesOn(host.id(*copy), LWDISPLACEMENT_HCLASS);
  ASSERT_EQ(copies.size(), 1u);
  SplineDeformer* copied = asDeformer(copies[0]->instance);
  EXPECT_EQ(copied->linkCount(), 0);
  EXPECT_EQ(copied->active(), 1);
  EXPECT_EQ(copied->beforeBone(), 0);
}

// A tube of 100 points (10 rings of 10) with one three-anchor spline linked along z, its rest
// position set at frame 0; binds() counts the bindings made from then on.
class Binding : public DeformerScene {
 protected:
  void SetUp() override {
    DeformerScene::SetUp();
    points = tube(10, 10, 0.5, 7.5, 0.5);
    object = addTube("Tube", points, &deformer);
    spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}});
    deformer->addLink(spline.item);
    host.goToFrame(0);
    deformer->setRestPosition(0, 0.0);
    before = link().bindCount();
  }
  const SplineLink& link() const { return *deformer->linkAt(0); }
  // Binds since the rest position was set (before it, every evaluation tried in vain).
  std::size_t binds() const { return link().bindCount() - before; }

  // The tube as first set on the mesh; tests edit copies of it and can set it back.
  Points points;
  LWItemID object = nullptr;
  SplineDeformer* deformer = nullptr;
  SplineInScene spline;
  std::size_t before = 0;
};

TEST_F(Binding, PointsAreBoundOnceAndKeptWhileTheMeshStaysTheSame) {
  host.goToFrame(1);
  EXPECT_EQ(link().pointCount(), 100u);
  // Going to frame 1 binds each of the 100 points once; later frames with the same mesh add none,
  // and nextPoint ends at the point count after each pass.
  EXPECT_EQ(binds(), 100u);
  host.goToFrame(2);
  host.goToFrame(3);
  EXPECT_EQ(binds(), 100u);
  EXPECT_EQ(link().nextPoint(), 100u);
}

TEST_F(Binding, ChangingThePointCountRebindsEveryPoint) {
  host.goToFrame(1);
  Points more = tube(12, 10, 0.5, 7.5, 0.5);
  host.setMesh(object, more);
  host.goToFrame(2);
  EXPECT_EQ(link().pointCount(), 120u);
  // 100 bindings from frame 1 plus 120 after the mesh grows give 220; going back to 100 points
  // adds another 100, giving 320.
  EXPECT_EQ(binds(), 220u);
  for (const PointBinding& b : link().deformLink().pointCache) EXPECT_NE(b.flags & kBindingBound, 0);
  host.setMesh(object, points);
  host.goToFrame(3);
  EXPECT_EQ(link().pointCount(), 100u);
  EXPECT_EQ(binds(), 320u);
}

TEST_F(Binding, MovingOnePointRebindsOnlyThatPoint) {
  host.goToFrame(1);
  Points edited = points;
  // Only point 37 moves, so the count rises by one and its cached rest position takes the edited
  // x.
  edited[37][0] += 0.25f;
  host.setMesh(object, edited);
  host.goToFrame(2);
  EXPECT_EQ(binds(), 101u);
  EXPECT_EQ(link().deformLink().pointCache[37].restPosition.x, static_cast<double>(edited[37][0]));
}

TEST_F(Binding, SetRestPositionThroughTheLinkRebindsItsPoints) {
  host.goToFrame(1);
  // Setting the rest position at the current time returns true and clears every point's flags, so
  // the next frame binds all 100 again: 100 + 100 = 200.
  EXPECT_TRUE(deformer->setRestPosition(0, host.time()));
  for (const PointBinding& b : link().deformLink().pointCache) EXPECT_EQ(b.flags, 0);
  host.goToFrame(2);
  EXPECT_EQ(binds(), 200u);
  EXPECT_FALSE(deformer->setRestPosition(1, host.time()));  // no link there
}

TEST_F(Binding, WithoutMeshInformationNothingIsResolvedOrRefreshed) {
  host.goToFrame(1);
  // A deformer made while the host offers no object information never sees a mesh.
  host.withhold(LWOBJECTINFO_GLOBAL);
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  host.setMesh(other, points);
  LWInstance blind = host.applyServer(other, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
  host.restore(LWOBJECTINFO_GLOBAL);
  SplineDeformer* d = asDeformer(blind);
  d->addLink(spline.item);
  EXPECT_EQ(d->linkAt(0)->spline(), spline.object);  // added links resolve at once
  host.goToFrame(2);
  EXPECT_EQ(d->linkAt(0)->pointCount(), 0u);  // no mesh: the cache stays as it was
  const std::vector<Vector3> got = deformedPoints(other);
  // The deformed points keep their z, as expected when no point has been bound.
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(got[i].z, static_cast<double>(points[i][2]));
}

}  // namespace
}  // namespace deformer_test
