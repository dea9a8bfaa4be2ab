/*
 * Owns SDL's video subsystem, one window, a software renderer and a streaming RGB24 texture the
 * size of the window. The constructor acquires them in that order and releases what it already
 * holds before throwing; the destructor releases them in reverse. present copies a picture of
 * exactly the window's size to the screen.
 */
#include "cli/view/sdl_window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

namespace flexhost {

namespace {
[[noreturn]] void failed(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }
}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) failed("cannot open a window");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    failed("cannot open a window");
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!renderer_ || !texture_) {
    // Copied before the cleanup calls, which could replace SDL's error text.
    const std::string reason = SDL_GetError();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot draw in the window: " + reason);
  }
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::present(const simhost::PixelBuffer& picture) {
  // A picture of any other size is ignored.
  if (picture.width() != width_ || picture.height() != height_) return;
  // Three bytes per RGB24 pixel make each row width * 3 bytes.
  SDL_UpdateTexture(texture_, nullptr, picture.bytes().data(), width_ * 3);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::warpPointer(int x, int y) { SDL_WarpMouseInWindow(window_, x, y); }

void SdlWindow::showPointer(bool shown) {
  // SDL is called only when the visibility changes.
  if (shown == pointerShown_) return;
  pointerShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace flexhost
