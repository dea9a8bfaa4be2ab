// What the tab strip and the progress bar show, compared with reference pictures.

#include "list_fixture.h"

using namespace panellist;

namespace {

// Builds a panel holding one tab strip or one progress bar, puts it in a state, and compares the
// panel with a named reference picture. Tab strips are shown with the second tab chosen or
// disabled. Progress bars are filled to 0, 50 or 100 percent.
const TabDesc kTabs[] = {{"Anchor Point", 0, 0}, {"Transform", 0, 1}};

// Word 3 carries the caption and word 4 its alignment.
ControlDesc progressDesc(int id, const char* label, const char* caption, int align) {
  ControlDesc d;
  d.id = id;
  d.typeCode = CONTROL_PROGRESS_BAR;
  d.label = label;
  d.width = 200;
  d.height = 22;
  d.layoutFlags = LAYOUT_END_ROW;
  d.words[0].global = &simhost::Host::global;
  d.words[3].pointer = caption;
  d.words[4].number = align;
  return d;
}

class TabPicture : public ListPanel {
 protected:
  // Id 2 matches the tab strip description built in each test.
  TabStripControl& tabs() { return *static_cast<TabStripControl*>(wrapper.findControl(2)); }
};

TEST_F(TabPicture, SecondTabChosen) {
  build({tabStripDesc(2, kTabs, TABS_BOX_BASELINE | TABS_SHOW_GROUPS)});
  const int second = 1;
  tabs().setValue(&second);
  expectPicture("tabs_second_chosen");
}

TEST_F(TabPicture, SecondTabDisabled) {
  build({tabStripDesc(2, kTabs, TABS_BOX_BASELINE | TABS_SHOW_GROUPS)});
  tabs().setTabDisabled(1, true);
  expectPicture("tabs_second_disabled");
}

class ProgressPicture : public ListPanel, public ::testing::WithParamInterface<int> {
 protected:
  ProgressBarControl& bar() { return *static_cast<ProgressBarControl*>(wrapper.findControl(3)); }
};

TEST_P(ProgressPicture, FillsByThePercentage) {
  static const char caption[] = "Binding";
  build({progressDesc(3, "Progress", caption, CAPTION_CENTER)});
  bar().start(0, 200, 1);
  // The bar runs from 0 to 200 in steps of 1, so twice the percentage in steps fills that
  // percentage: 50 gives 100 steps.
  for (int i = 0; i < GetParam() * 2; ++i) bar().step();
  // Integer division truncates the expected width, as the drawn columns are whole pixels.
  EXPECT_EQ(bar().drawnWidth(), bar().innerRect().width() * GetParam() / 100);
  expectPicture("progress_" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Percent, ProgressPicture, ::testing::Values(0, 50, 100));

}  // namespace
