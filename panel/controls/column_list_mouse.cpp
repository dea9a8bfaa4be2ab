// The column list and the mouse: selection clicks, double clicks, the scroll
// bars, panning with the middle button, clearing with the right button and
// resizing two neighbouring columns by their border in the header.

#include <algorithm>

#include "host/win_user.h"
#include "panel/controls/column_list_control.h"

namespace {

bool leftButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_LEFT; }
// The right button is reported as the left and middle bits together, so each test masks both bits
// and exactly one of the three can hold.
bool rightButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == (LWMOUSE_LEFT | LWMOUSE_MIDDLE); }
bool middleButton(int flags) { return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_MIDDLE; }
bool down(int flags) { return (flags & LWMOUSE_DOWN) != 0; }

// Empty rectangles never match, so an absent header, bar or corner takes no presses.
bool inside(const PixelRect& r, int x, int y) { return r.width() > 0 && r.height() > 0 && r.contains(x, y); }

}  // namespace

int ColumnListControl::onMouseButton(int flags, int x, int y) {
  // A hidden or disabled list ends any drag and does nothing else.
  if (!shown_ || !isEnabled()) {
    dragMode_ = DRAG_NONE;
    return dragMode_;
  }
  x -= x_;
  y -= y_;
  // The row count and layout are refreshed before hit testing, so presses use current rectangles;
  // moves reuse the layout from the last press.
  queryRowCount();
  relayout();
  if (down(flags)) {
    const int stored = press(flags, x, y);
    // A scroll bar press keeps the point in its track's coordinates, which its moves compare with.
    lastX_ = stored == 1 ? x - layout_.hbar.track.left : x;
    lastY_ = stored == 2 ? y - layout_.vbar.track.top : y;
  } else {
    release(x);
    // The stored point is what isDoubleClick compares the next press with.
    lastX_ = x;
    lastY_ = y;
  }
  return dragMode_;
}

// Returns 1 after a press on the horizontal bar, 2 on the vertical bar, else 0.
int ColumnListControl::press(int flags, int x, int y) {
  const ListLayout& l = layout_;
  if (rightButton(flags)) {
    // A right press outside the body does nothing and leaves the drag mode as it was.
    if (inside(l.body, x, y)) {
      selectRow(-1, true);
      dragMode_ = DRAG_RIGHT_BUTTON;
    }
    return 0;
  }
  if (middleButton(flags)) {
    if (inside(l.body, x, y)) {
      // Panning adds its scaled travel to these offsets recorded at the press.
      verticalAtPress_ = verticalOffset_;
      horizontalAtPress_ = horizontalOffset_;
      dragMode_ = DRAG_PAN;
    }
    return 0;
  }
  if (!leftButton(flags)) return 0;
  // A left press outside the frame, such as on the title, ends any drag.
  if (!inside(l.frame, x, y)) {
    dragMode_ = DRAG_NONE;
    return 0;
  }
  // Checked before dispatch, so presses on the bars also advance the click clock.
  const bool doubleClick = isDoubleClick(x, y);
  if (inside(l.body, x, y)) {
    pressBody(flags, x, y, doubleClick);
  } else if (inside(l.header, x, y)) {
    pressHeader(x, y, doubleClick);
  } else if (l.vbar.shown && inside(l.vbar.track, x, y)) {
    pressVerticalBar(y - l.vbar.track.top);
    return 2;
  } else if (l.hbar.shown && inside(l.hbar.track, x, y)) {
    pressHorizontalBar(x - l.hbar.track.left);
    return 1;
  }
  return 0;
}

// Less than 500 ms since the last click, at exactly the last stored point.
// Without the system clock no press is a double click.
bool ColumnListControl::isDoubleClick(int x, int y) {
  const WinUser& user = winUser();
  if (user.getTickCount == nullptr) return false;
  const unsigned now = user.getTickCount();
  // Unsigned subtraction survives the tick count wrapping: a last time of 4294967290 and now 5
  // differ by 11.
  if (lastClickKnown_ && now - lastClickTime_ < static_cast<unsigned>(kDoubleClickMs) && x == lastX_ && y == lastY_)
    return true;
  // A double click does not store its time, so a third quick click at the same point also counts
  // against the first.
  lastClickTime_ = now;
  lastClickKnown_ = true;
  return false;
}

// Every selection change redraws the selection itself, so the press does not again.
void ColumnListControl::pressBody(int flags, int x, int y, bool doubleClick) {
  const ListLayout& l = layout_;
  // Example: body top 36, offset 32 and y 60 give (60 - 36 + 32) / 16 = row 3; a row past the end
  // is left to the selection methods' range checks.
  const int row = (y - l.body.top + verticalOffset_) / kListRowHeight;
  const int column = columnAt(x - l.body.left + horizontalOffset_);
  // Single-select lists always select one row; multi-select toggles with QUAL1, extends from the
  // current row with QUAL2 (nothing without one), and otherwise selects one row.
  if ((listFlags_ & LIST_MULTI_SELECT) == 0) {
    selectRow(row, true);
  } else if ((flags & LWMOUSE_QUAL1) != 0) {
    toggleRow(row, !isRowSelected(row));
  } else if ((flags & LWMOUSE_QUAL2) != 0) {
    if (currentRow_ >= 0) selectRange(currentRow_, row, true);
  } else {
    selectRow(row, true);
  }
  dragMode_ = DRAG_ROW;
  // The double-click event is raised before the click event.
  if (doubleClick) ask(LIST_DOUBLE_CLICK, row, column);
  ask(LIST_CLICK, row, column);
}

