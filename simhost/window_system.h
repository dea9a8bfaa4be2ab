#pragma once
// The window-system calls the module finds by name in the host process
// (GetCursorPos, SetCursorPos, ShowCursor, SetFocus, GetTickCount), over a
// virtual pointer, a focus record and a virtual clock that tests drive.
//
// The functions are exported from every executable that links the simulated
// host (simhost/exports.dynlist), so dlsym(RTLD_DEFAULT, ...) in the loaded
// module finds them; each acts on the current host. On Windows the module
// calls user32 directly and nothing reaches this record.

#include <string>
#include <vector>

namespace simhost {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// One call the module made on the pointer, in order.
struct PointerCall {
  enum Kind { Hide, Show, Warp } kind;
  ScreenPoint at;  // pointer position after the call
  int counter;     // display counter after the call (hide and show)
};

class WindowSystem {
 public:
  // The virtual clock starts well after zero, as a machine's uptime does, so
  // a "last click at 0" in a control never looks recent.
  static constexpr unsigned kClockStart = 100000;

  // Out of line on purpose: the host's reference to it links in the exported calls beside it.
  WindowSystem();

  // --- the pointer ---
  ScreenPoint pointer() const { return pointer_; }
  // The user moving the pointer (scripted input); not a warp.
  void movePointer(ScreenPoint p) { pointer_ = p; }
  // ShowCursor's display counter: 0 at start, -1 per hide, +1 per show; shown while >= 0.
  int displayCounter() const { return counter_; }
  bool pointerShown() const { return counter_ >= 0; }
  int hides() const { return hides_; }
  int shows() const { return shows_; }
  // Every hide, show and warp (SetCursorPos) in order.
  const std::vector<PointerCall>& pointerCalls() const { return calls_; }
  std::vector<ScreenPoint> warps() const;
  void clearPointerCalls() { calls_.clear(); }

  // --- focus ---
  void* focus() const { return focus_; }
  const std::vector<void*>& focusCalls() const { return focusCalls_; }  // every SetFocus argument

  // --- clock ---
  unsigned ticks() const { return ticks_; }
  void advance(unsigned milliseconds) { ticks_ += milliseconds; }

  // --- what the exported functions do ---
  void warp(ScreenPoint p);
  int show(bool show);
  void* setFocus(void* window);

 private:
  ScreenPoint pointer_{960, 540};  // the middle of the virtual screen
  int counter_ = 0;
  int hides_ = 0, shows_ = 0;
  std::vector<PointerCall> calls_;
  void* focus_ = nullptr;
  std::vector<void*> focusCalls_;
  unsigned ticks_ = kClockStart;
};

}  // namespace simhost
