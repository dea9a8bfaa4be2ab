#pragma once
// The column list's layout: where the title, header, body, scroll bars and
// frame stand within the control, worked out from the control's size, the
// row count and the columns before every paint. A value type, so mouse
// handling and drawing read the same numbers.

#include "panel/pixel_rect.h"

// Bits of the list flags (description word 17).
enum ListFlags : int {
  LIST_VBAR_ALWAYS = 0x02,
  LIST_HBAR_ALWAYS = 0x04,
  LIST_VBAR_NEVER = 0x08,  // wins over LIST_VBAR_ALWAYS
  LIST_HBAR_NEVER = 0x10,  // wins over LIST_HBAR_ALWAYS
  LIST_NO_HEADER = 0x20,
  LIST_MULTI_SELECT = 0x40,
  LIST_BEVEL_SELECTION = 0x80,
};

inline constexpr int kListRowHeight = 16;
inline constexpr int kListHeaderHeight = 16;
inline constexpr int kListTitleHeight = 20;
inline constexpr int kScrollBarThickness = 17;
inline constexpr int kScrollButtonLength = 16;
inline constexpr int kListBottomMargin = 8;

// One scroll bar. The thumb is given along the track, from the track's start.
struct ScrollBarLayout {
  bool shown = false;
  PixelRect track;      // in control coordinates
  int usable = 0;       // track length between the two buttons
  int content = 0;      // rows x 16 or the column widths, at least the visible size
  double ratio = 0.0;   // usable / content; 0 when either is not positive
  int thumbStart = 0;
  int thumbLength = 1;
};

struct ListLayoutInput {
  int width = 0;
  int height = 0;
  bool hasTitle = false;
  int titleTextWidth = 0;
  bool header = true;
  int listFlags = 0;
  int rows = 0;
  int columnsWidth = 0;     // sum of the column widths
  bool hbarBefore = false;  // the horizontal bar as decided at the previous layout
};

struct ListLayout {
  int titleHeight = 0;
  PixelRect title;
  PixelRect frame;
  PixelRect header;  // empty without a header
  PixelRect body;    // the visible part of the body
  int headerCanvasWidth = 0;
  int bodyCanvasWidth = 0;
  int bodyCanvasHeight = 0;
  ScrollBarLayout vbar;
  ScrollBarLayout hbar;
  PixelRect corner;  // only when both bars are shown

  bool hasHeader() const { return header.height() > 0; }
  int bodyWidth() const { return body.width(); }
  int bodyHeight() const { return body.height(); }
};

// Content not larger than the visible size scrolls nowhere (0); otherwise
// the offset stays within 0 ... content - visible.
int clampScrollOffset(int offset, int content, int visible);

// Decides the bars, then places everything. The offsets are clamped to the
// new sizes first, since the thumbs depend on them.
ListLayout computeListLayout(const ListLayoutInput& in, int& verticalOffset, int& horizontalOffset);
