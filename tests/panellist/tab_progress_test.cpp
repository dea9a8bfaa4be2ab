// The tab strip and the progress bar on a panel of the simulated host.

#include "curveobject/bar_progress.h"
#include "list_fixture.h"

using namespace panellist;

namespace {

const TabDesc kTabs[] = {{"Anchor Point", 0, 0}, {"Transform", 0, 1}};

class TabStrip : public ListPanel {
 protected:
  // A strip over two pages, each with one list.
  void buildPages(int flags, const TabDesc* tabs = kTabs) {
    owner.setRows(3);
    build({tabStripDesc(2, tabs, flags), listDesc(1, "Page one", 0, 3, true, kBendrailColumns),
           listDesc(4, "Page two", 0, 3, true, kBendrailColumns)});
    wrapper.setGroups(kGroups);
    tabs_().applyGroups();
  }
  TabStripControl& tabs_() { return *static_cast<TabStripControl*>(wrapper.findControl(2)); }
  // The middle of a tab's drawn name, in panel coordinates.
  void clickTab(int index) {
    const TabStripControl& t = tabs_();
    const PixelRect& r = t.tab(index).rect;
    input().click(t.x() + r.left + 10, t.y() + TabStripControl::kCanvasTop + 10).run();
  }

  static constexpr int kPageOne[] = {1, -1};
  static constexpr int kPageTwo[] = {4, -1};
  static constexpr GroupTableEntry kGroups[] = {{0, kPageOne}, {1, kPageTwo}, {-1, nullptr}};
};

TEST_F(TabStrip, WidthIsThirteenPlusNamesPlusFortyTwo) {
  buildPages(TABS_SHOW_GROUPS);
  const ControlDrawContext draw = ControlDrawContext::of(wrapper.panelServices(), wrapper.hostPanel());
  EXPECT_EQ(tabs_().width(), 13 + draw.textWidth("Anchor Point") + draw.textWidth("Transform") + 42);
  EXPECT_EQ(tabs_().baseLineWidth(), wrapper.width());  // the layout stretches it over the panel
}

TEST_F(TabStrip, ChoosingATabSwitchesThePagesAndAgainOnlyRaises) {
  buildPages(TABS_SHOW_GROUPS);
  EXPECT_TRUE(list(1).isShown());
  EXPECT_FALSE(list(4).isShown());
  clickTab(1);
  EXPECT_EQ(tabs_().chosen(), 1);
  EXPECT_FALSE(list(1).isShown());
  EXPECT_TRUE(list(4).isShown());
  clickTab(1);  // the chosen tab again: an event, no switching
  EXPECT_TRUE(list(4).isShown());
  EXPECT_EQ(owner.kinds({100}), (std::vector<Seen>{{100, 1, 0}, {100, 1, 0}}));
}

TEST_F(TabStrip, EnablingGroupsGhostsInsteadOfHiding) {
  buildPages(TABS_ENABLE_GROUPS);
  EXPECT_FALSE(list(4).isEnabled());
  clickTab(1);
  EXPECT_TRUE(list(4).isEnabled());
  EXPECT_FALSE(list(1).isEnabled());
  EXPECT_TRUE(list(1).isShown());
}

TEST_F(TabStrip, ADisabledTabCannotBeChosen) {
  static const TabDesc tabs[] = {{"Anchor Point", 0, 0}, {"Transform", 1, 1}};
  buildPages(TABS_SHOW_GROUPS, tabs);
  clickTab(1);
  EXPECT_EQ(tabs_().chosen(), 0);
  EXPECT_TRUE(owner.kinds({100}).empty());
}

// The tabs are drawn 4 pixels below the control's top; the click test follows the drawing.
TEST_F(TabStrip, ClicksAreTestedWhereTheTabsAreDrawn) {
  buildPages(TABS_SHOW_GROUPS);
  TabStripControl& t = tabs_();
  const PixelRect second = t.tab(1).rect;
  const int x = t.x() + second.left + 12;
  EXPECT_EQ(t.tabAt(x, t.y() + 2), -1);                                     // above the drawn tabs
  EXPECT_EQ(t.tabAt(x, t.y() + TabStripControl::kCanvasTop), 1);            // their top row
  EXPECT_EQ(t.tabAt(x, t.y() + TabStripControl::kCanvasTop + 18), 1);       // their bottom row
  EXPECT_EQ(t.tabAt(x, t.y() + TabStripControl::kCanvasTop + 19), -1);      // below them
  // The overlap belongs to the right-hand tab unless the left one is chosen.
  const int overlap = t.x() + t.tab(0).rect.right - 4;
  EXPECT_EQ(t.tabAt(overlap, t.y() + 10), 0);
  const int one = 1;
  t.setValue(&one);
  EXPECT_EQ(t.tabAt(overlap, t.y() + 10), 1);
  // The last tab's right-most pixels still choose it.
  EXPECT_EQ(t.tabAt(t.x() + second.right - 2, t.y() + 10), 1);
}

TEST_F(TabStrip, AnIndexOutsideTheTabsIsIgnored) {
  buildPages(TABS_SHOW_GROUPS);
  for (int index : {-1, 2, 1000}) {
    EXPECT_TRUE(tabs_().setValue(&index));
    EXPECT_EQ(tabs_().chosen(), 0) << index;
    tabs_().chooseTab(index);
    EXPECT_EQ(tabs_().chosen(), 0) << index;
  }
  EXPECT_TRUE(owner.kinds({100}).empty());
  // setValue switches nothing; applying the groups then shows only the new page.
  const int one = 1;
  tabs_().setValue(&one);
  EXPECT_TRUE(list(1).isShown());
  tabs_().applyGroups();
  EXPECT_FALSE(list(1).isShown());
  EXPECT_TRUE(list(4).isShown());
}

class ProgressBar : public ListPanel {
 protected:
  void buildBar(const char* caption = nullptr) {
    ControlDesc d;
    d.id = 3;
    d.typeCode = CONTROL_PROGRESS_BAR;
    d.label = "";
    d.width = 110;
    d.layoutFlags = LAYOUT_END_ROW;
    d.words[0].global = &simhost::Host::global;
    d.words[1].number = 115;
    d.words[2].number = 20;
    d.words[3].pointer = caption;
    build({d});
  }
  ProgressBarControl& bar() { return *static_cast<ProgressBarControl*>(wrapper.findControl(3)); }
  // Fill-coloured pixels along the middle row of the bar on the panel (the caption's row).
  int filledPixels() {
    const PixelRect& r = bar().innerRect();
    const int y = bar().y() + r.top + r.height() / 2;
    int n = 0;
    for (int x = 0; x < r.width(); ++x) n += pixels().at(bar().x() + r.left + x, y) == simhost::paletteColor(LWP_FILL);
    return n;
  }
};

TEST_F(ProgressBar, AMaximumOfZeroOrBelowShowsNothingAndDividesByNothing) {
  buildBar();
  for (int maximum : {0, -5}) {
    bar().start(0, maximum, 1);
    for (int i = 0; i < 10; ++i) bar().step();
    EXPECT_EQ(bar().fraction(), 0.0);
    EXPECT_EQ(bar().drawnWidth(), 0);
    bar().redraw();
    EXPECT_EQ(filledPixels(), 0);
  }
}

TEST_F(ProgressBar, StepsDrawOnlyNewColumnsAndNothingBeyondTheMaximum) {
  buildBar();
  const int inner = bar().innerRect().width();  // 113
  bar().start(0, 1000, 1);
  bar().step();
  EXPECT_EQ(bar().drawnWidth(), 0);  // 0.1 % of 113 columns: nothing yet
  EXPECT_EQ(filledPixels(), 0);
  for (int i = 1; i < 500; ++i) bar().step();
  EXPECT_EQ(bar().drawnWidth(), inner / 2);
  EXPECT_EQ(filledPixels(), inner / 2);
  for (int i = 0; i < 600; ++i) bar().step();
  EXPECT_EQ(bar().current(), 1100);
  EXPECT_EQ(bar().drawnWidth(), inner);
  EXPECT_EQ(filledPixels(), inner);
}

TEST_F(ProgressBar, AGhostedBarShowsNoFill) {
  buildBar();
  bar().start(100, 100, 1);
  EXPECT_EQ(filledPixels(), bar().innerRect().width());
  bar().setEnabled(false);
  EXPECT_EQ(filledPixels(), 0);
}

// Binding steps the bar through the panel's progress; the caption goes when the bar is full.
TEST_F(ProgressBar, BindingProgressStepsTheBarAndClearsTheCaptionWhenFull) {
  static const char caption[] = "Binding";
  buildBar(caption);
  BarProgress progress(&bar());
  bar().start(0, 4, 1);
  for (int i = 0; i < 3; ++i) stepBindingProgress(&progress);
  EXPECT_EQ(bar().current(), 3);
  stepBindingProgress(&progress);
  EXPECT_EQ(bar().current(), 4);
  EXPECT_LT(filledPixels(), bar().innerRect().width());  // the caption is still on the fill
  bar().redraw();
  EXPECT_EQ(filledPixels(), bar().innerRect().width());  // and gone once the bar is drawn again
  BarProgress none;
  stepBindingProgress(&none);  // no bar yet: nothing happens
  EXPECT_EQ(none.maximum(), -1);
}

}  // namespace