void ColumnListControl::pressHeader(int x, int, bool doubleClick) {
  const ListLayout& l = layout_;
  const int contentX = x - l.header.left + horizontalOffset_;
  const int column = columnAt(contentX);
  int border = -1;
  int right = 0;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i) {
    right += columns_[i].width;
    // Only inner borders count, and where two grips overlap the later border wins; widths 100, 80,
    // 60 put borders at 100 and 180, so x 98 grabs border 0.
    if (contentX >= right - kBorderGrip && contentX <= right + kBorderGrip) border = static_cast<int>(i);
  }
  if (doubleClick) ask(LIST_DOUBLE_CLICK, -1, column);
  ask(LIST_CLICK, -1, column);
  if (border >= 0 && columns_.size() >= 2) {
    resizeColumn_ = border;
    guide_ = contentX;
    leftBound_ = columnLeft(border);
    // The pair's outer edges, which a resize keeps: border 0 with widths 100 and 80 gives 0 and
    // 180.
    rightBound_ = leftBound_ + columns_[static_cast<std::size_t>(border)].width +
                  columns_[static_cast<std::size_t>(border) + 1].width;
  } else {
    resizeColumn_ = -1;
  }
  dragMode_ = DRAG_HEADER;
  redrawRegions(REGION_HEADER);
}

void ColumnListControl::pressVerticalBar(int y) {
  const ScrollBarLayout& bar = layout_.vbar;
  const int visible = layout_.bodyHeight();
  int offset = verticalOffset_;
  // Positions are along the track: 0 to 15 is the first button. Line steps move 16 pixels and page
  // steps move the visible body height.
  if (y <= kScrollButtonLength - 1) {
    dragMode_ = DRAG_LINE_UP;
    offset -= kListRowHeight;
  } else if (y < bar.thumbStart) {
    dragMode_ = DRAG_PAGE_UP;
    offset -= visible;
  } else if (y > bar.track.height() - kScrollButtonLength) {
    dragMode_ = DRAG_LINE_DOWN;
    offset += kListRowHeight;
  } else if (y <= bar.thumbStart + bar.thumbLength) {
    dragMode_ = DRAG_VERTICAL_THUMB;
    verticalAtPress_ = verticalOffset_;
  } else {
    dragMode_ = DRAG_PAGE_DOWN;
    offset += visible;
  }
  // Every branch scrolls and reports, even a thumb press that leaves the offset as it was.
  scrollVertically(offset);
}

void ColumnListControl::pressHorizontalBar(int x) {
  const ScrollBarLayout& bar = layout_.hbar;
  const int visible = layout_.bodyWidth();
  int offset = horizontalOffset_;
  if (x <= kScrollButtonLength - 1) {
    dragMode_ = DRAG_LINE_LEFT;
    // The horizontal line step also uses the row height of 16.
    offset -= kListRowHeight;
  } else if (x < bar.thumbStart) {
    dragMode_ = DRAG_PAGE_LEFT;
    offset -= visible;
  } else if (x > bar.track.width() - kScrollButtonLength) {
    dragMode_ = DRAG_LINE_RIGHT;
    offset += kListRowHeight;
  } else if (x <= bar.thumbStart + bar.thumbLength) {
    dragMode_ = DRAG_HORIZONTAL_THUMB;
    horizontalAtPress_ = horizontalOffset_;
  } else {
    dragMode_ = DRAG_PAGE_RIGHT;
    offset += visible;
  }
  scrollHorizontally(offset);
}

void ColumnListControl::scrollVertically(int offset) {
  verticalOffset_ = clampScrollOffset(offset, rowCount_ * kListRowHeight, layout_.bodyHeight());
  redrawRegions(REGION_VERTICAL_BAR);
  copyRegions(REGION_HEADER | REGION_BODY);
  // b is the offset at the last thumb press, not the previous offset.
  ask(LIST_VERTICAL_SCROLL, verticalOffset_, verticalAtPress_);
}

void ColumnListControl::scrollHorizontally(int offset) {
  horizontalOffset_ = clampScrollOffset(offset, columnsWidth(), layout_.bodyWidth());
  redrawRegions(REGION_HORIZONTAL_BAR);
  copyRegions(REGION_HEADER | REGION_BODY);
  ask(LIST_HORIZONTAL_SCROLL, horizontalOffset_, horizontalAtPress_);
}

