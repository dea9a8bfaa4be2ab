#pragma once
// The window system's pointer calls as the drag buttons find them in the
// process: this test executable defines GetCursorPos, SetCursorPos and
// ShowCursor over a virtual pointer (the executable exports its symbols so
// that the lookup by name finds them).

#include <string>
#include <vector>

struct PointerFake {
  static inline long x = 0;
  static inline long y = 0;
  // Like the window system's display counter: the pointer shows while >= 0.
  static inline int showCounter = 0;
  // "get", "set x y", "hide", "show", in call order.
  static inline std::vector<std::string> calls;

  static void reset(long atX, long atY) {
    x = atX;
    y = atY;
    showCounter = 0;
    calls.clear();
  }
  static int count(const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};
