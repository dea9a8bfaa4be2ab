#pragma once
// The few window-system calls the panels make: reading, moving and hiding the
// pointer for drag buttons, and giving a panel the keyboard focus. On Windows
// they are user32's own; elsewhere they are found by name in the host process
// (the simulated host exports them), and a host without them leaves the
// members null and the callers skip the call. This is the module's one
// platform-dependent file.

struct WinPoint {
  long x;
  long y;
};

struct WinUser {
  int (*getCursorPos)(WinPoint* point);  // "GetCursorPos": the pointer's screen position; non-zero on success
  int (*setCursorPos)(int x, int y);     // "SetCursorPos": moves the pointer
  int (*showCursor)(int show);           // "ShowCursor": 0 hides, non-zero shows; calls must balance
  void* (*setFocus)(void* window);       // "SetFocus": keyboard focus to a native window
  unsigned (*getTickCount)();            // "GetTickCount": milliseconds since start, for double clicks
};

// Looked up once, at the first call.
const WinUser& winUser();
