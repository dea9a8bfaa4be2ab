/*
 * Places the list's title, frame, header, body, scroll bars and corner from the control size, row
 * count and column widths, and clamps the caller's scroll offsets in the same pass. The vertical
 * bar is decided first from the horizontal bar's previous state, then the horizontal bar from the
 * vertical one. The body size then fixes the clamped offsets, the canvas sizes and each bar's
 * thumb.
 */
#include "panel/controls/column_list_layout.h"

#include <algorithm>
#include <cmath>

int clampScrollOffset(int offset, int content, int visible) {
  if (content <= visible) return 0;
  // Example: content 500, visible 200 and offset 350 give 300; content 100 with visible 150 gives
  // 0 for any offset.
  return std::clamp(offset, 0, content - visible);
}

namespace {

// A track too short for its buttons, or nothing to show, gives ratio 0 and a
// thumb of length 1 rather than a division by zero.
void placeThumb(ScrollBarLayout& bar, int visible, int offset) {
  bar.ratio = bar.usable > 0 && bar.content > 0 ? static_cast<double>(bar.usable) / bar.content : 0.0;
  bar.thumbLength = static_cast<int>(visible * bar.ratio);
  if (bar.thumbLength < 1) bar.thumbLength = 1;
  // Example: usable 100, content 400 and visible 200 give ratio 0.25 and a thumb 50 long; offset
  // 40 starts it at 16 + 10 = 26.
  bar.thumbStart = kScrollButtonLength + static_cast<int>(std::ceil(offset * bar.ratio));
}

bool decide(int flags, int never, int always, bool overflow) {
  // A never bit wins over an always bit; with neither, the overflow decides.
  if ((flags & never) != 0) return false;
  if ((flags & always) != 0) return true;
  return overflow;
}

}  // namespace

ListLayout computeListLayout(const ListLayoutInput& in, int& verticalOffset, int& horizontalOffset) {
  ListLayout out;
  const int T = in.hasTitle ? kListTitleHeight : 0;
  out.titleHeight = T;
  if (in.hasTitle) out.title = PixelRect{0, 0, in.titleTextWidth + 5, kListTitleHeight};
  // The frame runs from below the title to 8 pixels above the control's bottom.
  out.frame = PixelRect{0, T, in.width, in.height - kListBottomMargin};
  const int FW = out.frame.right - out.frame.left;
  const int FH = out.frame.bottom - out.frame.top;
  const int headerHeight = in.header ? kListHeaderHeight : 0;

  // Vertical first, against the body as high as the horizontal bar left it last time.
  const int bodyHeightBefore = FH - headerHeight - (in.hbarBefore ? kScrollBarThickness : 0);
  // Example: a frame 200 high with a header and an earlier horizontal bar leaves 167; 11 rows need
  // 176, so the bar shows.
  out.vbar.shown = decide(in.listFlags, LIST_VBAR_NEVER, LIST_VBAR_ALWAYS, in.rows * kListRowHeight > bodyHeightBefore);
  const int V = out.vbar.shown ? kScrollBarThickness : 0;
  // The horizontal test takes the vertical bar's width away first, so showing one bar can make the
  // other necessary.
  out.hbar.shown = decide(in.listFlags, LIST_HBAR_NEVER, LIST_HBAR_ALWAYS, in.columnsWidth > FW - V);
  const int S = out.hbar.shown ? kScrollBarThickness : 0;

  const int BW = FW - V;
  const int BH = FH - headerHeight - S;
  const int contentHeight = in.rows * kListRowHeight;
  verticalOffset = clampScrollOffset(verticalOffset, contentHeight, BH);
  horizontalOffset = clampScrollOffset(horizontalOffset, in.columnsWidth, BW);

  if (in.header) {
    out.header = PixelRect{0, T, FW - V, T + kListHeaderHeight};
    out.headerCanvasWidth = std::max(in.columnsWidth, FW - V);
  }
  const int bodyTop = T + headerHeight;
  out.body = PixelRect{0, bodyTop, BW, bodyTop + BH};
  out.bodyCanvasWidth = std::max(BW, in.columnsWidth);
  // The body canvas holds all content and is at least the visible body, so scrolling only changes
  // where it is copied from.
  out.bodyCanvasHeight = std::max(BH, contentHeight);

  if (out.vbar.shown) {
    out.vbar.track = PixelRect{FW - kScrollBarThickness, T, FW, T + FH - S};
    // The track loses both 16-pixel buttons; a short frame can make this zero or negative, which
    // placeThumb handles.
    out.vbar.usable = FH - S - 2 * kScrollButtonLength;
    out.vbar.content = std::max(contentHeight, BH);
    placeThumb(out.vbar, BH, verticalOffset);
  }
  if (out.hbar.shown) {
    out.hbar.track = PixelRect{0, out.frame.bottom - kScrollBarThickness, FW - V, out.frame.bottom};
    out.hbar.usable = FW - V - 2 * kScrollButtonLength;
    out.hbar.content = std::max(in.columnsWidth, BW);
    placeThumb(out.hbar, BW, horizontalOffset);
  }
  if (out.vbar.shown && out.hbar.shown) {
    out.corner = PixelRect{FW - kScrollBarThickness, out.frame.bottom - kScrollBarThickness, FW, out.frame.bottom};
  }
  return out;
}
