// The deformer's panel as the user sees it: its title, which buttons are
// usable, the two options, the check column of the list, and pictures of the
// panel and of the Add and Clone dialogs.

#include <gtest/gtest.h>

#include "deformer_panel_scene.h"

namespace {

using namespace deformerpanel;

// Every view test starts from the base scene plus the mesh "Box" carrying the deformer, with the
// panel not yet opened.
class DeformerPanelView : public DeformerPanelScene {
 protected:
  void SetUp() override {
    DeformerPanelScene::SetUp();
    addBox();
  }
};

// Adds nothing to the base SetUp, so each test calls addBox itself and can pick the object's name,
// here an empty one.
class DeformerPanelTitle : public DeformerPanelScene {};

TEST_F(DeformerPanelTitle, SaysNoneForAnObjectWithAnEmptyName) {
  addBox("");
  openPanel();
  ASSERT_NE(shown(), nullptr);
  // An empty object name is shown as "(none)" after the separator rather than leaving nothing
  // there.
  EXPECT_EQ(shown()->title(), "Flexwarp - (none)");
}

TEST_F(DeformerPanelView, OpensTitledWithTheObjectAndReportsWhereItStands) {
  int x = -1, y = -1;
  // panelState answers false while no panel is open; x and y are filled through the references.
  EXPECT_FALSE(deformer->panelState(x, y)) << "no panel before the first opening";
  openPanel();
  ASSERT_NE(shown(), nullptr);
  EXPECT_TRUE(shown()->isOpen());
  EXPECT_EQ(shown()->title(), "Flexwarp - Box");
  EXPECT_TRUE(deformer->panelState(x, y));
  EXPECT_EQ(x, shown()->position().x);
  EXPECT_EQ(y, shown()->position().y);

  // Moving and closing run in one scripted pass; the close keeps the last position, so panelState
  // turns false but still reports 300, 200, and the next opening uses it.
  input().moveWindow(300, 200).closeWindow();
  input().run();
  EXPECT_FALSE(deformer->panelState(x, y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  openPanel();
  EXPECT_EQ(shown()->position().x, 300) << "opens again where the user left it";
}

TEST_F(DeformerPanelView, TheOptionsWriteTheFlagsAndAskForANewEvaluation) {
  openPanel();
  // Each case pairs a checkbox label with the matching getter and the flag before and after one
  // click: Active goes from 1 to 0, Before Bone from 0 to 1.
  const struct {
    const char* label;
    int (SplineDeformer::*flag)() const;
    int before, after;
  } cases[] = {{"Active", &SplineDeformer::active, 1, 0}, {"Before Bone", &SplineDeformer::beforeBone, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ((deformer->*c.flag)(), c.before);
    // Clearing first ties the non-empty check below to this click alone.
    host.updates().clearNotices();
    input().clickControl(c.label);
    input().run();
    EXPECT_EQ((deformer->*c.flag)(), c.after);
    EXPECT_FALSE(host.updates().notices().empty());
  }
  // Opening again shows the flags as they are now.
  deformer->setActive(1);
  openPanel();
  EXPECT_EQ(shown()->control("Active")->integer(), 1);
}

TEST_F(DeformerPanelView, TheCheckColumnSwitchesTheSplineObjectNotTheDeformer) {
  openPanel();
  addWithDialogValues();
  CurveObject& spline = *splineOn(host.findItem("Spline"));
  ColumnListControl& l = list();
  const ListLayout& layout = l.layout();
  // An offset of 10 into the list body lands in the check column (clickRow uses 60 for the name
  // column); 8 down is inside the first row.
  const int checkX = l.x() + layout.body.x() + 10;
  const int rowY = l.y() + layout.body.y() + 8;

  // The long wait keeps the two clicks apart, unlike the 100 wait that makes a double click
  // further down.
  input().wait(1000).click(checkX, rowY);
  input().run();
  // The click switches the spline object's own flag; the row's check follows it while the
  // deformer's Active stays 1.
  EXPECT_EQ(spline.active(), 0);
  EXPECT_EQ(rows(), (std::vector<Row>{{0, "Spline"}}));
  EXPECT_EQ(deformer->active(), 1);

  input().wait(1000).click(checkX, rowY);
  input().run();
  EXPECT_EQ(spline.active(), 1);
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Spline"}}));
}

TEST_F(DeformerPanelView, ARowWhoseItemTheHostNoLongerNamesShowsTheStoredName) {
  const LWItemID rail = addSplineItem("Rail");
  // Loads a spline list whose one link stores the name "Old Rail" for the item now called "Rail";
  // the frame pass lets the deformer resolve the loaded ID.
  host.loadInstance(instance, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdSigned(rail)),
                               "  itemID_Subname : Old Rail", "}", "End All"});
  host.runFramePass();
  openPanel();
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Rail"}}));
  // Once the host names the item "(none)", the row falls back to the name stored with the link.
  host.item(rail)->name = "(none)";
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Old Rail"}}));
}

TEST_F(DeformerPanelView, PropertyAndADoubleClickOnTheNameOpenTheSplineObjectsPanel) {
  openPanel();
  // Passing true leaves the spline object's panel that Add opened on top.
  addWithDialogValues(true);
  const simhost::Panel* splinePanel = host.panels().find("Bendrail - Spline");
  ASSERT_NE(splinePanel, nullptr);
  ASSERT_TRUE(splinePanel->isOpen()) << "Add opens the new spline object's panel";
  ASSERT_EQ(host.panels().topmost(), splinePanel);

  // It is closed first, so Property has to open it again.
  input().closeWindow().clickControl("Property");
  input().run();
  EXPECT_TRUE(splinePanel->isOpen());

  input().closeWindow();
  input().run();
  ColumnListControl& l = list();
  const int x = l.x() + l.layout().body.x() + 60;
  const int y = l.y() + l.layout().body.y() + 8;
  // Two clicks 100 apart on the name column are one double click.
  input().wait(1000).click(x, y).wait(100).click(x, y);
  input().run();
  EXPECT_TRUE(splinePanel->isOpen());
}

TEST_F(DeformerPanelView, ARowWhoseSplineObjectIsGoneShowsNothingAndDoesNothing) {
  openPanel();
  addWithDialogValues();
  const LWItemID spline = host.findItem("Spline");
  // Only the spline object is removed, so the link stays: the row remains, unchecked and nameless.
  host.removeServer(host.instancesOn(spline, LWCUSTOMOBJ_HCLASS).front()->instance);
  EXPECT_EQ(rows(), (std::vector<Row>{{0, ""}}));
  // The count lets the check below show that Property opened no panel for the gone spline object.
  const std::size_t panels = static_cast<std::size_t>(host.panels().openCount());

  ColumnListControl& l = list();
  input().wait(1000).click(l.x() + l.layout().body.x() + 10, l.y() + l.layout().body.y() + 8);
  input().clickControl("Property");
  input().run();
  EXPECT_EQ(rows(), (std::vector<Row>{{0, ""}}));
  EXPECT_EQ(static_cast<std::size_t>(host.panels().openCount()), panels);
  // The message streams only when the check fails, so front() is read only when something was
  // logged.
  EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
}

TEST_F(DeformerPanelView, PicturesOfThePanelAndItsDialogs) {
  openPanel();
  EXPECT_PICTURE("deformer_panel_empty", shown()->picture());
  // then() runs while the Add dialog is topmost, before Enter accepts it; closeWindow closes the
  // spline object's panel that Add opens.
  input().clickControl("Add").then([&] {
    EXPECT_PICTURE("deformer_add_dialog", host.panels().topmost()->picture());
  }).key(LWKEY_ENTER).closeWindow();
  input().run();
  EXPECT_PICTURE("deformer_panel_one_spline", shown()->picture());
  input().clickControl("Clone").then([&] {
    EXPECT_PICTURE("deformer_clone_dialog", host.panels().topmost()->picture());
  }).key(LWKEY_ESC).key(LWKEY_ESC);
  input().run();
  EXPECT_TRUE(host.logged("script").empty()) << host.logged("script").front();
}

}  // namespace
