/*
 * Supplies the window system's pointer entry points to the drag buttons, logging each call as text
 * in PointerFake and keeping the pointer position and display counter there.
 */
#include "pointer_fake.h"

#include "host/win_user.h"

extern "C" {

int GetCursorPos(WinPoint* point) {
  PointerFake::calls.push_back("get");
  point->x = PointerFake::x;
  point->y = PointerFake::y;
  return 1;
}

int SetCursorPos(int x, int y) {
  PointerFake::calls.push_back("set " + std::to_string(x) + " " + std::to_string(y));
  PointerFake::x = x;
  PointerFake::y = y;
  return 1;
}

int ShowCursor(int show) {
  PointerFake::calls.push_back(show != 0 ? "show" : "hide");
  // Each call moves the counter by one and returns its new value; the pointer counts as shown
  // while it is 0 or more.
  PointerFake::showCounter += show != 0 ? 1 : -1;
  return PointerFake::showCounter;
}

}  // extern "C"
