#pragma once
// The simulated host's open panels as windows inside the view: each drawn
// from its framebuffer under a title bar, in front-to-back order, and fed
// with the real mouse and keyboard through the host's scripted input.
//
// Window coordinates are the simulated screen's: a panel at screen (x, y)
// shows its client area at window (x, y). Pointer motion goes to the host as
// moves relative to where the host's pointer is, so that a drag button that
// warps the pointer back to its centre keeps working; the window follows the
// host's warps and hiding (see syncPointer).

#include <optional>
#include <string>

#include "lwsdk/lw_panel.h"
#include "simhost/panel_service.h"

namespace flexhost {

class PanelWindows {
 public:
  explicit PanelWindows(simhost::PanelService& service) : service_(service) {}

  // Puts panels that opened off the visible area where they can be seen.
  void arrange(int windowWidth, int windowHeight);
  void draw(simhost::PixelBuffer& canvas) const;

  // The open panel whose window (title bar included) is under a point, front first; null when none.
  simhost::Panel* at(int x, int y) const;
  // True while a panel has the mouse: a button pressed on it is held, or its title bar is being dragged.
  bool capturing() const;

  // --- input, queued on the host's script; run() delivers it ---
  // `modal`: a blocking panel is running; only the front panel may take input.
  // Returns false when the press was not on a panel.
  bool press(int x, int y, simhost::MouseButton button, int qualifiers, bool modal);
  void move(int x, int y);
  void release(simhost::MouseButton button, int qualifiers);
  // A key code as the host's panels take them (printable bytes, 8, 9, 13, 27, ...).
  void key(int code, int qualifiers);
  void type(const std::string& utf8);
  void run() { service_.input().run(); }

  // The host's pointer state for the real pointer: where the module last warped
  // it (since the previous call) and whether it is shown.
  struct PointerSync {
    std::optional<simhost::ScreenPoint> warpTo;
    bool shown = true;
  };
  PointerSync syncPointer();

  std::string describe() const;  // every open panel and its host controls, one line each, for --trace

 private:
  static simhost::Rect titleBar(const simhost::Panel& panel);
  static simhost::Rect closeBox(const simhost::Panel& panel);

  simhost::PanelService& service_;
  // The panel whose title bar is being dragged, and the grab point within it.
  LWPanelID moving_ = nullptr;
  int grabX_ = 0, grabY_ = 0;
  std::vector<LWPanelID> arranged_;  // panels already placed once
  int placed_ = 0;
};

}  // namespace flexhost
