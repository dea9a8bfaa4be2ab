/*
 * WindowSystem keeps a virtual pointer, ShowCursor's display counter, the focused window and a
 * clock, and records each pointer and focus call in order. Outside Windows, the extern "C"
 * functions forward to the current host's WindowSystem and return 0 or null when no host is
 * current.
 */
#include "simhost/window_system.h"

#include "simhost/host.h"

namespace simhost {

WindowSystem::WindowSystem() = default;

std::vector<ScreenPoint> WindowSystem::warps() const {
  std::vector<ScreenPoint> out;
  for (const PointerCall& c : calls_)
    if (c.kind == PointerCall::Warp) out.push_back(c.at);
  return out;
}

void WindowSystem::warp(ScreenPoint p) {
  pointer_ = p;
  // A warp is recorded with the current counter, which it leaves unchanged.
  calls_.push_back({PointerCall::Warp, p, counter_});
}

int WindowSystem::show(bool show) {
  if (show) {
    ++counter_;
    ++shows_;
  } else {
    --counter_;
    ++hides_;
  }
  // Hides and shows are recorded at the pointer's current position.
  calls_.push_back({show ? PointerCall::Show : PointerCall::Hide, pointer_, counter_});
  // The counter is returned as ShowCursor returns it. Two hides from 0 give -2, and one show after
  // that gives -1, so the pointer is still hidden.
  return counter_;
}

void* WindowSystem::setFocus(void* window) {
  void* previous = focus_;
  focus_ = window;
  focusCalls_.push_back(window);
  // Returns the window focused before the call, which is null the first time.
  return previous;
}

}  // namespace simhost

// The exported calls; names and signatures as the module looks them up
// (user32's own: a point is two longs).
struct WinPoint {
  long x;
  long y;
};
// On Windows the module calls user32 itself, and these names are user32's.
#ifndef _WIN32
extern "C" {

__attribute__((visibility("default"))) int GetCursorPos(WinPoint* point) {
  simhost::Host* h = simhost::Host::current();
  if (!h || !point) return 0;
  const simhost::ScreenPoint p = h->windowSystem().pointer();
  // The int coordinates are widened into the long fields of user32's point layout.
  point->x = p.x;
  point->y = p.y;
  return 1;
}

__attribute__((visibility("default"))) int SetCursorPos(int x, int y) {
  simhost::Host* h = simhost::Host::current();
  if (!h) return 0;
  h->windowSystem().warp({x, y});
  return 1;
}

__attribute__((visibility("default"))) int ShowCursor(int show) {
  simhost::Host* h = simhost::Host::current();
  return h ? h->windowSystem().show(show != 0) : 0;
}

__attribute__((visibility("default"))) void* SetFocus(void* window) {
  simhost::Host* h = simhost::Host::current();
  return h ? h->windowSystem().setFocus(window) : nullptr;
}

__attribute__((visibility("default"))) unsigned GetTickCount() {
  simhost::Host* h = simhost::Host::current();
  return h ? h->windowSystem().ticks() : 0;
}

}  // extern "C"
#endif  // _WIN32
