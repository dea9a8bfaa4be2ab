// Lists whose contents come from the module: "ListBoxControl" (count and
// name callbacks), "MultiListBoxControl" (count, cell and column width
// callbacks) and "TreeControl" (child count, child and node info callbacks;
// shown fully expanded, never dragged). Every
// callback gets the control's user data and is asked only while the panel is
// open.
//
// The value is the chosen row (-1: none); a click on a row chooses it and
// raises the event.

#include <algorithm>
#include <vector>

#include "simhost/control_paint.h"
#include "simhost/control_types.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace simhost {

namespace {

// Height of one row in pixels; the field is rows * 16 + 4 tall, so six visible rows give 100
// pixels.
constexpr int kListRow = 16;
// Caps how many rows one contents() call builds: a larger count from the module is cut to 1000,
// and the tree walk stops adding children at 1000 rows.
constexpr int kMaxRows = 1000;
// columns() asks for widths of columns 0 to 15 and stops early at the first width that is not
// positive.
constexpr int kMaxColumns = 16;
// Pixels a tree row is shifted right for each level of depth.
constexpr int kIndent = 12;

// One class serves list boxes, multi-column lists and trees, with the type's variant bits choosing
// which callbacks are read. No row is cached: both painting and pressing ask the module for every
// row again, so what is drawn and what a click hits match the module's current contents.
class ListControl : public HostControl {
 public:
  ListControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc, const char* label)
      : HostControl(panel, type.name, type.shape, label),
        multi_((type.variant & VARIANT_MULTI) != 0),
        tree_((type.variant & VARIANT_TREE) != 0) {
    // The first number of the value is the chosen row; -1 means no row is chosen.
    numbers_[0] = -1;
    const LWPanControlDesc& d = descOrEmpty(desc);
    int w = 0;
    if (tree_) {
      w = d.tree.width;
      // For a tree the row count comes from the described height: the default 100 gives (100 - 4)
      // / 16 = 6 rows, and a very small height still gives one row.
      const int h = d.tree.height > 0 ? d.tree.height : 100;
      rows_ = std::max((h - 4) / kListRow, 1);
      childCount_ = d.tree.countFn;
      child_ = d.tree.leafFn;
      nodeInfo_ = d.tree.infoFn;
    } else if (multi_) {
      w = d.multiList.width;
      rows_ = d.multiList.visItems > 0 ? d.multiList.visItems : 6;
      count_ = d.multiList.countFn;
      cell_ = d.multiList.nameFn;
      columnWidth_ = d.multiList.colWidth;
    } else {
      w = d.listbox.width;
      rows_ = d.listbox.visItems > 0 ? d.listbox.visItems : 6;
      count_ = d.listbox.countFn;
      name_ = d.listbox.nameFn;
    }
    // A width that is not positive becomes 200; the height follows from the row count so that
    // exactly rows_ rows fit inside the 2-pixel frame.
    setFieldSize(w > 0 ? w : 200, rows_ * kListRow + 4);
  }

  Rect entryRect(int entry) const override {
    const Rect f = field();
    // Only rows inside the visible window from top_ to top_ + rows_ - 1 get a rectangle; any other
    // row gets an empty one. With top_ 3, row 5 lies 2 + 2 * 16 = 34 pixels below the field's top.
    if (entry < top_ || entry >= top_ + rows_) return {};
    return {f.x + 2, f.y + 2 + (entry - top_) * kListRow, f.w - 4, kListRow};
  }

  void press(int x, int y, int flags) override {
    // Only a left click counts; a press with the middle button held as well is ignored.
    if ((flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) != LWMOUSE_LEFT) return;
    const int n = static_cast<int>(contents().size());
    // Rows the module does not have are never tested, so a click below the last row chooses
    // nothing and raises no event.
    for (int i = top_; i < std::min(top_ + rows_, n); ++i)
      if (entryRect(i).contains(x, y)) {
        numbers_[0] = i;
        repaint();
        raiseEvent();
        return;
      }
  }

 protected:
  void setValue(const LWValue* value) override {
    HostControl::setValue(value);
    // Keep the chosen row in sight.
    const int i = static_cast<int>(numbers_[0]);
    // Scrolls just far enough to show the chosen row: with six rows, top_ 0 and row 8 chosen, top_
    // becomes 3 and rows 3 to 8 are shown; a value of -1 leaves top_ unchanged.
    if (i >= 0 && i < top_) top_ = i;
    if (i >= top_ + rows_) top_ = i - rows_ + 1;
  }

