// Links that follow a spline object: every one is let go when the object is
// destroyed, whichever side goes first, and "Set Rest Position" rebinds them.

#include "curve_fixture.h"
#include "deformer/spline_deformer.h"

namespace {

// Fixture that adds deformers linked to the spline item; each link registers itself with the
// spline object when it resolves.
class Links : public CurveHost {
 protected:
  // A deformer on a small mesh, linked to the spline object.
  SplineDeformer& linkedDeformer(const std::string& name) {
    const LWItemID mesh = host.addItem(LWI_OBJECT, name);
    host.setMesh(mesh, {{0, 0.5f, 0}, {0, 0.5f, 1}, {0.2f, 0, 2}});
    std::string refusal;
    LWInstance inst = host.applyServer(mesh, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName, &refusal);
    EXPECT_NE(inst, nullptr) << refusal;
    // The instance handle points at the DisplacementBase part, so it is cast there first and then
    // down; a direct cast to SplineDeformer would skip any base offset.
    SplineDeformer& deformer = *static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(inst));
    deformer.addLink(splineItem);
    return deformer;
  }
  void twoAnchors() {
    curve().appendAnchor(placedNull("A", 0, 0, 0));
    curve().appendAnchor(placedNull("B", 0, 0, 2));
  }
  // Reverses that cast to give the handle that removeServer takes.
  static LWInstance instanceOf(SplineDeformer& deformer) { return static_cast<LWInstance>(static_cast<DisplacementBase*>(&deformer)); }
};

}  // namespace

TEST_F(Links, DestroyingTheSplineObjectDetachesEveryLink) {
  SplineDeformer& first = linkedDeformer("Mesh 1");
  SplineDeformer& second = linkedDeformer("Mesh 2");
  SplineLink& a = *first.linkAt(0);
  SplineLink& b = *second.linkAt(0);
  ASSERT_EQ(a.spline(), &curve());
  ASSERT_EQ(b.spline(), &curve());
  EXPECT_EQ(curve().linkReferences().size(), 2u);
  EXPECT_EQ(curve().link(), &b);  // the link that resolved it last

  // Destroying the spline object clears both the spline and the item on every registered link.
  host.removeServer(instance);
  EXPECT_EQ(a.spline(), nullptr);
  EXPECT_EQ(b.spline(), nullptr);
  EXPECT_EQ(a.item(), nullptr);
  EXPECT_EQ(b.item(), nullptr);
  host.runFramePass();  // the deformers go on without their spline
}

TEST_F(Links, DestroyingADeformerFirstUnregistersItsLink) {
  SplineDeformer& first = linkedDeformer("Mesh 1");
  SplineDeformer& second = linkedDeformer("Mesh 2");
  SplineLink* kept = first.linkAt(0);
  // Removing the second deformer must unregister its link and clear the back reference that
  // pointed at it.
  host.removeServer(instanceOf(second));
  EXPECT_EQ(curve().linkReferences(), std::vector<LinkObserver*>{kept});
  EXPECT_EQ(curve().link(), nullptr);  // the back reference was the destroyed link
  host.removeServer(instance);  // must not reach the destroyed link
  EXPECT_EQ(kept->spline(), nullptr);
}

TEST_F(Links, RegistrationIsIdempotentAndRemovingAStrangerDoesNothing) {
  SplineDeformer& deformer = linkedDeformer("Mesh");
  SplineLink* link = deformer.linkAt(0);
  // A repeated registration and a null one both leave the list as it was.
  curve().addLinkReference(link);
  curve().addLinkReference(nullptr);
  EXPECT_EQ(curve().linkReferences(), std::vector<LinkObserver*>{link});
  int stranger = 0;
  curve().removeLinkReference(reinterpret_cast<LinkObserver*>(&stranger));
  EXPECT_EQ(curve().linkReferences(), std::vector<LinkObserver*>{link});
  // Removing the deformer's link also unregisters it from the spline object.
  deformer.removeLink(0);
  EXPECT_TRUE(curve().linkReferences().empty());
}

TEST_F(Links, SetRestPositionFreezesTheCurrentChainAndRebindsTheLink) {
  twoAnchors();
  SplineDeformer& deformer = linkedDeformer("Mesh");
  host.runFramePass();
  // The first call freezes the current chain as the rest chain; the next pass binds all three
  // points, giving non-zero flags.
  curve().setRestPosition(0.0);
  host.runFramePass();
  const SplineLink& link = *deformer.linkAt(0);
  ASSERT_EQ(link.pointCount(), 3u);
  int bound = 0;
  for (const PointBinding& b : link.deformLink().pointCache) bound += b.flags != 0 ? 1 : 0;
  EXPECT_EQ(bound, 3);

  ASSERT_EQ(host.runCommand("SelectItem " + hexId(curve().currentChain().tail->item)), 1);
  ASSERT_EQ(host.runCommand("Position 0 1 3"), 1);
  host.runFramePass();
  // Calling again after moving B rebuilds the rest chain from the current one and clears every
  // binding, so the next pass has to bind again.
  curve().setRestPosition(0.0);
  for (const PointBinding& b : link.deformLink().pointCache) EXPECT_EQ(b.flags, 0);
  const AnchorList& rest = curve().restChain();
  ASSERT_EQ(rest.count, 2);
  // B was moved to (0,1,3), so the rest tail takes that position.
  EXPECT_EQ(rest.tail->pos, (Vector3{0, 1, 3}));
  EXPECT_NE(rest.head, curve().currentChain().head);  // a copy, not shared anchors
  EXPECT_EQ(rest.head->segment.sampleCount, curve().transformQuality());
  // The straight distance from (0,0,0) to (0,1,3) is about 3.16, so a length above 3 shows the
  // rest chain was measured on the moved curve.
  EXPECT_GT(rest.totalLength, 3.0);
}

TEST_F(Links, SetRestPositionRebindsEveryFollowingLinkNotOnlyTheRecordedOne) {
  twoAnchors();
  SplineDeformer& first = linkedDeformer("Mesh");
  SplineDeformer& second = linkedDeformer("Other");
  host.runFramePass();
  curve().setRestPosition(0.0);
  host.runFramePass();
  ASSERT_EQ(curve().link(), second.linkAt(0));  // the most recent resolver is recorded
  for (const SplineDeformer* deformer : {&first, &second}) {
    for (const PointBinding& b : deformer->linkAt(0)->deformLink().pointCache) ASSERT_NE(b.flags, 0);
  }

  // Both links lose their bindings, although only the second one is recorded by link().
  curve().setRestPosition(0.0);
  for (const SplineDeformer* deformer : {&first, &second}) {
    for (const PointBinding& b : deformer->linkAt(0)->deformLink().pointCache) EXPECT_EQ(b.flags, 0);
  }
}
