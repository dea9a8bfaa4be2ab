/*
 * Works out where the timeline's parts, the item rows and the perspective view sit for the current
 * window size, each from the header's views(), timeline() and items(). Buttons run left to right
 * from the timeline's left edge, and the scrub bar fills the room between the last button and the
 * text area on the right. frameAt and scrubX map between window x and frame number along the same
 * inset span of the bar, so each roughly undoes the other.
 */
#include "viewer/window_layout.h"

#include <algorithm>
#include <cmath>

namespace flexhost {

namespace {
constexpr int kGap = 4;
constexpr int kItemHeading = 26;  // "Items" above the first row
constexpr int kScrubMargin = 6;   // the bar's ends stay clear of its frame
constexpr int kTextWidth = 220;
}  // namespace

simhost::Rect WindowLayout::perspectiveView() const {
  for (const ViewPlace& place : viewPlaces())
    if (place.kind == ViewKind::Perspective) return {place.x, place.y, place.w, place.h};
  // An empty rect if fourViews gives no perspective view.
  return {};
}

simhost::Rect WindowLayout::button(Button which) const {
  const int index = static_cast<int>(which);
  const simhost::Rect t = timeline();
  // Each button takes its width plus one gap, so PlayPause (index 2) starts at t.x + 4 + 2 * 44 =
  // t.x + 92.
  return {t.x + kGap + index * (kButtonWidth + kGap), t.y + kGap, kButtonWidth, t.h - 2 * kGap};
}

simhost::Rect WindowLayout::scrubBar() const {
  const simhost::Rect t = timeline();
  const simhost::Rect lastButton = button(Button::Last);
  // At width 1300, Last sits at x 180 with width 40, so the bar starts at 228 and is 1300 - 220 -
  // 228 = 852 wide.
  const int x = lastButton.x + lastButton.w + 2 * kGap;
  return {x, t.y + kGap, t.x + t.w - kTextWidth - x, t.h - 2 * kGap};
}

simhost::Rect WindowLayout::timelineText() const {
  const simhost::Rect t = timeline();
  return {t.x + t.w - kTextWidth + kGap, t.y, kTextWidth - kGap, t.h};
}

simhost::Rect WindowLayout::itemRow(int index) const {
  const simhost::Rect side = items();
  return {side.x + kGap, side.y + kItemHeading + index * kItemRowHeight, side.w - 2 * kGap, kItemRowHeight};
}

int WindowLayout::itemRowAt(int x, int y) const {
  const simhost::Rect first = itemRow(0);
  // Only the left, right and top are checked, so any y below the heading gives a row index,
  // however large.
  if (x < first.x || x >= first.x + first.w || y < first.y) return -1;
  return (y - first.y) / kItemRowHeight;
}

simhost::ScreenPoint WindowLayout::panelHome(int index) {
  // The cascade repeats every eight panels: index 9 gives step 1, so (40, 72).
  const int step = index % 8;
  return {16 + 24 * step, kTitleBarHeight + 28 + 24 * step};
}

int WindowLayout::frameAt(int x, int first, int last) const {
  const simhost::Rect bar = scrubBar();
  const int from = bar.x + kScrubMargin;
  const int to = bar.x + bar.w - kScrubMargin;
  // An empty frame range or a bar too narrow for its margins gives first.
  if (last <= first || to <= from) return first;
  // The clamp sends points past either end to first or last: with from 234, to 1074 and frames 0
  // to 100, x 654 gives share 0.5 and frame 50.
  const double share = std::clamp(static_cast<double>(x - from) / (to - from), 0.0, 1.0);
  return first + static_cast<int>(std::lround(share * (last - first)));
}

int WindowLayout::scrubX(int frame, int first, int last) const {
  const simhost::Rect bar = scrubBar();
  const int from = bar.x + kScrubMargin;
  const int to = bar.x + bar.w - kScrubMargin;
  // A range of one frame puts it at the bar's left end.
  if (last <= first) return from;
  const double share = std::clamp(static_cast<double>(frame - first) / (last - first), 0.0, 1.0);
  return from + static_cast<int>(std::lround(share * (to - from)));
}

}  // namespace flexhost