  void paintField(PixelBuffer& target, Rect f, bool ghosted) const override {
    paintFieldBox(target, f, ghosted);
    const auto rows = contents();
    std::vector<int> widths = columns();
    for (int i = top_; i < std::min(top_ + rows_, static_cast<int>(rows.size())); ++i) {
      const Rect r = entryRect(i);
      const bool chosen = i == static_cast<int>(numbers_[0]);
      if (chosen) target.fill(r, hostColor(HostColor::Selection));
      // The chosen row's ink takes precedence over the ghosted ink, so a chosen row keeps its
      // selection colours even in a ghosted control.
      const Rgb ink = hostColor(chosen ? HostColor::SelectionText : ghosted ? HostColor::GhostText : HostColor::FieldText);
      const Row& row = rows[static_cast<std::size_t>(i)];
      int x = r.x + row.depth * kIndent;
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        // A cell with no width from the module takes all the room left in the row, and every cell
        // is clipped at the row's right edge. For example, widths 80 and 60 in a 196-pixel row put
        // cell 0 at +0 and cell 1 at +80.
        const int w = c < widths.size() ? widths[c] : r.x + r.w - x;
        paintText(target, row.cells[c], ink, {x, r.y, std::min(w, r.x + r.w - x), r.h});
        x += w;
      }
    }
  }

 private:
  struct Row {
    std::vector<std::u32string> cells;
    int depth = 0;
  };

  std::vector<int> columns() const {
    std::vector<int> widths;
    Host* h = Host::current();
    // Widths are asked for only from an open multi-column list with a width callback; every other
    // case answers no widths.
    if (!multi_ || !columnWidth_ || !h || !panel().isOpen()) return widths;
    ModuleCallScope call(panel().service(), *h);
    for (int c = 0; c < kMaxColumns; ++c) {
      const int w = columnWidth_(userData(), c);
      if (w <= 0) break;
      widths.push_back(w);
    }
    return widths;
  }

  // Every row as the module describes it now.
  std::vector<Row> contents() const {
    std::vector<Row> rows;
    Host* h = Host::current();
    if (!h || !panel().isOpen()) return rows;
    ModuleCallScope call(panel().service(), *h);
    if (tree_) {
      if (childCount_ && child_) addChildren(rows, nullptr, 0);
      return rows;
    }
    if (!count_) return rows;
    const int n = std::min(count_(userData()), kMaxRows);
    // A multi-column list whose width callback gives no widths still shows one column.
    const int columns = multi_ ? std::max(static_cast<int>(this->columns().size()), 1) : 1;
    for (int i = 0; i < n; ++i) {
      Row row;
      for (int c = 0; c < columns; ++c) {
        // A missing name or cell callback leaves the text null for every cell rather than skipping
        // the row.
        const char* t = multi_ ? (cell_ ? cell_(userData(), i, c) : nullptr) : (name_ ? name_(userData(), i) : nullptr);
        row.cells.push_back(decodeCp932Codepoints(t));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void addChildren(std::vector<Row>& rows, void* node, int depth) const {
    // Builds the rows depth first, with a parent directly above its children; a null node asks for
    // the top level. Below depth 32 no children are asked for, so deeper nodes are not listed.
    const int n = childCount_(userData(), node);
    for (int i = 0; i < n && static_cast<int>(rows.size()) < kMaxRows; ++i) {
      void* c = child_(userData(), node, i);
      int flags = 0;
      const char* text = nodeInfo_ ? nodeInfo_(userData(), c, &flags) : nullptr;
      rows.push_back({{decodeCp932Codepoints(text)}, depth});
      if (depth < 32) addChildren(rows, c, depth + 1);
    }
  }

  bool multi_, tree_;
  int rows_ = 6;
  int top_ = 0;
  LWPanCountFunc count_ = nullptr;
  LWPanNameFunc name_ = nullptr;
  LWPanCellFunc cell_ = nullptr;
  LWPanColumnWidthFunc columnWidth_ = nullptr;
  LWPanChildCountFunc childCount_ = nullptr;
  LWPanChildFunc child_ = nullptr;
  LWPanNodeInfoFunc nodeInfo_ = nullptr;
};

}  // namespace

std::unique_ptr<HostControl> makeListControl(Panel& panel, const HostControlType& type, const LWPanControlDesc* desc,
                                             const char* label) {
  return std::make_unique<ListControl>(panel, type, desc, label);
}

}  // namespace simhost
