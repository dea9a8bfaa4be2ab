/*
 * Drives one SDL2 window whose surface is written in software. Pictures arrive as packed RGB24
 * rows, are clipped to the surface and converted to its pixel format, and update then sends the
 * changed rectangles to the display. The constructor starts SDL's video subsystem and the
 * destructor stops it, so one SdlWindow spans the use of video. waitEvent polls for events in
 * place of SDL's blocking wait.
 */
#include "viewer/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

namespace flexhost {

namespace {
// Appends SDL's last error text to the message.
[[noreturn]] void failed(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }
}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height, int minimumWidth, int minimumHeight)
    : width_(width), height_(height) {
  // Straight to the X server's shared memory: no GL between (Xvfb has none worth the name).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) failed("cannot open a window");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  // A window without a surface is of no use here. On either failure, the window and subsystem are
  // released before throwing, since no destructor will run.
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    const std::string reason = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + reason);
  }
  SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
  // Text input stays on for the window's lifetime, so printable keys arrive as text events.
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindow::resized(int width, int height) {
  width_ = width;
  height_ = height;
}

void SdlWindow::draw(const std::uint8_t* rgb, int pitch, simhost::Rect at) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // renewed by SDL when the window changes
  if (!surface) return;
  // Clips `at` to the surface and moves the source start by the same amount, at 3 bytes a pixel;
  // with at.x = -5, x0 is 0 and the source starts 15 bytes into the row.
  const int x0 = std::max(at.x, 0), y0 = std::max(at.y, 0);
  const int x1 = std::min(at.x + at.w, surface->w), y1 = std::min(at.y + at.h, surface->h);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint8_t* source = rgb + static_cast<std::size_t>(y0 - at.y) * static_cast<std::size_t>(pitch) +
                               static_cast<std::size_t>(x0 - at.x) * 3;
  // Some surfaces must be locked before their pixels may be written.
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y0) * surface->pitch +
                 static_cast<std::size_t>(x0) * surface->format->BytesPerPixel;
  SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB24, source, pitch, surface->format->format, target,
                    surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlWindow::draw(const simhost::PixelBuffer& picture, const std::vector<simhost::Rect>& parts) {
  // A picture of the old size, from before resized was called, is skipped rather than copied with
  // the wrong row length.
  if (picture.width() != width_ || picture.height() != height_) return;
  const std::vector<simhost::Rect> whole{{0, 0, width_, height_}};
  for (const simhost::Rect& part : parts.empty() ? whole : parts) {
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.w, width_), y1 = std::min(part.y + part.h, height_);
    if (x0 >= x1 || y0 >= y1) continue;
    // The row stride is the whole picture's, width * 3, because the part is a window into it.
    draw(picture.bytes().data() + (static_cast<std::size_t>(y0) * width_ + x0) * 3, width_ * 3,
         {x0, y0, x1 - x0, y1 - y0});
  }
}

void SdlWindow::update(const std::vector<simhost::Rect>& parts) {
  // Clipped to the surface SDL holds now: after a resize it may already be
  // the new size while the caller still draws the old one.
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  if (parts.empty()) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const simhost::Rect& r : parts) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // Clips each part to both the size being drawn and the surface's current size.
    const int x1 = std::min({r.x + r.w, width_, surface->w}), y1 = std::min({r.y + r.h, height_, surface->h});
    if (x0 < x1 && y0 < y1) rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // An empty list, when every part was clipped away, sends nothing to the display.
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlWindow::warpPointer(int x, int y) { SDL_WarpMouseInWindow(window_, x, y); }

void SdlWindow::showPointer(bool shown) {
  // Calls SDL only when the state changes.
  if (shown == pointerShown_) return;
  pointerShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool waitEvent(SDL_Event* event, int timeoutMs) {
  const std::uint64_t start = SDL_GetTicks64();
  for (;;) {
    SDL_PumpEvents();
    // With a null event, peeking only reports that an event is waiting and leaves it queued.
    if (SDL_PeepEvents(event, 1, event ? SDL_GETEVENT : SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    // A negative timeout never expires; between polls the loop sleeps 2 ms.
    if (timeoutMs >= 0 && SDL_GetTicks64() - start >= static_cast<std::uint64_t>(timeoutMs)) return false;
    SDL_Delay(2);
  }
}

}  // namespace flexhost
