#include "host/win_user.h"

#include <dlfcn.h>

#include <cstring>

namespace {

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

}  // namespace

const WinUser& winUser() {
  static const WinUser user = lookUp();
  return user;
}
