#pragma once
// The window system's pointer as the drag buttons see it: the simulated
// host's virtual pointer, which the executable exports by name. Each reset
// starts a fresh host, so counters and call records start empty.

#include <memory>
#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/window_system.h"

struct PointerFake {
  static void reset(long atX, long atY) {
    host().reset();
    host() = std::make_unique<simhost::Host>();
    system().movePointer({static_cast<int>(atX), static_cast<int>(atY)});
  }
  // The user moving the pointer.
  static void moveBy(long dx, long dy) {
    const simhost::ScreenPoint p = system().pointer();
    system().movePointer({p.x + static_cast<int>(dx), p.y + static_cast<int>(dy)});
  }
  static long x() { return system().pointer().x; }
  static long y() { return system().pointer().y; }
  // Like the window system's display counter: the pointer shows while >= 0.
  static int showCounter() { return system().displayCounter(); }
  // "set x y", "hide", "show", in call order.
  static std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const simhost::PointerCall& c : system().pointerCalls()) {
      switch (c.kind) {
        case simhost::PointerCall::Hide: out.push_back("hide"); break;
        case simhost::PointerCall::Show: out.push_back("show"); break;
        case simhost::PointerCall::Warp:
          out.push_back("set " + std::to_string(c.at.x) + " " + std::to_string(c.at.y));
          break;
      }
    }
    return out;
  }
  static void clearCalls() { system().clearPointerCalls(); }
  static int count(const std::string& call) {
    int n = 0;
    for (const std::string& c : calls()) n += c == call ? 1 : 0;
    return n;
  }

 private:
  static std::unique_ptr<simhost::Host>& host() {
    static std::unique_ptr<simhost::Host> instance;
    return instance;
  }
  static simhost::WindowSystem& system() {
    if (!host()) host() = std::make_unique<simhost::Host>();
    return host()->windowSystem();
  }
};
