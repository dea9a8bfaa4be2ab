// The deformer panel's Delete: it asks first, unlinks the chosen spline
// object and deletes its item, and chooses the row that takes its place.

#include <gtest/gtest.h>

#include "deformer_panel_scene.h"

namespace {

using namespace deformerpanel;

class DeleteSpline : public DeformerPanelScene {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
  }
  // Splines A, B, C linked through the panel's Add with the attach field
  // left empty; each new null is named as the dialog's name field says.
  void addThree() {
    for (const char* name : {"A", "B", "C"}) {
      input().clickControl("Add").enter("Name", name).key(LWKEY_ENTER).closeWindow();
      input().run();
    }
    ASSERT_EQ(rows(), (std::vector<Row>{{1, "A"}, {1, "B"}, {1, "C"}}));
  }
  void clickDelete(bool confirm) {
    host.messages().queueAnswer(confirm);
    input().clickControl("Delete");
    input().run();
  }
};

TEST_F(DeleteSpline, DeclinedKeepsEverythingConfirmedRemovesTheRowAndTheItem) {
  openPanel();
  addThree();
  const LWItemID b = host.findItem("B");
  clickRow(1);
  ASSERT_EQ(list().currentRow(), 1);
  std::size_t before = host.commandsRun().size();

  clickDelete(false);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "A"}, {1, "B"}, {1, "C"}}));
  EXPECT_NE(host.findItem("B"), nullptr);
  EXPECT_EQ(count(commandsSince(before), "ClearSelected"), 0);
  ASSERT_EQ(host.logged("question").size(), 1u);
  EXPECT_NE(host.logged("question").front().find("Flexwarp - 確認"), std::string::npos) << host.logged("question").front();
  EXPECT_NE(host.logged("question").front().find("選択したスプラインを削除します."), std::string::npos);

  before = host.commandsRun().size();
  clickDelete(true);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "A"}, {1, "C"}}));
  EXPECT_EQ(host.findItem("B"), nullptr);
  const std::vector<std::string> sent = commandsSince(before);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], "SelectItem " + hex(b));
  EXPECT_EQ(sent[1], "ClearSelected");
  EXPECT_EQ(list().currentRow(), 1) << "the row that took the deleted one's place is chosen";
}

TEST_F(DeleteSpline, TheLastOfThreeRowsChoosesTheNewLastRowAndTheLastOfAllGhostsTheButtons) {
  openPanel();
  addThree();
  clickRow(2);
  clickDelete(true);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "A"}, {1, "B"}}));
  EXPECT_EQ(list().currentRow(), 1);
  EXPECT_FALSE(ghosted("Delete"));

  clickDelete(true);
  clickDelete(true);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(list().currentRow(), -1);
  for (const char* button : {"Delete", "Clone", "Property"}) EXPECT_TRUE(ghosted(button)) << button;
}

// A host that turns the selection away must not have "ClearSelected" sent
// after it: that would delete whatever the user had selected before.
TEST_F(DeleteSpline, WithTheSelectionRefusedDeletesNoOtherItem) {
  openPanel();
  addThree();
  const LWItemID b = host.findItem("B");
  ASSERT_EQ(host.runCommand("AddNull Other"), 1);  // now the selected item
  const LWItemID other = host.findItem("Other");
  clickRow(1);
  host.setCommandRefusal([](const std::string& text) { return text.rfind("SelectItem", 0) == 0; });
  const std::size_t before = host.commandsRun().size();

  clickDelete(true);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "A"}, {1, "C"}})) << "the spline is unlinked all the same";
  EXPECT_EQ(host.findItem("B"), b) << "the host kept the item it would not select";
  EXPECT_EQ(host.findItem("Other"), other);
  EXPECT_EQ(count(commandsSince(before), "ClearSelected"), 0);
}

// A spline object applied to the deformed mesh itself can be linked; deleting
// its link must not delete the mesh, which would take the deformer and its
// panel with it in the middle of the click.
TEST_F(DeleteSpline, NeverDeletesTheDeformersOwnObject) {
  ASSERT_NE(host.applyServer(box, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName), nullptr);
  host.loadInstance(instance, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdSigned(box)),
                               "  itemID_Subname : Box", "}", "End All"});
  host.runFramePass();
  openPanel();
  ASSERT_EQ(rows(), (std::vector<Row>{{1, "Box"}}));
  clickRow(0);
  const std::size_t before = host.commandsRun().size();

  clickDelete(true);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(count(commandsSince(before), "ClearSelected"), 0);
  EXPECT_EQ(host.findItem("Box"), box);
  EXPECT_EQ(host.instancesOn(box, LWDISPLACEMENT_HCLASS).size(), 1u);
}

}  // namespace
