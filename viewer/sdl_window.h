#pragma once
// The one desktop window: SDL2's window surface (software drawing), showing a
// picture the size of the window; only the parts that changed are sent to the
// display. Nothing here knows about scenes or panels.

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/pixel_buffer.h"

struct SDL_Window;
union SDL_Event;

namespace flexhost {

class SdlWindow {
 public:
  // Throws std::runtime_error with SDL's reason when no window can be had (no display).
  // The user may resize the window, down to the minimum size.
  SdlWindow(const std::string& title, int width, int height, int minimumWidth, int minimumHeight);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void setTitle(const std::string& title);
  // The window's new size, after the user resized it; pictures of that size are drawn from now on.
  void resized(int width, int height);
  // Copies the given parts of the picture to the window (all of it when `parts` is empty).
  void draw(const simhost::PixelBuffer& picture, const std::vector<simhost::Rect>& parts = {});
  // Copies RGB rows (`pitch` bytes apart) to the window at `at`.
  void draw(const std::uint8_t* rgb, int pitch, simhost::Rect at);
  // Shows what was drawn: the given parts, or the whole window when empty.
  void update(const std::vector<simhost::Rect>& parts);
  // The real pointer follows the host's: moved to a window point, shown or hidden.
  void warpPointer(int x, int y);
  void showPointer(bool shown);

 private:
  SDL_Window* window_ = nullptr;
  int width_;
  int height_;
  bool pointerShown_ = true;
};

// Waits up to `timeoutMs` (forever when negative) for an event, taken into `event` (or left queued when
// null); false when none came. It polls with short sleeps rather than SDL_WaitEvent: SDL's blocking wait
// wakes itself with an X event sent to the window on a second display connection, which the X server may
// take after the window is destroyed, and Xlib then ends the program on that BadWindow.
bool waitEvent(SDL_Event* event, int timeoutMs);

}  // namespace flexhost
