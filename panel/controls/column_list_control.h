#pragma once
// ColumnListControl: the self-drawn list of the panels. It stores no rows:
// before every paint it asks its owner, through its event handler, how many
// rows there are and what each cell shows, and keeps only the selection
// flags, the columns, the scroll offsets and its layout. The whole header
// and body are rendered into canvases as large as their content, so
// scrolling only copies from another place.

#include <cstdint>
#include <string>
#include <vector>

#include "panel/controls/column_list_layout.h"
#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

// Flags of a column.
enum ListColumnFlags : int {
  COLUMN_TEXT = 0x01,
  COLUMN_CHECK = 0x02,
  COLUMN_ICON = 0x04,
  COLUMN_ICON_TEXT = 0x08,
  COLUMN_CENTER = 0x80,
  COLUMN_RIGHT = 0x100,
};

// A column as the owner describes it (description word 20 points at an
// array of these, ended by one with flags 0).
struct ListColumnDesc {
  int flags;
  const char* title;
  int width;
};

struct ListColumn {
  int flags = 0;
  std::string title;
  int width = 0;
};

// What the list raises and asks.
enum ListEventKind : int {
  LIST_SELECTION_CHANGED = 1,  // a: current row or -1, b: selected count
  LIST_CLICK = 2,              // a: row or -1 for the header, b: column or -1
  LIST_DOUBLE_CLICK = 3,       // as LIST_CLICK; raised before it
  LIST_VERTICAL_SCROLL = 4,    // a: offset, b: offset when the thumb drag began
  LIST_HORIZONTAL_SCROLL = 5,  // likewise
  LIST_PAN = 6,                // a: vertical offset, b: horizontal offset
  LIST_ROW_COUNT = 7,          // answer 0: the number of rows
  LIST_FIRST_ROW_PAINT = 8,    // a: row
  LIST_ROW_PAINT = 9,          // a: row
  LIST_CELL = 10,              // a: row, b: column; answers below
};

// Answer words of LIST_CELL.
enum ListCellAnswer : int {
  CELL_TEXT = 0,         // const char*, or null
  CELL_CHECKED = 1,
  CELL_ICON = 2,         // ListIconKind
  CELL_ITEM_COLOR = 3,   // 0 to 14
  CELL_PLACEHOLDER = 4,
  CELL_DISABLED = 5,
};

enum ListIconKind : int { ICON_OBJECT = 0, ICON_LIGHT = 1, ICON_CAMERA = 2, ICON_BONE = 3 };

// The event record; the six answer words are zeroed before every call.
struct ListEvent {
  int kind = 0;
  int a = 0;
  int b = 0;
  std::intptr_t answer[6] = {};
};

// Regions for redrawRegions and copyRegions.
enum ListRegion : int {
  REGION_TITLE = 0x01,
  REGION_HEADER = 0x02,
  REGION_BODY = 0x04,            // contents
  REGION_SELECTION = 0x08,       // body with the selection
  REGION_VERTICAL_BAR = 0x10,
  REGION_HORIZONTAL_BAR = 0x20,
  REGION_ALL = 0x3f,
};

// What a press started, held until the release.
enum ListDragMode : int {
  DRAG_NONE = 0,
  DRAG_ROW = 1,
  DRAG_HEADER = 2,
  DRAG_VERTICAL_THUMB = 4,
  DRAG_PAGE_UP = 5,
  DRAG_PAGE_DOWN = 6,
  DRAG_LINE_UP = 7,
  DRAG_LINE_DOWN = 8,
  DRAG_HORIZONTAL_THUMB = 10,
  DRAG_PAGE_LEFT = 11,
  DRAG_PAGE_RIGHT = 12,
  DRAG_LINE_LEFT = 13,
  DRAG_LINE_RIGHT = 14,
  DRAG_RIGHT_BUTTON = 15,
  DRAG_PAN = 16,
};

class ColumnListControl : public CustomControl {
 public:
  static constexpr int kDoubleClickMs = 500;
  static constexpr int kBorderGrip = 3;     // pixels either side of a column border that grab it
  static constexpr int kMinimumColumn = 6;  // a resize stops this far short of either far edge
  static constexpr int kMaximumRows = 1 << 20;  // keeps rows x 16 within an int; a larger answer counts as none

