// The list under scripted mouse input through the simulated host.

#include "list_fixture.h"

using namespace panellist;
using simhost::MouseButton;

namespace {

// Builds the deformer's list and clicks at points computed from the fixed geometry below, so any
// layout change fails the build-time asserts first.
class ListInput : public ListPanel {
 protected:
  // The deformer's list of 8 visible rows: 167 x 189, title 20, header to
  // y 36, body 150 x 145, vertical track x 150-166, y 20-180.
  void buildBendrailList(int rows, int listFlags = 0) {
    // Rows are set before building, because build draws the panel and the list queries the owner
    // then.
    owner.setRows(rows);
    build({listDesc(1, "Bendrail List", listFlags, 8, true, kBendrailColumns)});
    // These sizes pin the geometry that every hard-coded coordinate in the tests relies on.
    ASSERT_EQ(list().width(), 167);
    ASSERT_EQ(list().height(), 189);
    ASSERT_EQ(list().layout().body.top, 36);
  }
  // The middle of a row on screen, in panel coordinates.
  int rowY(int row) { return py(36 + row * kListRowHeight - list().verticalOffset() + 8); }
  // Each click is run at once, so its effects are visible on the next line.
  void click(int x, int y, int qualifiers = 0) { input().click(x, y, MouseButton::Left, qualifiers).run(); }
};

// Row 0 is clicked, then rows are extended to 9 by a range click. Ten rows of 16 in a 145 body can
// scroll only 15, so the second arrow click clamps.
TEST_F(ListInput, RowsThatComeBackAfterTheCountFellAreUnselected) {
  buildBendrailList(10, LIST_MULTI_SELECT);
  click(px(60), rowY(0));
  click(px(158), py(175));  // down arrow twice: row 9 comes into view
  click(px(158), py(175));
  ASSERT_EQ(list().verticalOffset(), 15);
  click(px(60), rowY(9), LWMOUSE_QUAL2);
  ASSERT_EQ(list().selectedCount(), 10);
  owner.setRows(3);
  list().redraw();
  EXPECT_EQ(list().selectedCount(), 3);
  owner.setRows(10);
  list().redraw();
  // After the count fell to 3, rows 3 to 9 lost their selection and stay unselected when the count
  // returns to 10.
  for (int row = 0; row < 10; ++row) EXPECT_EQ(list().isRowSelected(row), row < 3) << "row " << row;
  EXPECT_EQ(owner.outsideReads, 0);
}

// The wait is milliseconds between the two clicks; secondDx moves the second click sideways.
struct ClickCase {
  const char* name;
  unsigned wait;
  int secondDx;
  bool doubleClick;
};

class DoubleClick : public ListInput, public ::testing::WithParamInterface<ClickCase> {};

// A double click is reported between the two single clicks, not instead of the second.
TEST_P(DoubleClick, NeedsLessThan500MsAndTheSamePoint) {
  buildBendrailList(5);
  const ClickCase& c = GetParam();
  input().click(px(60), rowY(2)).wait(c.wait).click(px(60 + c.secondDx), rowY(2)).run();
  std::vector<Seen> expected{{LIST_CLICK, 2, 1}};
  if (c.doubleClick) expected.push_back({LIST_DOUBLE_CLICK, 2, 1});
  expected.push_back({LIST_CLICK, 2, 1});
  EXPECT_EQ(owner.kinds({LIST_CLICK, LIST_DOUBLE_CLICK}), expected);
}

// The 400 ms case is inside the limit and 600 ms outside it; a one-pixel shift breaks the pair,
// and exactly 500 ms does not count, so the limit is strict.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleClick,
                         ::testing::Values(ClickCase{"400ms", 400, 0, true}, ClickCase{"600ms", 600, 0, false},
                                           ClickCase{"onePixelApart", 400, 1, false},
                                           ClickCase{"exactly500ms", 500, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Row 5 lies past the three rows: the current row becomes -1 and the selection is emptied, yet the
// click event still carries 5.
TEST_F(ListInput, ClickBelowTheLastRowDeselectsButStillReportsTheRow) {
  buildBendrailList(3);
  click(px(60), rowY(1));
  ASSERT_EQ(list().currentRow(), 1);
  click(px(60), rowY(5));
  EXPECT_EQ(list().currentRow(), -1);
  EXPECT_EQ(list().selectedCount(), 0);
  EXPECT_EQ(owner.kinds({LIST_CLICK}).back(), (Seen{LIST_CLICK, 5, 1}));
  EXPECT_EQ(owner.kinds({LIST_SELECTION_CHANGED}).back(), (Seen{LIST_SELECTION_CHANGED, -1, 0}));
}

// A range click needs an anchor; with no current row it selects nothing and raises only the click.
TEST_F(ListInput, RangeClickWithoutCurrentRowChangesNothing) {
  buildBendrailList(6, LIST_MULTI_SELECT);
  click(px(60), rowY(2), LWMOUSE_QUAL2);
  EXPECT_EQ(list().selectedCount(), 0);
  EXPECT_EQ(list().currentRow(), -1);
  EXPECT_EQ(owner.seen, (std::vector<Seen>{{LIST_CLICK, 2, 1}}));
}

// After the range click, rows 3 to 6 plus row 1 make 5 selected. Toggling 3 off leaves 4 and no
// current row, and the right button clears them all.
TEST_F(ListInput, ToggleRangeAndRightButtonOnAMultiSelectList) {
  buildBendrailList(8, LIST_MULTI_SELECT);
  click(px(60), rowY(1));
  click(px(60), rowY(3), LWMOUSE_QUAL1);  // toggled on, becomes current
  click(px(60), rowY(6), LWMOUSE_QUAL2);  // range 3-6, anchor stays current
  EXPECT_EQ(list().currentRow(), 3);
  EXPECT_EQ(list().selectedCount(), 5);
  click(px(60), rowY(3), LWMOUSE_QUAL1);  // toggled off: no current row
  EXPECT_EQ(list().currentRow(), -1);
  EXPECT_EQ(list().selectedCount(), 4);
  input().click(px(60), rowY(2), MouseButton::Right).run();
  EXPECT_EQ(list().selectedCount(), 0);
  EXPECT_EQ(owner.kinds({LIST_SELECTION_CHANGED}).back(), (Seen{LIST_SELECTION_CHANGED, -1, 0}));
}

// Three columns total 150, the list's width with no vertical bar. The press at x 61 is on column
// A's right border.
TEST_F(ListInput, ColumnBorderDraggedPastItsNeighbourStopsSixPixelsShort) {
  static const ListColumnDesc columns[] = {
      {COLUMN_TEXT, "A", 60}, {COLUMN_TEXT, "B", 50}, {COLUMN_TEXT, "C", 40}, {0, nullptr, 0}};
  owner.setRows(3);
  build({listDesc(1, "Bendrail List", LIST_VBAR_NEVER, 8, true, columns)});
  ASSERT_EQ(list().width(), 150);
  input().drag(px(61), py(28), px(145), py(28)).run();
  // A and B together keep 110: B stops at 6, so A gets 104, and C is untouched.
  EXPECT_EQ(list().columns()[0].width, 104);
  EXPECT_EQ(list().columns()[1].width, 6);
  EXPECT_EQ(list().columns()[2].width, 40);
  // And back past the column's own left edge.
  input().drag(px(104), py(28), px(2), py(28)).run();
  // Dragging left past A's own edge stops A at 6 and gives B the remaining 104.
  EXPECT_EQ(list().columns()[0].width, 6);
  EXPECT_EQ(list().columns()[1].width, 104);
}

// With one column there is no border to resize. The press at y 28 lies in the header and is
// reported as a click on row -1.
TEST_F(ListInput, BorderPressInAOneColumnListStartsNoResize) {
  static const ListColumnDesc columns[] = {{COLUMN_TEXT, "Anchor Point", 100}, {0, nullptr, 0}};
  owner.setRows(3);
  build({listDesc(1, "Anchor Point List", LIST_VBAR_ALWAYS, 7, false, columns, 150)});
  input().drag(px(99), py(28), px(130), py(28)).run();
  EXPECT_EQ(list().columns()[0].width, 100);
  EXPECT_EQ(owner.kinds({LIST_CLICK}), (std::vector<Seen>{{LIST_CLICK, -1, 0}}));
}

// 30 rows in a body 145 high: usable track 129, ratio 129 / 480, thumb 38 long.
TEST_F(ListInput, ScrollingLandsOnTheComputedOffsets) {
  buildBendrailList(30);
  const ScrollBarLayout& bar = list().layout().vbar;
  ASSERT_TRUE(bar.shown);
  ASSERT_EQ(bar.usable, 129);
  ASSERT_EQ(bar.thumbLength, 38);
  const int trackX = px(158);
  auto trackY = [&](int y) { return py(20 + y); };

  // trackY(150) is list y 170, in the down arrow; one arrow step scrolls one 16-pixel row.
  click(trackX, trackY(150));  // down arrow
  EXPECT_EQ(list().verticalOffset(), 16);
  click(trackX, trackY(5));  // up arrow
  EXPECT_EQ(list().verticalOffset(), 0);
  // A page is the body height, 145.
  click(trackX, trackY(100));  // below the thumb: a page down
  EXPECT_EQ(list().verticalOffset(), 145);
  click(trackX, trackY(20));  // above the thumb (now at 16 + 39): a page up
  EXPECT_EQ(list().verticalOffset(), 0);
  // Three pages from 0 would reach 435, but the offset clamps at 480 - 145 = 335.
  for (int i = 0; i < 3; ++i) click(trackX, trackY(140));  // pages down stop at the end
  EXPECT_EQ(list().verticalOffset(), 480 - 145);
  click(trackX, trackY(5));
  EXPECT_EQ(list().verticalOffset(), 480 - 145 - 16);

  // Thumb: 20 pixels down the track from offset 0 scroll by trunc(480 / 129 * 20).
  click(trackX, trackY(5));
  // These up-arrow clicks, 16 each, are more than enough to bring the offset from 303 back to 0.
  for (int i = 0; i < 30; ++i) click(trackX, trackY(5));
  ASSERT_EQ(list().verticalOffset(), 0);
  owner.seen.clear();
  // The thumb now spans track y 16 to 54, so y 30 grabs it. A 20-pixel drag scrolls trunc(480 /
  // 129 * 20) = trunc(74.4) = 74.
  input().drag(trackX, trackY(30), trackX, trackY(50)).run();
  EXPECT_EQ(list().verticalOffset(), 74);
  EXPECT_EQ(owner.seen.back(), (Seen{LIST_VERTICAL_SCROLL, 74, 0}));

  // Middle button: the same ratio, from where the pan began.
  owner.seen.clear();
  input().drag(px(60), py(100), px(60), py(110), 2, MouseButton::Middle).run();
  // Ten pixels of pan give trunc(480 / 129 * 10) = 37 on top of 74.
  EXPECT_EQ(list().verticalOffset(), 74 + 37);
  EXPECT_EQ(owner.seen.back(), (Seen{LIST_PAN, 74 + 37, 0}));
  // The body shows the rows from the offset: a click picks row (y + offset) / 16.
  click(px(60), py(36 + 3));
  // Body y 3 plus offset 111 is 114, and 114 / 16 picks row 7.
  EXPECT_EQ(list().currentRow(), (3 + 111) / 16);
}

// A 30-high list without header leaves no usable track between the arrow buttons. The ratio is 0,
// so thumb and pan drags cannot move the offset by ratio, and the pan event still reports the
// current offset.
TEST_F(ListInput, ATrackTooShortForItsButtonsGetsAThumbOfOneAndDoesNotDrag) {
  owner.setRows(0);
  build({listDesc(1, "", LIST_VBAR_ALWAYS | LIST_NO_HEADER, 0, true, kBendrailColumns, 0, 30)});
  const ScrollBarLayout& bar = list().layout().vbar;
  ASSERT_TRUE(bar.shown);
  EXPECT_LE(bar.usable, 0);
  EXPECT_EQ(bar.ratio, 0.0);
  EXPECT_EQ(bar.thumbLength, 1);
  owner.setRows(20);
  list().redraw();
  input().drag(px(158), py(10), px(158), py(18), 2).run();
  input().drag(px(60), py(10), px(60), py(20), 2, MouseButton::Middle).run();
  EXPECT_GE(list().verticalOffset(), 0);
  EXPECT_EQ(owner.kinds({LIST_PAN}).back(), (Seen{LIST_PAN, list().verticalOffset(), 0}));
}

// A ghosted list, then a hidden one: neither press changes the current row or raises any event.
TEST_F(ListInput, AGhostedOrHiddenListIgnoresPresses) {
  buildBendrailList(5);
  list().setEnabled(false);
  click(px(60), rowY(1));
  list().setEnabled(true);
  list().setShown(false);
  click(px(60), rowY(1));
  EXPECT_EQ(list().currentRow(), -1);
  EXPECT_TRUE(owner.seen.empty());
}

}  // namespace
