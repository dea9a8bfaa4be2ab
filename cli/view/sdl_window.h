#pragma once
// The one desktop window: SDL2 with its software renderer, showing a picture
// the size of the window. Nothing here knows about scenes or panels.

#include <string>

#include "simhost/pixel_buffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace flexhost {

class SdlWindow {
 public:
  // Throws std::runtime_error with SDL's reason when no window can be had (no display).
  SdlWindow(const std::string& title, int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void setTitle(const std::string& title);
  void present(const simhost::PixelBuffer& picture);
  // The real pointer follows the host's: moved to a window point, shown or hidden.
  void warpPointer(int x, int y);
  void showPointer(bool shown);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_;
  int height_;
  bool pointerShown_ = true;
};

}  // namespace flexhost