  ColumnListControl() = default;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The current row (an int).
  bool getValue(void* destination) override;
  // Selects the row given (an int) without an event.
  bool setValue(const void* source) override;
  void setPosition(int x, int y) override;
  void setSize(int width, int height) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void redraw() override { redrawRegions(REGION_ALL); }
  void refresh() override { copyRegions(REGION_ALL); }
  void setShown(bool shown) override;
  void setEventHandler(EventHandler handler, void* userData) override;
  void onDraw(int mode) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;

  // ------------------------------------------------------------ for owners
  void redrawRegions(int regions);
  void copyRegions(int regions);
  int currentRow() const { return currentRow_; }
  void selectRow(int row, bool notify);
  void toggleRow(int row, bool on);
  void selectRange(int anchor, int row, bool on);
  bool isRowSelected(int row) const;
  int selectedCount() const;

  // ------------------------------------------------------------ for tests and owners
  int rowCount() const { return rowCount_; }
  const std::vector<ListColumn>& columns() const { return columns_; }
  int verticalOffset() const { return verticalOffset_; }
  int horizontalOffset() const { return horizontalOffset_; }
  int dragMode() const { return dragMode_; }
  const ListLayout& layout() const { return layout_; }
  int listFlags() const { return listFlags_; }
  // The clock all lists share: time of the last click that was not a double click.
  static void forgetLastClick() { lastClickTime_ = 0; lastClickKnown_ = false; }

 private:
  // ---- model (column_list_control.cpp)
  ListEvent& ask(int kind, int a, int b);
  void queryRowCount();
  void relayout();
  int columnsWidth() const;
  // The column at x of the content (from the left edge of the first column), -1 right of the last.
  int columnAt(int contentX) const;
  int columnLeft(int column) const;

  // ---- drawing (column_list_render.cpp)
  // Renders the regions asked for and those whose canvas was made anew; returns them all.
  int renderRegions(int regions);
  // Copies to the panel whether shown or not.
  void blitRegions(int regions);
  void makeCanvases(int& rendered);
  void renderTitle();
  void renderHeader();
  void renderBody();
  void renderSelection();
  void renderRowCells(int row, int top);
  void renderVerticalBar();
  void renderHorizontalBar();
  void renderCorner();
  void renderFrame();

  // ---- mouse (column_list_mouse.cpp)
  int press(int flags, int x, int y);
  void release(int x);
  bool isDoubleClick(int x, int y);
  void pressBody(int flags, int x, int y, bool doubleClick);
  void pressHeader(int x, int y, bool doubleClick);
  void pressVerticalBar(int y);
  void pressHorizontalBar(int x);
  int limitGuide(int guide) const;
  void scrollVertically(int offset);
  void scrollHorizontally(int offset);
  bool dragVertically(int delta, int& offset) const;
  bool dragHorizontally(int delta, int& offset) const;

  std::string title_;
  int listFlags_ = 0;
  std::vector<ListColumn> columns_;
  int rowCount_ = 0;
  std::vector<std::uint8_t> selected_;  // one per row of rowCount_
  int currentRow_ = -1;
  int verticalOffset_ = 0, horizontalOffset_ = 0;
  int verticalAtPress_ = 0, horizontalAtPress_ = 0;
  bool hbarBefore_ = false;
  int dragMode_ = DRAG_NONE;
  int lastX_ = 0, lastY_ = 0;
  int resizeColumn_ = -1;
  int guide_ = 0, leftBound_ = 0, rightBound_ = 0;
  ListEvent event_;
  ListLayout layout_;

  RasterCanvas titleCanvas_, headerCanvas_, bodyCanvas_, vbarCanvas_, hbarCanvas_, cornerCanvas_;
  RasterCanvas frameTop_, frameBottom_, frameLeft_, frameRight_;

  // Shared by every list of the module (one interface thread).
  static inline unsigned lastClickTime_ = 0;
  static inline bool lastClickKnown_ = false;
};

// Registry creator.
Control* createColumnListControl(GlobalFunc global);
