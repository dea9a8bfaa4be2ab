// The deformer panel's Add: a new spline object under the deformed mesh, an
// existing one attached, and what happens when the host makes nothing.

#include <gtest/gtest.h>

#include <algorithm>

#include "deformer_panel_scene.h"
#include "lwsdk/lw_item_info.h"
#include "simhost/messages_service.h"

namespace {

using namespace deformerpanel;

class AddSpline : public DeformerPanelScene {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
  }

  // The items directly below item, in child order.
  std::vector<LWItemID> children(LWItemID item) {
    std::vector<LWItemID> out;
    for (LWItemID c = itemInfo->firstChild(item); c != nullptr; c = itemInfo->nextChild(item, c)) out.push_back(c);
    return out;
  }
};

TEST_F(AddSpline, WithTheDialogValuesMakesANullUnderTheMeshWithTwoAnchorsOneApartAndLinksIt) {
  openPanel();
  EXPECT_TRUE(rows().empty());
  for (const char* button : {"Delete", "Clone", "Property"}) EXPECT_TRUE(ghosted(button)) << button;
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  host.select({other});
  const std::size_t before = host.commandsRun().size();

  addWithDialogValues(true);

  const LWItemID spline = host.findItem("Spline");
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(itemInfo->parent(spline), box);
  CurveObject* object = splineOn(spline);
  ASSERT_NE(object, nullptr) << "the spline object server is applied to the new null";
  const std::vector<LWItemID> anchors = children(spline);
  ASSERT_EQ(anchors.size(), 2u);
  ASSERT_EQ(object->currentChain().count, 2);
  EXPECT_EQ(object->currentChain().head->item, anchors[0]);
  EXPECT_EQ(object->currentChain().tail->item, anchors[1]);
  const simhost::Vec3 first = host.param(anchors[0], LWIP_W_POSITION, 0.0);
  const simhost::Vec3 second = host.param(anchors[1], LWIP_W_POSITION, 0.0);
  EXPECT_DOUBLE_EQ(second[2] - first[2], 1.0);
  EXPECT_DOUBLE_EQ(second[0] - first[0], 0.0);

  ASSERT_EQ(deformer->linkCount(), 1);
  EXPECT_EQ(deformer->linkAt(0)->item(), spline);
  EXPECT_EQ(deformer->linkAt(0)->spline(), object);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Spline"}}));
  const simhost::Panel* splinePanel = host.panels().find("Bendrail - Spline");
  ASSERT_NE(splinePanel, nullptr);
  EXPECT_TRUE(splinePanel->isOpen()) << "Add opens the new spline object's panel";
  // Add answers the new row's index (0), and the panel chooses that row.
  EXPECT_EQ(list().currentRow(), 0);
  for (const char* button : {"Delete", "Clone", "Property"}) EXPECT_FALSE(ghosted(button)) << button;

  const std::vector<std::string> sent = commandsSince(before);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "AddNull Spline");
  const std::vector<std::string> parenting{"SelectItem " + hex(spline), "ParentItem " + hex(box),
                                           "SelectItem " + hex(spline),
                                           "ApplyServer CustomObjHandler Tavik_Bendrail"};
  EXPECT_NE(std::search(sent.begin(), sent.end(), parenting.begin(), parenting.end()), sent.end());
  // The user's selection comes back, then the chosen row selects its spline object.
  const std::vector<std::string> ending{"SelectItem " + hex(other), "SelectItem " + hex(spline)};
  EXPECT_TRUE(std::equal(ending.begin(), ending.end(), sent.end() - 2));
  EXPECT_FALSE(host.updates().notices().empty());
  EXPECT_TRUE(host.logged("error").empty());
  EXPECT_TRUE(host.logged("rejected").empty()) << host.logged("rejected").front();
}

TEST_F(AddSpline, AttachingAnItemWithASplineObjectLinksItWithoutApplyingTheServerAgain) {
  const LWItemID rail = addSplineItem("Rail");
  CurveObject* existing = splineOn(rail);
  openPanel();
  const std::size_t before = host.commandsRun().size();

  // The picker's field is the framed box on the dialog's last row.
  input().clickControl("Add").then([&] {
    simhost::Panel& dialog = *host.panels().topmost();
    const int laidHeight = dialog.height() - 35;
    const int y = laidHeight - 16;
    int x = 0;
    while (x < dialog.width() && dialog.pixels().at(x, y) != simhost::Rgb{80, 80, 80}) ++x;
    ASSERT_LT(x, dialog.width()) << "no item picker field on the dialog's last row";
    // The menu opens at the press and takes the answer that follows it.
    input().moveTo(x + 20, y).press().chooseMenuEntry("Rail").release().key(LWKEY_ENTER);
  });
  input().run();

  ASSERT_EQ(deformer->linkCount(), 1);
  EXPECT_EQ(deformer->linkAt(0)->item(), rail);
  EXPECT_EQ(deformer->linkAt(0)->spline(), existing);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Rail"}}));
  const std::vector<std::string> sent = commandsSince(before);
  EXPECT_EQ(count(sent, "AddNull Spline"), 0);
  EXPECT_EQ(count(sent, "ApplyServer CustomObjHandler Tavik_Bendrail"), 0);
  EXPECT_EQ(host.instancesOn(rail, LWCUSTOMOBJ_HCLASS).size(), 1u);
  EXPECT_EQ(itemInfo->parent(rail), nullptr) << "an attached item keeps its place";
  EXPECT_TRUE(host.logged("error").empty());
  EXPECT_TRUE(host.logged("script").empty()) << host.logged("script").front();
}

TEST_F(AddSpline, CancelledChangesNothing) {
  openPanel();
  const std::size_t before = host.commandsRun().size();
  input().clickControl("Add").key(LWKEY_ESC);
  input().run();
  EXPECT_EQ(deformer->linkCount(), 0);
  EXPECT_TRUE(commandsSince(before).empty());
  EXPECT_EQ(host.findItem("Spline"), nullptr);
}

// A host whose commands do nothing adds no null. The last object of the scene
// is then an item that already carries a spline object: Add must not take it
// for the new null and link it.
class AddSplineWithoutCommands : public SceneWithoutCommands {};

TEST_F(AddSplineWithoutCommands, DoesNotAdoptTheLastObjectButReportsTheFailure) {
  ASSERT_TRUE(host.openOptions(instance));

  host.panels().input().clickControl("Add").key(LWKEY_ENTER);
  host.panels().input().run();

  EXPECT_EQ(asDeformer(instance)->linkCount(), 0);
  ASSERT_EQ(host.logged("error").size(), 1u);
  EXPECT_EQ(host.logged("error").front(), "スプラインの作成に失敗しました.");
  EXPECT_EQ(host.item(rail)->parent, nullptr);
}

}  // namespace