// The guide stays 6 pixels inside both far edges. Two columns together
// narrower than 12 pixels leave no such place: the guide then splits them
// evenly, so neither width turns negative.
int ColumnListControl::limitGuide(int guide) const {
  const int low = leftBound_ + kMinimumColumn;
  const int high = rightBound_ - kMinimumColumn;
  // Example: bounds 0 and 10 give low 6 and high 4, so the guide sits at 5.
  if (high < low) return (leftBound_ + rightBound_) / 2;
  // Example: bounds 0 and 180 with guide 200 give 174, and the release makes the widths 174 and 6.
  return std::clamp(guide, low, high);
}

void ColumnListControl::release(int x) {
  if (dragMode_ == DRAG_HEADER && resizeColumn_ >= 0 && resizeColumn_ + 1 < static_cast<int>(columns_.size())) {
    guide_ = limitGuide(x + horizontalOffset_ - layout_.header.left);
    // The two widths still sum to the same total, so other columns keep their positions.
    columns_[static_cast<std::size_t>(resizeColumn_)].width = guide_ - leftBound_;
    columns_[static_cast<std::size_t>(resizeColumn_) + 1].width = rightBound_ - guide_;
    resizeColumn_ = -1;
    redrawRegions(REGION_HEADER | REGION_BODY | REGION_SELECTION | REGION_HORIZONTAL_BAR);
  }
  resizeColumn_ = -1;
  // Every release ends the drag, whatever it was.
  dragMode_ = DRAG_NONE;
}

// Offset from a thumb drag: the pointer's travel along the track scaled to
// the content. A track without room between its buttons does not scroll.
bool ColumnListControl::dragVertically(int delta, int& offset) const {
  const int content = rowCount_ * kListRowHeight;
  const int usable = layout_.vbar.usable;
  if (content <= layout_.bodyHeight() || usable <= 0) return false;
  // Example: content 800 and usable 200 give ratio 4, so 10 pixels of travel add 40 to the offset
  // at the press.
  const double ratio = static_cast<double>(content) / usable;
  offset = clampScrollOffset(static_cast<int>(ratio * delta) + verticalAtPress_, content, layout_.bodyHeight());
  return true;
}

bool ColumnListControl::dragHorizontally(int delta, int& offset) const {
  const int content = columnsWidth();
  const int usable = layout_.hbar.usable;
  if (content <= layout_.bodyWidth() || usable <= 0) return false;
  const double ratio = static_cast<double>(content) / usable;
  offset = clampScrollOffset(static_cast<int>(ratio * delta) + horizontalAtPress_, content, layout_.bodyWidth());
  return true;
}

int ColumnListControl::onMouseMove(int flags, int x, int y) {
  if (!shown_ || !isEnabled()) {
    dragMode_ = DRAG_NONE;
    return dragMode_;
  }
  // A move without a button held returns the mode and changes nothing.
  if (!down(flags)) return dragMode_;
  x -= x_;
  y -= y_;
  if (leftButton(flags)) {
    if (dragMode_ == DRAG_HEADER && resizeColumn_ >= 0) {
      guide_ = limitGuide(x + horizontalOffset_ - layout_.header.left);
      // While dragging only the guide moves; the widths change on release.
      redrawRegions(REGION_HEADER);
    } else if (dragMode_ == DRAG_VERTICAL_THUMB) {
      int offset = 0;
      // Travel is measured in track coordinates from the press point, which onMouseButton stored
      // that way for bar presses.
      if (dragVertically(y - layout_.vbar.track.top - lastY_, offset)) {
        verticalOffset_ = offset;
        redrawRegions(REGION_VERTICAL_BAR);
        copyRegions(REGION_HEADER | REGION_BODY);
        ask(LIST_VERTICAL_SCROLL, verticalOffset_, verticalAtPress_);
      }
    } else if (dragMode_ == DRAG_HORIZONTAL_THUMB) {
      int offset = 0;
      if (dragHorizontally(x - layout_.hbar.track.left - lastX_, offset)) {
        horizontalOffset_ = offset;
        redrawRegions(REGION_HORIZONTAL_BAR);
        copyRegions(REGION_HEADER | REGION_BODY);
        ask(LIST_HORIZONTAL_SCROLL, horizontalOffset_, horizontalAtPress_);
      }
    }
  } else if (middleButton(flags) && dragMode_ == DRAG_PAN) {
    int offset = 0;
    // Pan travel is in control coordinates; an axis that cannot scroll keeps its offset, yet the
    // bars are redrawn and LIST_PAN is still raised.
    if (dragVertically(y - lastY_, offset)) verticalOffset_ = offset;
    if (dragHorizontally(x - lastX_, offset)) horizontalOffset_ = offset;
    redrawRegions(REGION_VERTICAL_BAR | REGION_HORIZONTAL_BAR);
    copyRegions(REGION_HEADER | REGION_BODY);
    ask(LIST_PAN, verticalOffset_, horizontalOffset_);
  }
  return dragMode_;
}
