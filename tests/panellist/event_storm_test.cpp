// A seeded storm of presses, drags, releases, keys and row-count changes on
// a panel with a list, a tab strip and a progress bar: nothing crashes, the
// list never asks for a row it does not have, and its selection stays
// within its rows.

#include <random>

#include "list_fixture.h"

using namespace panellist;
using simhost::MouseButton;

namespace {

// Two tabs for the strip; how a TabDesc's numbers are read is left to the strip.
const TabDesc kTabs[] = {{"Anchor Point", 0, 0}, {"Transform", 0, 1}};
constexpr int kPageOne[] = {1, -1};
constexpr int kPageTwo[] = {3, -1};
// Each group pairs a tab index with a -1-terminated list of control ids: 1 is the list and 3 the
// progress bar, so switching tabs shows one and hides the other. The table itself ends at group
// -1.
constexpr GroupTableEntry kGroups[] = {{0, kPageOne}, {1, kPageTwo}, {-1, nullptr}};
// A check column, an icon-and-text column and a centred text column; the all-zero record ends the
// array.
const ListColumnDesc kColumns[] = {
    {COLUMN_CHECK, "", 20}, {COLUMN_ICON_TEXT, "Name", 90}, {COLUMN_TEXT | COLUMN_CENTER, "Id", 60}, {0, nullptr, 0}};

// The test is parameterized by the random seed, so each instantiation replays the same storm and a
// failure is reproducible from its seed and step number.
class EventStorm : public ListPanel, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EventStorm, KeepsTheListWithinItsRows) {
  std::mt19937 random(GetParam());
  // uniform_int_distribution includes both ends, so pick(0, 2) yields 0, 1 or 2.
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  owner.setRows(12);

  const ControlDesc strip =
      tabStripDesc(2, kTabs, TABS_BOX_BASELINE | TABS_ENABLE_GROUPS | TABS_COMPACT | TABS_LOWERED);
  ControlDesc bar;
  bar.id = 3;
  bar.typeCode = CONTROL_PROGRESS_BAR;
  bar.label = "Bar";
  bar.layoutFlags = LAYOUT_END_ROW;
  bar.words[0].global = &simhost::Host::global;
  build({strip, listDesc(1, "Storm", LIST_MULTI_SELECT, 5, false, kColumns, 160, 0), bar});
  wrapper.setGroups(kGroups);
  auto& progress = *static_cast<ProgressBarControl*>(wrapper.findControl(3));
  // Presses and moves range 10 pixels beyond every edge of the panel, so some land outside every
  // control.
  const int width = wrapper.width() + 20;
  const int height = wrapper.height() + 20;
  const MouseButton buttons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
  const int qualifiers[] = {0, LWMOUSE_QUAL1, LWMOUSE_QUAL2};

  // The ten cases are weighted: presses and relative moves take two values each, the rest one.
  // Presses and releases are drawn separately, so a button can stay down across steps or be
  // released without a press.
  for (int i = 0; i < 3000; ++i) {
    switch (pick(0, 9)) {
      case 0:
      case 1:
        input().moveTo(pick(-10, width), pick(-10, height)).press(buttons[pick(0, 2)], qualifiers[pick(0, 2)]);
        break;
      case 2:
        input().release(buttons[pick(0, 2)]);
        break;
      case 3:
      case 4:
        input().moveBy(pick(-60, 60), pick(-60, 60));
        break;
      case 5:
        // Waits of 0 to 700 ms straddle the 500 ms double-click limit, so both single and double
        // clicks occur.
        input().click(pick(0, width), pick(0, height), MouseButton::Left, qualifiers[pick(0, 2)]).wait(pick(0, 700));
        break;
      case 6:
        input().key(pick(0, 300));
        break;
      case 7:
        // The row count can fall below the current row or the selection. It is redrawn only half
        // the time, so later input also meets a count changed without a redraw.
        owner.setRows(pick(0, 40));
        if (pick(0, 1) == 0) list().redraw();
        break;
      case 8:
        // One time in four the bar restarts with arguments that may be negative or zero; otherwise
        // it steps.
        if (pick(0, 3) == 0) progress.start(pick(-2, 5), pick(-3, 50), pick(-1, 3));
        else progress.step();
        break;
      default: {
        // Indices -2 to 3 include values outside the strip's two tabs.
        const int index = pick(-2, 3);
        if (pick(0, 1) == 0) static_cast<TabStripControl*>(wrapper.findControl(2))->setValue(&index);
        else list().setSize(pick(0, 300), pick(0, 300));
        break;
      }
    }
    // Queued input is delivered before the checks, so each step is checked after it has fully run.
    input().run();
    const ColumnListControl& l = list();
    // Checked after every step: the selection fits the rows, the current row is -1 or a valid row,
    // offsets and column widths are never negative, and the owner never saw a query for a row it
    // lacks.
    ASSERT_LE(l.selectedCount(), l.rowCount()) << "step " << i;
    ASSERT_LT(l.currentRow(), l.rowCount()) << "step " << i;
    ASSERT_GE(l.currentRow(), -1) << "step " << i;
    ASSERT_GE(l.verticalOffset(), 0) << "step " << i;
    ASSERT_GE(l.horizontalOffset(), 0) << "step " << i;
    for (const ListColumn& c : l.columns()) ASSERT_GE(c.width, 0) << "step " << i;
    ASSERT_EQ(owner.outsideReads, 0) << "step " << i;
  }
  // Across the whole storm, every selection-changed event carries a first value of at least -1 and
  // a second of at least 0.
  for (const Seen& s : owner.kinds({LIST_SELECTION_CHANGED})) {
    EXPECT_GE(s.a, -1);
    EXPECT_GE(s.b, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStorm, ::testing::Values(1u, 2u, 3u));

}  // namespace
