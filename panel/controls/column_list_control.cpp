/*
 * Builds a self-drawn multi-column list from a control description and keeps only its columns,
 * per-row selection flags, current row, scroll offsets and layout. Every question to the owner
 * goes through ask(), which fills the single shared event record, zeroes its answers and raises
 * it, so the owner's handler supplies the row count and cell contents. Selection methods first
 * re-query the row count, then update the flags and the current row, redraw the selection region
 * and report LIST_SELECTION_CHANGED. Geometry and visibility slots forward to the base class and
 * then re-render every region.
 */
#include "panel/controls/column_list_control.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- creation

bool ColumnListControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  // A null description fails before any state is touched.
  if (desc == nullptr) return false;
  applyDescription(*desc);
  keepPanel(panelServices, panel);
  // Description word 0 carries the global used to find the raster services, and every canvas,
  // including the four frame strips, gets the same services before anything renders.
  const LWRasterFuncs* rasters = lookUpRasterServices(desc->words[0].global);
  for (RasterCanvas* canvas : {&titleCanvas_, &headerCanvas_, &bodyCanvas_, &vbarCanvas_, &hbarCanvas_, &cornerCanvas_,
                               &frameTop_, &frameBottom_, &frameLeft_, &frameRight_})
    canvas->setServices(rasters);
  title_ = desc->label != nullptr ? desc->label : "";
  listFlags_ = static_cast<int>(desc->words[1].number);
  // The column array ends at the first entry with flags 0, and a null pointer gives no columns;
  // null titles become empty strings.
  for (auto* c = static_cast<const ListColumnDesc*>(desc->words[4].pointer); c != nullptr && c->flags != 0; ++c)
    columns_.push_back(ListColumn{c->flags, c->title != nullptr ? c->title : "", c->width});

  // Example: 10 rows, a title and no LIST_HBAR_NEVER give 10*16 + 17 + 44 = 221; the same list
  // without a title is 20 shorter, 201.
  if (const int rows = static_cast<int>(desc->words[2].number); rows != 0) {
    height_ = rows * kListRowHeight + ((listFlags_ & LIST_HBAR_NEVER) == 0 ? kScrollBarThickness : 0) -
              (title_.empty() ? kListTitleHeight : 0) + 44;
  }
  if (desc->words[3].number != 0) {
    // Example: columns 100 and 80 wide without LIST_VBAR_NEVER give 180 + 17 = 197.
    width_ = columnsWidth() + ((listFlags_ & LIST_VBAR_NEVER) == 0 ? kScrollBarThickness : 0);
  }
  finishCreation();
  redraw();
  return true;
}

// ---------------------------------------------------------------- Control slots

bool ColumnListControl::getValue(void* destination) {
  // A null destination falls back to value_; with both null nothing is written. The copied int is
  // -1 when no row is current.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  std::memcpy(target, &currentRow_, sizeof currentRow_);
  return true;
}

bool ColumnListControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  int row = -1;
  std::memcpy(&row, from, sizeof row);
  // No LIST_SELECTION_CHANGED is raised; a row outside 0 to count-1 clears the selection.
  selectRow(row, false);
  return true;
}

void ColumnListControl::setPosition(int x, int y) {
  // The base call comes first so the full re-render uses the new geometry.
  CustomControl::setPosition(x, y);
  redraw();
}

void ColumnListControl::setSize(int width, int height) {
  CustomControl::setSize(width, height);
  redraw();
}

void ColumnListControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void ColumnListControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

// Hiding the page copies the erased canvases, which blanks the list's area.
void ColumnListControl::setShown(bool shown) {
  shown_ = shown;
  // renderRegions returns every region it rendered, and all of them are blitted, not only the ones
  // asked for.
  blitRegions(renderRegions(REGION_ALL));
}

// The first paint needs the handler: it answers the row count and the cells.
void ColumnListControl::setEventHandler(EventHandler handler, void* userData) {
  CustomControl::setEventHandler(handler, userData);
  redraw();
}

void ColumnListControl::onDraw(int) {
  // Only copies the canvases already rendered; nothing is re-rendered here.
  if (shown_ && isVisible()) copyRegions(REGION_ALL);
}

// ---------------------------------------------------------------- model

ListEvent& ColumnListControl::ask(int kind, int a, int b) {
  event_.kind = kind;
  event_.a = a;
  event_.b = b;
  // A handler that does not answer leaves zeros, which a row count reads as no rows.
  std::fill(std::begin(event_.answer), std::end(event_.answer), 0);
  raise(&event_);
  // The reference is to the one member record, so its answers must be read before the next ask
  // overwrites them.
  return event_;
}

