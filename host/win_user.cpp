#include "host/win_user.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>

#include <cstring>
#endif

namespace {

#ifdef _WIN32

// The real calls of user32 and kernel32, which every Windows host has.
WinUser lookUp() {
  WinUser user;
  user.getCursorPos = [](WinPoint* point) -> int {
    POINT at;
    if (point == nullptr || !GetCursorPos(&at)) return 0;
    point->x = at.x;
    point->y = at.y;
    return 1;
  };
  user.setCursorPos = [](int x, int y) -> int { return SetCursorPos(x, y) ? 1 : 0; };
  user.showCursor = [](int show) -> int { return ShowCursor(show != 0 ? TRUE : FALSE); };
  user.setFocus = [](void* window) -> void* { return SetFocus(static_cast<HWND>(window)); };
  user.getTickCount = []() -> unsigned { return static_cast<unsigned>(GetTickCount()); };
  return user;
}

#else

// The symbols are looked for in everything already loaded into the process,
// which is where a host that offers them has them.
template <typename Function>
Function find(const char* name) {
  void* symbol = dlsym(RTLD_DEFAULT, name);
  Function function = nullptr;
  static_assert(sizeof(function) == sizeof(symbol));
  if (symbol != nullptr) std::memcpy(&function, &symbol, sizeof(function));
  return function;
}

WinUser lookUp() {
  WinUser user;
  user.getCursorPos = find<int (*)(WinPoint*)>("GetCursorPos");
  user.setCursorPos = find<int (*)(int, int)>("SetCursorPos");
  user.showCursor = find<int (*)(int)>("ShowCursor");
  user.setFocus = find<void* (*)(void*)>("SetFocus");
  user.getTickCount = find<unsigned (*)()>("GetTickCount");
  return user;
}

#endif

}  // namespace

const WinUser& winUser() {
  static const WinUser user = lookUp();
  return user;
}
