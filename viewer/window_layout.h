#pragma once
// Where everything sits in the window, for the window's size now. The window
// stands for the simulated host's screen: a panel at screen position (x, y)
// shows at window pixel (x, y), so the module's pointer warps land where it
// means them.
//
//   +------------------+------------------+-----------+
//   | Top              | Perspective      |  items    |
//   |                  |                  |           |
//   +------------------+------------------+           |
//   | Front            | Right            |           |
//   |                  |                  |           |
//   +------------------+------------------+-----------+
//   | |< < > >|  ======== scrub bar ========  frame  fps |
//   +--------------------------------------------------+
//   | status line                                      |
//   +--------------------------------------------------+
//
// The views take all the room beside the item list and above the timeline;
// panels float over them. The timeline runs the window's whole width, so that
// even the smallest window has a pixel for every frame of a long scene.

#include <array>

#include "render/scene_views.h"
#include "simhost/pixel_buffer.h"
#include "simhost/window_system.h"

namespace flexhost {

struct WindowLayout {
  static constexpr int kDefaultWidth = 1300;
  static constexpr int kDefaultHeight = 900;
  // Smaller than this the views would be too small to read.
  static constexpr int kMinimumWidth = 720;
  static constexpr int kMinimumHeight = 520;
  static constexpr int kSideWidth = 220;
  static constexpr int kTimelineHeight = 36;
  static constexpr int kStatusHeight = 24;
  static constexpr int kItemRowHeight = 20;
  static constexpr int kTitleBarHeight = 20;  // above each panel's client area
  static constexpr int kButtonWidth = 40;

  int width = kDefaultWidth;
  int height = kDefaultHeight;

  simhost::Rect views() const { return {0, 0, width - kSideWidth, height - kStatusHeight - kTimelineHeight}; }
  // The four views in the window (the views' area starts at the window's corner).
  std::array<ViewPlace, 4> viewPlaces() const { return fourViews(views().w, views().h); }
  simhost::Rect perspectiveView() const;
  simhost::Rect timeline() const { return {0, views().h, width, kTimelineHeight}; }
  // The timeline's buttons, left to right.
  enum class Button { First, StepBack, PlayPause, StepForward, Last, Count };
  simhost::Rect button(Button which) const;
  simhost::Rect scrubBar() const;
  simhost::Rect timelineText() const;
  simhost::Rect items() const { return {views().w, 0, kSideWidth, views().h}; }
  // Row `index` of the item list (the first row under its heading).
  simhost::Rect itemRow(int index) const;
  // The row under a window point, or -1.
  int itemRowAt(int x, int y) const;
  simhost::Rect status() const { return {0, height - kStatusHeight, width, kStatusHeight}; }
  // The unsaved-changes question in the middle of the window, and its buttons
  // "Save" (0), "Don't Save" (1) and "Cancel" (2).
  simhost::Rect questionBox() const { return {width / 2 - 200, height / 2 - 60, 400, 120}; }
  simhost::Rect questionButton(int index) const {
    return {width / 2 - 200 + 20 + index * 125, height / 2 + 60 - 40, 110, 26};
  }
  // Where a panel opened off the visible area is put: a cascade over the top view, under its name.
  static simhost::ScreenPoint panelHome(int index);

  // Frames along the scrub bar: the frame under window x, and the x of a frame.
  int frameAt(int x, int first, int last) const;
  int scrubX(int frame, int first, int last) const;
};

}  // namespace flexhost
