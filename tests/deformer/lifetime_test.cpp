// A link never uses a destroyed spline object, and a spline object never keeps
// a destroyed link, whatever goes first. Meant to run under the sanitizer build
// too, where any dangling use is reported.

#include "deformer_scene.h"
#include "simhost/object_info_service.h"

namespace deformer_test {
namespace {

class Lifetime : public DeformerScene {
 protected:
  void SetUp() override {
    DeformerScene::SetUp();
    points = tube(5, 4, 0.0, 8.0, 0.5);
  }

  // Everything that reads the links: a frame pass, useItems, save.
  void useEverything(LWInstance deformerInstance) {
    host.runFramePass();
    SplineDeformer* d = asDeformer(deformerInstance);
    const LWItemID* items = d->useItems();
    ASSERT_NE(items, nullptr);
    host.saveInstance(deformerInstance);
    EXPECT_TRUE(host.logged("module").empty());
  }

  Points points;
};

TEST_F(Lifetime, ASplineObjectDestroyedUnderLinksOfSeveralDeformersDetachesThemAll) {
  SplineDeformer* first = nullptr;
  SplineDeformer* second = nullptr;
  LWInstance firstInstance = nullptr;
  LWInstance secondInstance = nullptr;
  addTube("One", points, &first, &firstInstance);
  addTube("Two", points, &second, &secondInstance);
  SplineInScene shared = addSpline("Shared", {{0, 0, 0}, {0, 0, 8}});
  SplineInScene other = addSpline("Other", {{0, 0, 0}, {0, 0, 8}});
  first->addLink(shared.item);
  first->addLink(other.item);
  first->addLink(shared.item);
  second->addLink(shared.item);
  host.runFramePass();
  EXPECT_EQ(shared.object->link(), second->linkAt(0));  // the last to resolve it

  host.removeServer(shared.instance);
  for (const SplineLink* link : {first->linkAt(0), first->linkAt(2), second->linkAt(0)}) {
    EXPECT_EQ(link->spline(), nullptr);
    EXPECT_EQ(link->item(), nullptr);
  }
  EXPECT_EQ(first->linkAt(1)->spline(), other.object);
  useEverything(firstInstance);
  useEverything(secondInstance);
  const LWItemID* items = first->useItems();
  EXPECT_EQ(items[0], other.item);
  // The survivors still work, and the unresolved links stay in the lists.
  EXPECT_EQ(first->linkCount(), 3);
  EXPECT_EQ(second->linkCount(), 1);
  host.removeServer(other.instance);
  useEverything(firstInstance);
  host.unloadModule();
}

TEST_F(Lifetime, ADeformerDestroyedBeforeItsSplineObjectsLeavesNothingBehindInThem) {
  LWInstance keptInstance = nullptr;
  LWInstance doomedInstance = nullptr;
  SplineDeformer* kept = nullptr;
  SplineDeformer* doomed = nullptr;
  addTube("Kept", points, &kept, &keptInstance);
  addTube("Doomed", points, &doomed, &doomedInstance);
  SplineInScene spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 8}});
  kept->addLink(spline.item);
  doomed->addLink(spline.item);
  host.runFramePass();
  EXPECT_EQ(spline.object->link(), doomed->linkAt(0));

  host.removeServer(doomedInstance);
  EXPECT_EQ(spline.object->link(), nullptr);  // the back reference named the destroyed link
  // Set Rest Position through the surviving link must not reach the destroyed one.
  EXPECT_TRUE(kept->setRestPosition(0, 0.0));
  useEverything(keptInstance);
  host.removeServer(spline.instance);  // would detach a freed link if it were still registered
  EXPECT_EQ(kept->linkAt(0)->spline(), nullptr);
  useEverything(keptInstance);
}

TEST_F(Lifetime, RemovingALinkClearsTheBackReferenceOnlyWhenItIsThatLink) {
  SplineDeformer* deformer = nullptr;
  LWInstance instance = nullptr;
  addTube("Tube", points, &deformer, &instance);
  SplineInScene spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 8}});
  deformer->addLink(spline.item);
  SplineLink& recorded = deformer->addLink(spline.item);
  EXPECT_EQ(spline.object->link(), &recorded);
  ASSERT_TRUE(deformer->removeLink(0));
  EXPECT_EQ(spline.object->link(), &recorded);
  ASSERT_TRUE(deformer->removeLink(0));
  EXPECT_EQ(spline.object->link(), nullptr);
  EXPECT_FALSE(deformer->removeLink(0));
  host.removeServer(spline.instance);
  useEverything(instance);
}

TEST_F(Lifetime, ResolvingToAnotherObjectReleasesTheOldOne) {
  SplineDeformer* deformer = nullptr;
  LWInstance instance = nullptr;
  addTube("Tube", points, &deformer, &instance);
  SplineInScene left = addSpline("Left", {{0, 0, 0}, {0, 0, 8}});
  SplineInScene right = addSpline("Right", {{1, 0, 0}, {1, 0, 8}});
  SplineLink& link = deformer->addLink(left.item);
  host.runFramePass();
  link.setItem(right.item);
  link.resolve();
  EXPECT_EQ(link.spline(), right.object);
  EXPECT_EQ(left.object->link(), nullptr);
  host.removeServer(left.instance);  // must not touch the link any more
  EXPECT_EQ(link.spline(), right.object);
  EXPECT_EQ(link.item(), right.item);
  useEverything(instance);
}

TEST_F(Lifetime, AnItemDeletedBetweenNewTimeAndEvaluateIsNeverUsed) {
  SplineDeformer* deformer = nullptr;
  LWInstance instance = nullptr;
  const LWItemID object = addTube("Tube", points, &deformer, &instance);
  SplineInScene spline = addSpline("Spline", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}});
  deformer->addLink(spline.item);
  host.runFramePass();
  deformer->setRestPosition(0, 0.0);
  host.runFramePass();

  // The host's newTime, then the spline's item goes, then the points are evaluated.
  ASSERT_EQ(deformer->newTime(1, 1.0 / host.framesPerSecond()), nullptr);
  EXPECT_EQ(deformer->linkAt(0)->spline(), spline.object);
  host.deleteItems({host.item(spline.item)});
  EXPECT_EQ(deformer->linkAt(0)->spline(), nullptr);
  const auto* objectInfo = static_cast<const LWObjectInfo*>(host.lookup(LWOBJECTINFO_GLOBAL));
  const LWItemID tubeNow = host.findItem("Tube");
  ASSERT_NE(tubeNow, nullptr);
  LWMeshInfo* mesh = objectInfo->meshInfo(tubeNow, 0);
  ASSERT_NE(mesh, nullptr);
  for (LWPntID point : simhost::scannedPoints(mesh)) {
    LWDisplacementAccess access{};
    LWFVector q;
    mesh->pntBasePos(mesh, point, q);
    for (int k = 0; k < 3; ++k) {
      access.oPos[k] = q[k];
      access.source[k] = q[k];
    }
    access.point = point;
    access.info = mesh;
    deformer->evaluate(&access);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(access.source[k], static_cast<double>(q[k]));
  }
  if (mesh->destroy != nullptr) mesh->destroy(mesh);
  (void)object;
  useEverything(instance);
}

}  // namespace
}  // namespace deformer_test
