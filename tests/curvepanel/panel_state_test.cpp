// The panel across a save and a load (open state, position, page, bar
// total) and what both pages and the Add dialog show.

#include <algorithm>

#include "panel_scene.h"

namespace {

using namespace curvepanel;

// Tests the panel's saved state and appearance; panelBlock cuts the saved "Panel" block out of the
// lines an instance writes.
class PanelState : public PanelScene {
 protected:
  // The lines of the "Panel" block, or none.
  static std::vector<std::string> panelBlock(const std::vector<std::string>& lines) {
    auto open = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Panel :") != std::string::npos && l.find('{') != std::string::npos;
    });
    if (open == lines.end()) return {};
    // The search for '}' starts at the opening line itself, so a block written on one line ends
    // there; with no closing line the block runs to the end.
    auto close = std::find_if(open, lines.end(), [](const std::string& l) { return l.find('}') != std::string::npos; });
    // close + 1 keeps the closing line inside the block.
    return {open, close == lines.end() ? close : close + 1};
  }
};

// The window is moved to (300, 200), the second page is shown, and a mesh of 9 points is linked,
// so the bar total after the load is expected to be 9.
TEST_F(PanelState, PositionPageAndBarTotalSurviveASaveAndALoad) {
  anchorsAlongX(2);
  linkMesh(9);
  openPanel();
  input().moveWindow(300, 200);
  clickTab(1).run();
  const std::vector<std::string> saved = host.saveInstance(instance);
  const std::vector<std::string> block = panelBlock(saved);
  ASSERT_FALSE(block.empty());

  // A second spline object reads the lines, as when the scene is loaded again.
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  const LWInstance reloaded = applySpline(other);
  ASSERT_NE(reloaded, nullptr);
  // An empty string from loadInstance means the lines were read without an error.
  EXPECT_EQ(host.loadInstance(reloaded, saved), "");
  SplinePanel& again = panel(reloaded);
  simhost::Panel& window = *host.panels().find(again.wrapper().hostPanel());
  EXPECT_TRUE(window.isOpen());
  EXPECT_EQ(window.position().x, 300);
  EXPECT_EQ(window.position().y, 200);
  EXPECT_EQ(again.page(), 1);
  EXPECT_EQ(again.progressBar()->maximum(), 9);
  int x = 0, y = 0;
  EXPECT_TRUE(curve(reloaded).panelState(x, y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);

  // Closed, the panel leaves no block behind.
  ASSERT_EQ(host.panels().topmost(), &window);
  // After closing, the next save is expected to write no Panel block at all.
  input().closeWindow().run();
  EXPECT_FALSE(window.isOpen());
  EXPECT_TRUE(panelBlock(host.saveInstance(reloaded)).empty());
  expectNoFaults();
}

TEST_F(PanelState, ReopensWhereTheUserLeftItWithATitleNamingTheItem) {
  openPanel();
  EXPECT_EQ(shown().title(), "Bendrail - Spline");
  // The same instance is reopened, so the position comes from the closed window and not from a
  // load.
  input().moveWindow(120, 90).closeWindow().run();
  EXPECT_FALSE(shown().isOpen());
  openPanel();
  EXPECT_EQ(shown().position().x, 120);
  EXPECT_EQ(shown().position().y, 90);
}

TEST_F(PanelState, TitleSaysNoneForAnItemWithAnEmptyName) {
  // An item with an empty name gets "(none)" in the title instead of a bare "Bendrail - ".
  const LWInstance unnamed = applySpline(host.addItem(LWI_OBJECT, ""));
  ASSERT_NE(unnamed, nullptr);
  ASSERT_TRUE(host.openOptions(unnamed));
  EXPECT_EQ(host.panels().topmost()->title(), "Bendrail - (none)");
  expectNoFaults();
}

TEST_F(PanelState, Pictures) {
  anchorsAt({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  linkMesh(4);
  openPanel();
  clickRow(1).run();
  EXPECT_PICTURE("curvepanel_anchor_page", shown().pixels());
  clickTab(1).run();
  EXPECT_PICTURE("curvepanel_transform_page", shown().pixels());
  clickTab(0).run();
  bool looked = false;
  // The checks run in a step while the Add dialog is still in front; Cancel comes only after them,
  // and looked proves that the step ran.
  input().clickControl("Add").then([&] {
    looked = true;
    EXPECT_EQ(host.panels().topmost()->title(), "Bendrail - アンカーポイント追加");
    EXPECT_PICTURE("curvepanel_add_dialog", host.panels().topmost()->pixels());
  });
  answerDialog(false);
  input().run();
  EXPECT_TRUE(looked);
  expectNoFaults();
}

}  // namespace
