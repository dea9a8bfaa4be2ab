#pragma once
// Where everything sits in the window. The window stands for the simulated
// host's screen: a panel at screen position (x, y) shows at window pixel
// (x, y), so the module's pointer warps land where it means them.
//
//   +-------------+-------------+-------------+-----------+
//   |    top      |    front    | perspective |  items    |
//   +-------------+-------------+-------------+           |
//   | |< < > >|  ====scrub bar====   frame  fps |           |
//   +-------------------------------------------+           |
//   |  (panels float here and anywhere)         |           |
//   +-------------------------------------------+-----------+
//   | status line                                            |
//   +--------------------------------------------------------+

#include "simhost/pixel_buffer.h"
#include "simhost/window_system.h"

namespace flexhost {

struct WindowLayout {
  static constexpr int kViewSize = 360;
  static constexpr int kViewsWidth = 3 * kViewSize;
  static constexpr int kSideWidth = 220;
  static constexpr int kWidth = kViewsWidth + kSideWidth;
  static constexpr int kHeight = 900;
  static constexpr int kTimelineHeight = 36;
  static constexpr int kStatusHeight = 24;
  static constexpr int kItemRowHeight = 20;
  static constexpr int kTitleBarHeight = 20;  // above each panel's client area
  static constexpr int kButtonWidth = 40;

  static simhost::Rect views() { return {0, 0, kViewsWidth, kViewSize}; }
  static simhost::Rect perspectiveView() { return {2 * kViewSize, 0, kViewSize, kViewSize}; }
  static simhost::Rect timeline() { return {0, kViewSize, kViewsWidth, kTimelineHeight}; }
  // The timeline's buttons, left to right.
  enum class Button { First, StepBack, PlayPause, StepForward, Last, Count };
  static simhost::Rect button(Button which);
  static simhost::Rect scrubBar();
  static simhost::Rect timelineText();
  static simhost::Rect items() { return {kViewsWidth, 0, kSideWidth, kHeight - kStatusHeight}; }
  // Row `index` of the item list (the first row under its heading).
  static simhost::Rect itemRow(int index);
  // The row under a window point, or -1.
  static int itemRowAt(int x, int y);
  static simhost::Rect status() { return {0, kHeight - kStatusHeight, kWidth, kStatusHeight}; }
  // The unsaved-changes question in the middle of the window, and its buttons
  // "Save" (0), "Don't Save" (1) and "Cancel" (2).
  static simhost::Rect questionBox() { return {kWidth / 2 - 200, kHeight / 2 - 60, 400, 120}; }
  static simhost::Rect questionButton(int index) {
    return {kWidth / 2 - 200 + 20 + index * 125, kHeight / 2 + 60 - 40, 110, 26};
  }
  // Where a panel opened off the visible area is put: a cascade under the timeline.
  static simhost::ScreenPoint panelHome(int index);

  // Frames along the scrub bar: the frame under window x, and the x of a frame.
  static int frameAt(int x, int first, int last);
  static int scrubX(int frame, int first, int last);
};

}  // namespace flexhost