// Rows added since the last count start unselected; flags of rows that went
// away are dropped, so they do not come back selected.
void ColumnListControl::queryRowCount() {
  const std::intptr_t answer = ask(LIST_ROW_COUNT, 0, 0).answer[0];
  // An answer outside 1 to kMaximumRows counts as 0; for example, -5 or 2,000,000 both give an
  // empty list.
  rowCount_ = answer > 0 && answer <= kMaximumRows ? static_cast<int>(answer) : 0;
  selected_.resize(static_cast<std::size_t>(rowCount_), 0);
  // Keeps the current row inside the new count.
  if (currentRow_ >= rowCount_) currentRow_ = -1;
}

void ColumnListControl::relayout() {
  ListLayoutInput in;
  in.width = width_;
  in.height = height_;
  in.hasTitle = !title_.empty();
  in.titleTextWidth = draw_.textWidth(title_.c_str());
  in.header = (listFlags_ & LIST_NO_HEADER) == 0;
  in.listFlags = listFlags_;
  in.rows = rowCount_;
  in.columnsWidth = columnsWidth();
  // Feeds back the last horizontal-bar decision, and the new one is stored after, so each layout
  // starts from the previous one.
  in.hbarBefore = hbarBefore_;
  // The offsets are passed by reference and clamped in place to the new sizes.
  layout_ = computeListLayout(in, verticalOffset_, horizontalOffset_);
  hbarBefore_ = layout_.hbar.shown;
}

int ColumnListControl::columnsWidth() const {
  int sum = 0;
  for (const ListColumn& c : columns_) sum += c.width;
  return sum;
}

int ColumnListControl::columnAt(int contentX) const {
  int right = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    right += columns_[i].width;
    // Example: widths 100 and 80 map x 0 to 99 to column 0, 100 to 179 to column 1, and 180 to -1;
    // a negative x gives column 0.
    if (right > contentX) return static_cast<int>(i);
  }
  return -1;
}

int ColumnListControl::columnLeft(int column) const {
  int left = 0;
  // A column past the end gives the total width; with widths 100 and 80, column 1 starts at 100.
  for (int i = 0; i < column && i < static_cast<int>(columns_.size()); ++i) left += columns_[i].width;
  return left;
}

// ---------------------------------------------------------------- selection

void ColumnListControl::selectRow(int row, bool notify) {
  // Counting first means the range check uses the owner's present row count.
  queryRowCount();
  std::fill(selected_.begin(), selected_.end(), 0);
  // Any out-of-range row, including -1, leaves nothing selected.
  if (row >= 0 && row < rowCount_) {
    currentRow_ = row;
    selected_[static_cast<std::size_t>(row)] = 1;
  } else {
    currentRow_ = -1;
  }
  redrawRegions(REGION_SELECTION);
  // b is at most 1 here, since at most one flag was set.
  if (notify) ask(LIST_SELECTION_CHANGED, currentRow_, selectedCount());
}

void ColumnListControl::toggleRow(int row, bool on) {
  queryRowCount();
  // An out-of-range row returns without a redraw or an event.
  if (row < 0 || row >= rowCount_) return;
  if (on) {
    currentRow_ = row;
    selected_[static_cast<std::size_t>(row)] = 1;
  } else {
    selected_[static_cast<std::size_t>(row)] = 0;
    // Unselecting the current row leaves no current row, while other flags stay.
    if (currentRow_ == row) currentRow_ = -1;
  }
  redrawRegions(REGION_SELECTION);
  ask(LIST_SELECTION_CHANGED, currentRow_, selectedCount());
}

void ColumnListControl::selectRange(int anchor, int row, bool on) {
  queryRowCount();
  // Both ends must be existing rows, or nothing changes.
  if (anchor < 0 || anchor >= rowCount_ || row < 0 || row >= rowCount_) return;
  const int first = std::min(anchor, row);
  const int last = std::max(anchor, row);
  for (int i = first; i <= last; ++i) selected_[static_cast<std::size_t>(i)] = 1;
  if (on) {
    // Example: anchor 7 and row 3 flag rows 3 to 7 and make 7 current.
    currentRow_ = anchor;
  } else if (currentRow_ >= first && currentRow_ <= last) {
    currentRow_ = -1;
  }
  redrawRegions(REGION_SELECTION);
  ask(LIST_SELECTION_CHANGED, currentRow_, selectedCount());
}

bool ColumnListControl::isRowSelected(int row) const {
  // Checked against the count from the last query, not a fresh one.
  return row >= 0 && row < rowCount_ && selected_[static_cast<std::size_t>(row)] != 0;
}

int ColumnListControl::selectedCount() const {
  return static_cast<int>(std::count_if(selected_.begin(), selected_.end(), [](std::uint8_t f) { return f != 0; }));
}

// The nothrow form returns null when allocation fails.
Control* createColumnListControl(GlobalFunc) { return new (std::nothrow) ColumnListControl(); }
