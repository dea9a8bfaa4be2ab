#pragma once
// Scripted input: what a user does to the panels, as a queue of steps.
//
// Steps are queued by the calls below and delivered in order to the topmost
// open panel (the last opened one still open), in that panel's coordinates:
// - run() delivers every queued step now;
// - a blocking handle (handle(panel, 1), or open with the blocking flag)
//   consumes steps until its panel closes; when the script runs out first,
//   the host closes the panel as a user closing the window would, and logs
//   "panel" "<title>: closed by the host, the script ran out".
// So a test queues the whole session, dialogs included, then runs it.
//
// Pointer: the pointer is one screen position (WindowSystem); a panel point
// is the panel's position + (x, y). moveBy moves relative to wherever the
// pointer is, so it follows the module's warps as a real mouse does.
// A press on a shown, unghosted host control goes to that control (the host
// handles its own controls) and so do the moves and the release that follow;
// elsewhere, button and move events go to the panel's callbacks. While a
// button is held, moves and the release go to the panel that took the press
// (the window has the mouse capture), or nowhere once it is closed. Keys go to
// the host control with the text focus (a clicked or activated entry field),
// else to the panel's key callback and then its key-up callback.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace simhost {

class PanelService;
class Panel;

enum class MouseButton { Left, Middle, Right };

// The user's choice in a context menu the module shows ("ContextMenuServices"):
// an entry by number (negative: cancelled), or by its UTF-8 text when text is
// given. A menu takes the answer that directly follows the step that showed it.
struct MenuAnswer {
  int entry = -1;
  std::string text;
  // Reached as an ordinary step, no menu was shown to take it.
  void operator()(PanelService&) const;
};

class PanelInput {
 public:
  explicit PanelInput(PanelService& service) : service_(service) {}

  // --- the pointer (panel coordinates of the panel the step reaches) ---
  PanelInput& moveTo(int x, int y);
  PanelInput& moveBy(int dx, int dy);
  // Qualifiers are LWMOUSE_QUAL1 / LWMOUSE_QUAL2, also reported as panel attribute 22 meanwhile.
  PanelInput& press(MouseButton button = MouseButton::Left, int qualifiers = 0);
  PanelInput& release(MouseButton button = MouseButton::Left, int qualifiers = 0);
  PanelInput& click(int x, int y, MouseButton button = MouseButton::Left, int qualifiers = 0);
  // Press at (x1, y1), `steps` relative moves that add up to (x2 - x1, y2 - y1), release.
  PanelInput& drag(int x1, int y1, int x2, int y2, int steps = 4, MouseButton button = MouseButton::Left,
                   int qualifiers = 0);

  // --- keys ---
  PanelInput& key(int code, int qualifiers = 0);
  // UTF-8 text: into the focused entry field (as code page 932), else one key per byte.
  PanelInput& type(const std::string& text);

  // --- host controls of the reached panel, found by UTF-8 label (or type name) when the step runs ---
  PanelInput& clickControl(const std::string& label, int qualifiers = 0);
  // Click the control's entry (choice segment, popup menu row after opening it, list row).
  PanelInput& choose(const std::string& label, int entry);
  // Click into the field (component `component` of a vector), type, press Enter.
  PanelInput& enter(const std::string& label, const std::string& text, int component = 0);
  // Click the point `locate` finds on the reached panel when the step runs (a
  // caption the module drew, say); `what` names it when nothing is found.
  using Locator = std::function<std::optional<std::pair<int, int>>(const Panel&)>;
  PanelInput& clickWhere(Locator locate, const std::string& what, MouseButton button = MouseButton::Left,
                         int qualifiers = 0);

  // --- context menus ---
  PanelInput& chooseMenuEntry(int entry);
  PanelInput& chooseMenuEntry(const std::string& text);
  PanelInput& cancelMenu() { return chooseMenuEntry(-1); }
  // The answer queued next, taken off the queue; none when the next step is not one.
  std::optional<MenuAnswer> takeMenuAnswer();

  // --- other ---
  PanelInput& wait(unsigned milliseconds);  // advances the virtual clock (GetTickCount)
  PanelInput& closeWindow();                // the user closes the reached panel
  PanelInput& moveWindow(int x, int y);     // the user drags the reached panel to that screen position
  PanelInput& then(std::function<void()> action);  // runs in order, e.g. to look at a dialog's pixels

  // Delivers every queued step now.
  void run();
  std::size_t pending() const { return steps_.size() - next_; }
  // Delivers the next step; false when there is none.
  bool step();
  void clear();
  int held() const { return held_; }
  void* pressedPanel() const { return pressedPanel_; }
  bool swallowing() const { return swallowRelease_; }  // the held button's press went to the host itself

 private:
  using Step = std::function<void(PanelService&)>;
  PanelInput& add(Step step);
  // Puts the steps of `more` at the front of what is left, so they run next.
  void runNext(PanelInput& more);
  PanelService& service_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int held_ = 0;                  // mouse flag bits of the held button, while delivering
  void* pressedPanel_ = nullptr;  // the panel that took the press: it gets the moves and the release
  bool swallowRelease_ = false;   // the press went to the host itself (a menu, a host button, a ghosted control)
};

}  // namespace simhost
