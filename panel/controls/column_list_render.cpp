// Drawing of the column list: each region into its canvas, then the canvases
// onto the panel from the scroll offsets.

#include <algorithm>

#include "panel/builtin_glyphs.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/shorten_text.h"
#include "panel/item_colors.h"

namespace {

constexpr Rgb kGlyphNormal{0, 0, 0};
constexpr Rgb kGlyphDisabled{80, 80, 80};
constexpr Rgb kHeaderFill{112, 112, 112};
constexpr Rgb kHeaderDivider{64, 64, 64};
constexpr Rgb kResizeGuide{82, 82, 82};
constexpr Rgb kHeaderBottom{0, 0, 0};
constexpr Rgb kRowFill{128, 128, 128};
constexpr Rgb kRowSeparator{112, 112, 112};
constexpr Rgb kCurrentRow{160, 160, 160};
constexpr Rgb kSelectedRow{144, 144, 144};
constexpr Rgb kTrack{170, 179, 170};
constexpr Rgb kThumbFill{156, 168, 156};
constexpr Rgb kButtonOutline{82, 82, 82};
constexpr Rgb kFrameDark{80, 80, 80};
constexpr Rgb kFrameLight{208, 208, 208};
constexpr Rgb kFrameCorner{144, 144, 144};
// Inset of content from a column's left edge when left-aligned, or from its right edge when
// right-aligned; centred content gets none. It is also the gap between an icon and its text in
// COLUMN_ICON_TEXT columns.
constexpr int kContentMargin = 5;
// Width taken for the check glyph when aligning it and testing whether it fits in the column.
constexpr int kCheckWidth = 10;

// The glyph of an icon kind; empty for a kind without one (the placeholder is drawn then).
const Glyph& iconGlyph(std::intptr_t kind) {
  switch (kind) {
    case ICON_OBJECT: return builtInGlyph(GLYPH_OBJECT);
    case ICON_LIGHT: return builtInGlyph(GLYPH_LIGHT);
    case ICON_CAMERA: return builtInGlyph(GLYPH_CAMERA);
    case ICON_BONE: return builtInGlyph(GLYPH_BONE);
    default: return builtInGlyph(-1);
  }
}

// Left edge of content w wide in a column from left, width wide.
int alignedX(int flags, int left, int width, int w) {
  // Centred content gets no margin. For example, with left 100, width 60 and w 20: centred gives
  // 100 + 40 / 2 = 120, right-aligned gives 100 + 60 - 20 - 5 = 135, and left-aligned gives 105.
  // Content wider than the column centres to a point left of left.
  if ((flags & COLUMN_CENTER) != 0) return left + (width - w) / 2;
  if ((flags & COLUMN_RIGHT) != 0) return left + width - w - kContentMargin;
  return left + kContentMargin;
}

// Recreates a canvas whose size changed; true when it did (its picture is gone).
bool resize(RasterCanvas& canvas, int width, int height) {
  // Negative sizes from the layout are clamped, so a hidden part gets a 0 by 0 canvas.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // The canvas is kept when its size is unchanged and it is ready. It is also kept when either
  // side is zero, so an empty canvas is never remade just because it is not ready. A same-sized
  // canvas that is not ready is recreated.
  if (canvas.width() == width && canvas.height() == height && (canvas.ready() || width == 0 || height == 0))
    return false;
  canvas.create(width, height);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- canvases and copying

void ColumnListControl::makeCanvases(int& rendered) {
  // rendered is an in/out bit mask. Each recreated canvas adds the regions it holds, so
  // renderRegions repaints them even if they were not asked for.
  const ListLayout& l = layout_;
  const int FW = l.frame.width();
  const int FH = l.frame.height();
  if (resize(titleCanvas_, l.title.width(), l.title.height())) rendered |= REGION_TITLE;
  if (resize(headerCanvas_, l.hasHeader() ? l.headerCanvasWidth : 0, l.hasHeader() ? kListHeaderHeight : 0))
    rendered |= REGION_HEADER;
  // The body canvas holds both the rows and the selection drawn over them, so losing it needs both
  // repainted.
  if (resize(bodyCanvas_, l.bodyCanvasWidth, l.bodyCanvasHeight)) rendered |= REGION_BODY | REGION_SELECTION;
  if (resize(vbarCanvas_, l.vbar.shown ? kScrollBarThickness : 0, l.vbar.shown ? l.vbar.track.height() : 0))
    rendered |= REGION_VERTICAL_BAR;
  if (resize(hbarCanvas_, l.hbar.shown ? l.hbar.track.width() : 0, l.hbar.shown ? kScrollBarThickness : 0))
    rendered |= REGION_HORIZONTAL_BAR;
  const bool corner = l.vbar.shown && l.hbar.shown;
  // The corner has no bit of its own. Setting the vertical bar bit is enough because renderRegions
  // and blitRegions handle the corner whenever either bar bit is set.
  if (resize(cornerCanvas_, corner ? kScrollBarThickness : 0, corner ? kScrollBarThickness : 0))
    rendered |= REGION_VERTICAL_BAR;
  // The frame canvases add no bit, since renderFrame runs on every render. Top and bottom are FW +
  // 2 wide to reach the corner pixels beyond the left and right lines, which sit one pixel outside
  // the frame.
  resize(frameTop_, FW + 2, 1);
  resize(frameBottom_, FW + 2, 1);
  resize(frameLeft_, 1, FH);
  resize(frameRight_, 1, FH);
}

// Only the regions actually rendered are copied, including those added because their canvas was
// remade.
void ColumnListControl::redrawRegions(int regions) { copyRegions(renderRegions(regions)); }

int ColumnListControl::renderRegions(int regions) {
  // The row count and layout are refreshed first because makeCanvases sizes every canvas from
  // layout_ and the body loops over rowCount_.
  queryRowCount();
  relayout();
  // A canvas made anew has lost its picture, so it is rendered whatever was asked.
  makeCanvases(regions);
  if ((regions & REGION_TITLE) != 0) renderTitle();
  if ((regions & REGION_HEADER) != 0) renderHeader();
  if ((regions & REGION_BODY) != 0) renderBody();
  // The selection is drawn after the body because it paints onto the body canvas over the rows.
  if ((regions & REGION_SELECTION) != 0) renderSelection();
  if ((regions & REGION_VERTICAL_BAR) != 0) renderVerticalBar();
  if ((regions & REGION_HORIZONTAL_BAR) != 0) renderHorizontalBar();
  if ((regions & (REGION_VERTICAL_BAR | REGION_HORIZONTAL_BAR)) != 0) renderCorner();
  renderFrame();
  // The returned mask includes regions added by makeCanvases, so copyRegions copies what was
  // repainted.
  return regions;
}

void ColumnListControl::copyRegions(int regions) {
  // A control that is not shown_ keeps its canvases current but puts nothing on the panel.
  if (shown_) blitRegions(regions);
}

void ColumnListControl::blitRegions(int regions) {
  const ListLayout& l = layout_;
  const LWPanelID panel = draw_.panel;
  // Layout rectangles are relative to the control; this shifts them by x_, y_ to panel
  // coordinates.
  auto at = [this](const PixelRect& r) { return PixelRect{x_ + r.left, y_ + r.top, x_ + r.right, y_ + r.bottom}; };
  if ((regions & REGION_TITLE) != 0 && l.title.width() > 0) titleCanvas_.blit(0, 0, panel, at(l.title));
  const int T = l.titleHeight;
  // The four frame lines are copied on every call whatever regions holds. They surround the area
  // below the title: top one pixel above it, left one pixel left of x_, right at x_ + width_,
  // bottom kListBottomMargin above the control's bottom.
  frameTop_.blit(panel, x_ - 1, y_ + T - 1);
  frameBottom_.blit(panel, x_ - 1, y_ + height_ - kListBottomMargin);
  frameLeft_.blit(panel, x_ - 1, y_ + T);
  frameRight_.blit(panel, x_ + width_, y_ + T);
  // The header is read from horizontalOffset_ only, so it scrolls sideways with the body but never
  // vertically.
  if ((regions & REGION_HEADER) != 0 && l.hasHeader()) headerCanvas_.blit(horizontalOffset_, 0, panel, at(l.header));
  if ((regions & (REGION_BODY | REGION_SELECTION)) != 0)
    bodyCanvas_.blit(horizontalOffset_, verticalOffset_, panel, at(l.body));
  if ((regions & REGION_VERTICAL_BAR) != 0 && l.vbar.shown) vbarCanvas_.blit(0, 0, panel, at(l.vbar.track));
  if ((regions & REGION_HORIZONTAL_BAR) != 0 && l.hbar.shown) hbarCanvas_.blit(0, 0, panel, at(l.hbar.track));
  if ((regions & (REGION_VERTICAL_BAR | REGION_HORIZONTAL_BAR)) != 0 && l.vbar.shown && l.hbar.shown)
    cornerCanvas_.blit(0, 0, panel, at(l.corner));
}

// ---------------------------------------------------------------- regions

void ColumnListControl::renderTitle() {
  if (!beginRender(titleCanvas_)) return;
  // When ghosted the title is drawn shadowed instead of as normal text, at the same place.
  if (ghosted()) titleCanvas_.shadowedText(title_.c_str(), 2, 0);
  else titleCanvas_.text(title_.c_str(), LWP_NORMAL, 2, 0);
}

void ColumnListControl::renderHeader() {
  if (!beginRender(headerCanvas_)) return;
  RasterCanvas& c = headerCanvas_;
  c.filledRect(kHeaderFill, 0, 0, c.width(), c.height());
  const auto width = [this](const char* text) { return draw_.textWidth(text); };
  int x = 0;
  for (const ListColumn& column : columns_) {
    // Each title is shortened to fit its column, measured with the panel's text width.
    const std::string title = shortenText(column.title.c_str(), column.width, width);
    c.text(title.c_str(), ghosted() ? LWP_DISABLED : LWP_NORMAL, x + kContentMargin, 3);
    x += column.width;
    // The divider sits at the right edge of each column. For example, widths 80 and 60 put
    // dividers at x 80 and 140.
    c.verticalLine(kHeaderDivider, x, 0, kListHeaderHeight);
  }
  // While a column is being resized (resizeColumn_ non-negative), a guide line is drawn at guide_.
  if (resizeColumn_ >= 0) c.verticalLine(kResizeGuide, guide_, 0, kListHeaderHeight);
  c.horizontalLine(kHeaderBottom, 0, kListHeaderHeight - 1, c.width());
}

void ColumnListControl::renderBody() {
  if (!beginRender(bodyCanvas_)) return;
  // The whole canvas is filled first, so any space below the last row shows the row colour.
  bodyCanvas_.filledRect(kRowFill, 0, 0, bodyCanvas_.width(), bodyCanvas_.height());
  for (int row = 0; row < rowCount_; ++row) {
    // The owner is told before each row's cells are asked for, with a distinct event for row 0.
    // Row r starts at r * kListRowHeight.
    ask(row == 0 ? LIST_FIRST_ROW_PAINT : LIST_ROW_PAINT, row, 0);
    renderRowCells(row, row * kListRowHeight);
  }
}

void ColumnListControl::renderSelection() {
  // Rendered over the contents, so there is no erasing here.
  if (!bodyCanvas_.ready() || !shown_ || !isVisible()) return;
  RasterCanvas& c = bodyCanvas_;
  const int width = c.width();
  const bool bevelled = (listFlags_ & LIST_BEVEL_SELECTION) != 0;
  // In bevel mode the current row gets its own marker colour only when more than one row is
  // selected.
  const bool several = selectedCount() > 1;
  for (int row = 0; row < rowCount_; ++row) {
    const int top = row * kListRowHeight;
    // selected_ is indexed by row, so it must hold at least rowCount_ entries.
    const bool selected = selected_[static_cast<std::size_t>(row)] != 0;
    if (bevelled) {
      if (row == currentRow_ || selected) {
        c.bevel(100, 0, top, width, kListRowHeight);
        // The 2 by 14 strip at x 1 marks the current row among several selected rows; otherwise it
        // gets the plain row colour.
        c.filledRect(row == currentRow_ && several ? kCurrentRow : kRowFill, 1, top + 1, 2, 14);
      } else {
        // Rows that are neither current nor selected are outlined, given their strip and separator
        // in the row colour. This paints over any bevel left from an earlier selection.
        c.outline(kRowFill, 0, top, width, kListRowHeight);
        c.filledRect(kRowFill, 1, top + 1, 2, 14);
        c.horizontalLine(kRowSeparator, 0, top + kListRowHeight - 1, width);
      }
      // Bevel mode leaves the cell contents from renderBody untouched.
      continue;
    }
    ask(row == 0 ? LIST_FIRST_ROW_PAINT : LIST_ROW_PAINT, row, 0);
    // Current row wins over selected, which wins over plain. The fill stops one pixel short so the
    // separator line below it shows.
    const Rgb fill = row == currentRow_ ? kCurrentRow : selected ? kSelectedRow : kRowFill;
    c.filledRect(fill, 0, top, width, kListRowHeight - 1);
    c.horizontalLine(kRowSeparator, 0, top + kListRowHeight - 1, width);
    // The fill covered the row's cells, so they are drawn again on top.
    renderRowCells(row, top);
  }
}

void ColumnListControl::renderRowCells(int row, int top) {
  RasterCanvas& c = bodyCanvas_;
  const auto width = [this](const char* text) { return draw_.textWidth(text); };
  int left = 0;
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const ListColumn& col = columns_[column];
    const int colLeft = left;
    // left accumulates column widths, so colLeft is this column's left edge inside the body
    // canvas.
    left += col.width;
    const ListEvent& cell = ask(LIST_CELL, row, static_cast<int>(column));
    // The owner's answer arrives as integer words; CELL_TEXT holds a pointer to the text, and null
    // means the cell has none.
    const auto* text = reinterpret_cast<const char*>(cell.answer[CELL_TEXT]);
    const bool checked = cell.answer[CELL_CHECKED] != 0;
    const std::intptr_t icon = cell.answer[CELL_ICON];
    // The item colour becomes the background passed with the icon glyph.
    const Rgb fill = itemColor(static_cast<int>(cell.answer[CELL_ITEM_COLOR]));
    const bool placeholder = cell.answer[CELL_PLACEHOLDER] != 0;
    // A cell is drawn disabled when the owner says so or when the whole control is ghosted.
    const bool disabled = cell.answer[CELL_DISABLED] != 0 || ghosted();
    const int textColor = disabled ? LWP_DISABLED : LWP_NORMAL;
    const Rgb glyphColor = disabled ? kGlyphDisabled : kGlyphNormal;

    auto drawPlaceholder = [&] {
      const Glyph& bar = builtInGlyph(GLYPH_BAR);
      // The placeholder bar is drawn only when it is narrower than the column, aligned like other
      // content at top + 7.
      if (bar.width() < col.width) c.glyph(bar, glyphColor, alignedX(col.flags, colLeft, col.width, bar.width()), top + 7);
    };
    // Returns the icon's width, 0 when it drew the placeholder instead.
    auto drawIcon = [&](int x) {
      const Glyph& g = iconGlyph(icon);
      if (g.empty()) {
        drawPlaceholder();
        return 0;
      }
      // The icon is drawn only if its right end, measured from colLeft, stays inside the column.
      // Its width is returned even when it did not fit.
      if (x - colLeft + g.width() < col.width) c.glyph(g, glyphColor, fill, x, top + 4);
      return g.width();
    };

    // The placeholder flag draws the bar in addition to whatever the column kind draws below.
    if (placeholder) drawPlaceholder();
    // The kind flags are tested in a fixed order (text, icon, icon with text, check), and the
    // first set flag decides.
    if ((col.flags & COLUMN_TEXT) != 0) {
      if (text == nullptr) {
        drawPlaceholder();
      } else {
        const std::string shown = shortenText(text, col.width, width);
        c.text(shown.c_str(), textColor, alignedX(col.flags, colLeft, col.width, draw_.textWidth(shown.c_str())), top + 2);
      }
    } else if ((col.flags & COLUMN_ICON) != 0) {
      const Glyph& g = iconGlyph(icon);
      drawIcon(alignedX(col.flags, colLeft, col.width, g.width()));
    } else if ((col.flags & COLUMN_ICON_TEXT) != 0) {
      const Glyph& g = iconGlyph(icon);
      const int iconX = alignedX(col.flags, colLeft, col.width, g.width());
      drawIcon(iconX);
      if (text != nullptr) {
        // The text gets the space to the right of the icon plus a margin, whatever the icon's
        // alignment. For a 100-wide column and a 16-wide icon, rest is 79, textLeft is colLeft +
        // 21, and left-aligned text lands at colLeft + 26.
        const int rest = col.width - (g.width() + kContentMargin);
        const std::string shown = shortenText(text, rest, width);
        const int textLeft = colLeft + g.width() + kContentMargin;
        c.text(shown.c_str(), textColor, alignedX(col.flags, textLeft, rest, draw_.textWidth(shown.c_str())), top + 2);
      }
    } else if ((col.flags & COLUMN_CHECK) != 0 && checked) {
      const int x = alignedX(col.flags, colLeft, col.width, kCheckWidth);
      // An unchecked cell in a check column draws nothing, and a checked one only when the glyph
      // fits.
      if (x - colLeft + kCheckWidth < col.width) c.glyph(builtInGlyph(GLYPH_CHECK), glyphColor, x, top + 4);
    }
  }
}

void ColumnListControl::renderVerticalBar() {
  if (!beginRender(vbarCanvas_)) return;
  RasterCanvas& c = vbarCanvas_;
  const int h = c.height();
  c.filledRect(kTrack, 0, 0, c.width(), h);
  // Each end of the track gets a button kScrollButtonLength long, with an arrow glyph at fixed
  // offsets inside it.
  c.framedBox(kButtonOutline, kThumbFill, PixelRect{0, 0, kScrollBarThickness, kScrollButtonLength});
  c.framedBox(kButtonOutline, kThumbFill, PixelRect{0, h - kScrollButtonLength, kScrollBarThickness, h});
  c.glyph(builtInGlyph(GLYPH_UP), kGlyphNormal, 5, 6);
  c.glyph(builtInGlyph(GLYPH_DOWN), kGlyphNormal, 5, h - 10);
  const ScrollBarLayout& bar = layout_.vbar;
  // The thumb position and length come from the layout, in canvas pixels along the track.
  c.framedBox(kButtonOutline, kThumbFill,
              PixelRect{0, bar.thumbStart, kScrollBarThickness, bar.thumbStart + bar.thumbLength});
}

void ColumnListControl::renderHorizontalBar() {
  if (!beginRender(hbarCanvas_)) return;
  RasterCanvas& c = hbarCanvas_;
  const int w = c.width();
  c.filledRect(kTrack, 0, 0, w, c.height());
  c.framedBox(kButtonOutline, kThumbFill, PixelRect{0, 0, kScrollButtonLength, kScrollBarThickness});
  c.framedBox(kButtonOutline, kThumbFill, PixelRect{w - kScrollButtonLength, 0, w, kScrollBarThickness});
  c.glyph(builtInGlyph(GLYPH_LEFT), kGlyphNormal, 6, 5);
  c.glyph(builtInGlyph(GLYPH_RIGHT), kGlyphNormal, w - 10, 5);
  const ScrollBarLayout& bar = layout_.hbar;
  // The thumb runs along x here, mirroring the vertical bar.
  c.framedBox(kButtonOutline, kThumbFill,
              PixelRect{bar.thumbStart, 0, bar.thumbStart + bar.thumbLength, kScrollBarThickness});
}

void ColumnListControl::renderCorner() {
  if (!beginRender(cornerCanvas_)) return;
  // The corner canvas is the square where both bars meet, drawn as one boxed cell.
  cornerCanvas_.framedBox(kButtonOutline, kThumbFill, PixelRect{0, 0, kScrollBarThickness, kScrollBarThickness});
}

void ColumnListControl::renderFrame() {
  // A hidden list leaves erased lines, so hiding its page also hides its frame.
  bool draw = true;
  // Each of the four canvases goes through beginRender; draw holds the result of the last call,
  // for frameRight_.
  for (RasterCanvas* c : {&frameTop_, &frameBottom_, &frameLeft_, &frameRight_}) draw = beginRender(*c);
  if (!draw) return;
  const int top = frameTop_.width();
  // Top and left lines are dark and bottom and right light. The two corner pixels, at the top
  // line's right end and the bottom line's left end, take the middle colour where dark meets
  // light.
  frameTop_.filledRect(kFrameDark, 0, 0, top, 1);
  frameTop_.pixel(kFrameCorner, top - 1, 0);
  frameBottom_.filledRect(kFrameLight, 0, 0, frameBottom_.width(), 1);
  frameBottom_.pixel(kFrameCorner, 0, 0);
  frameLeft_.filledRect(kFrameDark, 0, 0, 1, frameLeft_.height());
  frameRight_.filledRect(kFrameLight, 0, 0, 1, frameRight_.height());
}
