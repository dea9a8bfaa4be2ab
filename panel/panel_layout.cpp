/*
 * Lays out a panel's controls in one pass, placing each one left to right in the current row. A
 * new row starts after a control flagged LAYOUT_END_ROW or at a separator. The widest ended row
 * and the lowest ended row give the panel size, and a second pass widens separators and tab strips
 * to that width. labelColumnFromLabels supplies the label column width that LAYOUT_LABEL_COLUMN
 * controls are aligned against.
 */
#include "panel/panel_layout.h"

#include <algorithm>

#include "panel/control_desc.h"

namespace {

constexpr int kLeftMargin = 8;
constexpr int kTopMargin = 5;     // above each control of a row
constexpr int kGap = 5;           // between controls of a row
constexpr int kRowOverlap = 3;    // rows stand this much closer than the controls' heights
constexpr int kSeparatorDrop = 7;
constexpr int kBottomMargin = 10;

}  // namespace

PanelSize layoutControls(const std::vector<std::unique_ptr<Control>>& controls, int columnWidth,
                         int labelColumnWidth) {
  PanelSize size;
  int rowTop = 0;
  int offset = 0;      // from the left margin to the next control of the row
  int inRow = 0;
  for (const auto& control : controls) {
    if (control->typeCode() == CONTROL_SEPARATOR) {
      control->setPosition(0, rowTop + kSeparatorDrop);
      offset = 0;
      rowTop += control->height();
      inRow = 0;
      continue;
    }
    const int flags = control->layoutFlags();
    if ((flags & LAYOUT_COLUMN) != 0) {
      // A column control sits at its index in the row times columnWidth, so the third one with
      // width 100 goes to offset 200; the running offset is discarded.
      offset = inRow * columnWidth;
    }
    if ((flags & LAYOUT_LABEL_COLUMN) != 0) {
      // The label is right-aligned at the label column: a 40-wide label in a 100-wide column
      // shifts the control by 60.
      offset += labelColumnWidth - control->labelWidth();
    }
    if ((flags & LAYOUT_TOP) != 0) {
      rowTop = 0;
    }
    const int dx = control->describedX();
    const int dy = control->describedY();
    control->setPosition(kLeftMargin + dx + offset, rowTop + dy + kTopMargin);
    offset += dx + kGap + control->width();
    if ((flags & LAYOUT_END_ROW) != 0) {
      // Only rows ended by LAYOUT_END_ROW count toward the panel's width and height.
      size.width = std::max(size.width, kLeftMargin + offset);
      offset = 0;
      // The row's height comes from the control that ends it, not from the tallest control in the
      // row.
      rowTop += control->height() + dy - kRowOverlap;
      inRow = 0;
      size.height = std::max(size.height, rowTop);
    } else {
      ++inRow;
    }
  }
  size.height += kBottomMargin;

  for (const auto& control : controls) {
    if (control->typeCode() == CONTROL_SEPARATOR || control->typeCode() == CONTROL_TAB_STRIP) {
      control->setSize(size.width, 0);
    }
  }
  return size;
}

int labelColumnFromLabels(const std::vector<std::unique_ptr<Control>>& controls) {
  int widest = 0;
  for (const auto& control : controls) {
    if ((control->layoutFlags() & LAYOUT_LABEL_COLUMN) != 0) {
      widest = std::max(widest, control->labelWidth());
    }
  }
  return widest;
}
