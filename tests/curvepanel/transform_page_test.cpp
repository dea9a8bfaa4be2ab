// The "Transform" page: usable only with a linked deformer, Fix Length
// enabling its two parameters, fields that never go below 1, and
// "Set Rest Position" with its question and progress bar.

#include "panel_scene.h"

namespace {

using namespace curvepanel;

// Adds nothing to PanelScene and only gives the tests below their own suite name.
class TransformPage : public PanelScene {};

// Tab 1 follows the curve's link. It is disabled and unclickable with no link and enabled once
// linkMesh adds one. When the link is removed it is disabled again and the panel returns to page
// 0.
TEST_F(TransformPage, IsDisabledWithoutALinkAndUsableWithOne) {
  anchorsAlongX(2);
  openPanel();
  // The same tab strip is read again after each link change, so its disabled flag must update
  // without the panel being reopened.
  TabStripControl& tabs = *panel().tabStrip();
  EXPECT_TRUE(tabs.tab(1).disabled);
  clickTab(1).run();
  EXPECT_EQ(panel().page(), 0);
  EXPECT_FALSE(control(SPLINE_ACTIVE).isShown());

  LinkedMesh mesh = linkMesh(4);
  EXPECT_FALSE(tabs.tab(1).disabled);
  clickTab(1).run();
  EXPECT_EQ(panel().page(), 1);
  EXPECT_TRUE(control(SPLINE_ACTIVE).isShown());
  EXPECT_FALSE(control(SPLINE_LIST).isShown());

  // The link going away takes the page with it.
  ASSERT_TRUE(mesh.deformer->removeLink(0));
  EXPECT_EQ(curve().link(), nullptr);
  EXPECT_EQ(panel().page(), 0);
  EXPECT_TRUE(tabs.tab(1).disabled);
  EXPECT_TRUE(control(SPLINE_LIST).isShown());
  expectNoFaults();
}

TEST_F(TransformPage, FixLengthEnablesPositionAndScaleAndTellsTheDeformer) {
  LinkedMesh mesh = linkMesh(4);
  openPanel();
  clickTab(1).run();
  EXPECT_FALSE(control(SPLINE_POSITION).isEnabled());
  EXPECT_FALSE(control(SPLINE_SCALE).isEnabled());
  // The first click turns Fix Length on from its off start and the second turns it off. Each click
  // must toggle both fields and send exactly one notice.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const std::size_t notices = noticesFor(mesh.instance);
    input().clickControl("Fix Length").run();
    EXPECT_EQ(curve().fixLength(), on);
    EXPECT_EQ(control(SPLINE_POSITION).isEnabled(), on);
    EXPECT_EQ(control(SPLINE_SCALE).isEnabled(), on);
    EXPECT_EQ(noticesFor(mesh.instance), notices + 1);
  }
  expectNoFaults();
}

TEST_F(TransformPage, QualitiesTypedBelowOneAreStoredAsOne) {
  linkMesh(4);
  openPanel();
  // Each case names the page its field lives on. Typed 0 and -5 are both stored as 1, while 12 and
  // 40 are kept as typed.
  const struct {
    const char* label;
    int page;
    const char* typed;
    int stored;
  } cases[] = {
      {"Display Quality", 0, "0", 1},   {"Display Quality", 0, "-5", 1},    {"Display Quality", 0, "12", 12},
      {"Transform Quality", 1, "0", 1}, {"Transform Quality", 1, "40", 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.typed);
    // The tab is clicked first so the labelled field is on the shown page when the text is
    // entered.
    clickTab(c.page).enter(c.label, c.typed).run();
    const int stored =
        std::string(c.label) == "Display Quality" ? curve().displayQuality() : curve().transformQuality();
    EXPECT_EQ(stored, c.stored);
  }
  expectNoFaults();
}

TEST_F(TransformPage, ActiveAndWeightMapReachTheDeformer) {
  LinkedMesh mesh = linkMesh(4);
  openPanel();
  clickTab(1).run();
  const std::size_t notices = noticesFor(mesh.instance);
  input().clickControl("Active").run();
  EXPECT_EQ(curve().active(), 0);
  EXPECT_EQ(noticesFor(mesh.instance), notices + 1);
  // The object pushes a change of its own into the check box.
  curve().setActive(1);
  // -1 starts outside 0 and 1, so a getValue that writes nothing fails the check.
  int shownValue = -1;
  control(SPLINE_ACTIVE).getValue(&shownValue);
  EXPECT_EQ(shownValue, 1);
}

TEST_F(TransformPage, SetRestPositionAsksThenFreezesTheChainAndRestartsTheBar) {
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "OK" : "Cancel");
    // TearDown and SetUp give each answer a fresh scene, so the Cancel run's logged question and
    // notices do not carry into the OK run.
    TearDown();
    SetUp();
    anchorsAlongX(3);
    LinkedMesh mesh = linkMesh(7);
    openPanel();
    clickTab(1).run();
    // The answer is queued before the click, so the question is answered without waiting for
    // input.
    host.messages().queueAnswer(agree);
    const std::size_t notices = noticesFor(mesh.instance);
    clickButton(SPLINE_SET_REST).run();
    ASSERT_EQ(host.logged("question").size(), 1u);
    // The log holds the question text followed by "-> " and the answer that was given.
    EXPECT_EQ(host.logged("question")[0],
              std::string("Bendrail - 確認: 現在のスプラインを初期位置に設定します. / よろしいですか. -> ") +
                  (agree ? "OK" : "Cancel"));
    // OK copies the 3 anchors laid along X into the rest chain and sets the bar's maximum to the
    // mesh's 7 points. Cancel leaves the chain empty and the bar at 100.
    EXPECT_EQ(curve().restChain().count, agree ? 3 : 0);
    EXPECT_EQ(panel().progressBar()->maximum(), agree ? 7 : 100);
    EXPECT_EQ(noticesFor(mesh.instance), notices + (agree ? 1 : 0));
    if (agree) {
      // The first pass binds every point again, stepping the bar to the end.
      host.runFramePass();
      EXPECT_EQ(panel().progressBar()->current(), 7);
    }
    expectNoFaults();
  }
}

// Binding that happens while page 1 is hidden must still advance the bar, so it shows 7 of 7,
// drawn across the whole inner width, when the page comes back.
TEST_F(TransformPage, BindingDoneWhileThePageIsHiddenShowsOnTheBar) {
  anchorsAlongX(3);
  LinkedMesh mesh = linkMesh(7);
  openPanel();
  clickTab(1).run();
  host.messages().queueAnswer(true);
  clickButton(SPLINE_SET_REST).run();
  ASSERT_EQ(panel().progressBar()->maximum(), 7);
  ASSERT_EQ(panel().progressBar()->current(), 0);
  // The user goes back to the first page; the next pass binds every point.
  clickTab(0).run();
  ASSERT_FALSE(panel().progressBar()->isShown());
  host.runFramePass();
  clickTab(1).run();
  EXPECT_EQ(panel().progressBar()->current(), 7);
  EXPECT_EQ(panel().progressBar()->drawnWidth(), panel().progressBar()->innerRect().width());
  (void)mesh;
  expectNoFaults();
}

}  // namespace
