/*
 * An RGB picture stored as three bytes per pixel, row by row. Every write goes through set, which
 * drops points outside the buffer, so fill, line, outline, etchedBorder and blit clip by
 * construction. resize keeps the overlapping old contents, and blend mixes a colour into a pixel
 * by a 0..255 coverage.
 */
#include "simhost/pixel_buffer.h"

#include <algorithm>
#include <cstdlib>

namespace simhost {

PixelBuffer::PixelBuffer(int width, int height, Rgb fill) { resize(width, height, fill); }

Rgb PixelBuffer::at(int x, int y) const {
  // Reading outside the buffer gives a default-constructed Rgb instead of failing.
  if (!inside(x, y)) return {};
  // For width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
  return {bytes_[i], bytes_[i + 1], bytes_[i + 2]};
}

void PixelBuffer::resize(int width, int height, Rgb fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Negative sizes become 0; an unchanged size returns early, keeping the contents and ignoring
  // fill.
  if (width == width_ && height == height_) return;
  PixelBuffer old = std::move(*this);
  width_ = width;
  height_ = height;
  bytes_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  fillAll(fill);
  // The old picture is copied into the top-left corner; the area it does not reach keeps the fill
  // colour.
  blit(old, 0, 0, 0, 0, old.width_, old.height_);
}

void PixelBuffer::set(int x, int y, Rgb c) {
  if (!inside(x, y)) return;
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
  bytes_[i] = c.r;
  bytes_[i + 1] = c.g;
  bytes_[i + 2] = c.b;
}

void PixelBuffer::fill(Rect r, Rgb c) {
  // Clipping the bounds first keeps the loop within the buffer, so a rectangle far outside costs
  // nothing.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  // Widened so that a huge w or h cannot overflow the right edge.
  const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(r.x) + r.w, width_));
  const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(r.y) + r.h, height_));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y, c);
}

void PixelBuffer::line(int x1, int y1, int x2, int y2, Rgb c) {
  // Bresenham; the walk is bounded by the longer axis, so far-off ends only cost time.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  // Both ends are drawn. From (0,0) to (3,1): dx = 3, dy = -1, and the pixels set are (0,0),
  // (1,0), (2,1), (3,1).
  for (;;) {
    set(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void PixelBuffer::outline(Rect r, Rgb c) {
  if (r.empty()) return;
  fill({r.x, r.y, r.w, 1}, c);
  fill({r.x, r.y + r.h - 1, r.w, 1}, c);
  fill({r.x, r.y, 1, r.h}, c);
  fill({r.x + r.w - 1, r.y, 1, r.h}, c);
}

void PixelBuffer::etchedBorder(int indent, int x, int y, int w, int h) {
  const Rgb dark = hostColor(HostColor::EtchDark);
  const Rgb light = hostColor(HostColor::EtchLight);
  // A zero height draws a two-pixel horizontal groove, dark over light; a zero or negative width,
  // or a negative height, draws nothing.
  if (w <= 0) return;
  if (h == 0) {
    fill({x, y, w, 1}, dark);
    fill({x, y + 1, w, 1}, light);
    return;
  }
  if (h < 0) return;
  // One ring: top and left in `topLeft`, bottom and right in `bottomRight`.
  auto ring = [&](Rect r, Rgb topLeft, Rgb bottomRight) {
    if (r.empty()) return;
    // Bottom and right go first so the top-left colour wins at the shared corners.
    fill({r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    fill({r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
    fill({r.x, r.y, r.w, 1}, topLeft);
    fill({r.x, r.y, 1, r.h}, topLeft);
  };
  if (indent == 0) {
    // With indent 0, an outer dark-over-light ring and an inner light-over-dark ring form an
    // etched line.
    ring({x, y, w, h}, dark, light);
    ring({x + 1, y + 1, w - 2, h - 2}, light, dark);
    return;
  }
  const int n = std::abs(indent);
  // |indent| nested rings, each one pixel in; a positive indent puts dark on top and left, a
  // negative one light.
  for (int i = 0; i < n; ++i) {
    const Rect r{x + i, y + i, w - 2 * i, h - 2 * i};
    if (indent > 0)
      ring(r, dark, light);
    else
      ring(r, light, dark);
  }
}

void PixelBuffer::blit(const PixelBuffer& source, int sx, int sy, int dx, int dy, int w, int h) {
  // Clip the source rectangle to the source, moving the destination with it.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  // Only the source is clipped here; destination pixels off the buffer are dropped by set.
  w = std::min(w, source.width_ - sx);
  h = std::min(h, source.height_ - sy);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set(dx + i, dy + j, source.at(sx + i, sy + j));
}

void PixelBuffer::blend(int x, int y, Rgb c, int coverage) {
  if (!inside(x, y) || coverage <= 0) return;
  // Coverage at or below 0 leaves the pixel, and at or above 255 replaces it.
  if (coverage >= 255) return set(x, y, c);
  const Rgb b = at(x, y);
  // Rounded to nearest: coverage 128 of 255 over 0 gives (32640 + 127) / 255 = 128.
  auto mix = [&](int fg, int bg) { return static_cast<std::uint8_t>((fg * coverage + bg * (255 - coverage) + 127) / 255); };
  set(x, y, {mix(c.r, b.r), mix(c.g, b.g), mix(c.b, b.b)});
}

int PixelBuffer::count(Rgb c, Rect r) const {
  // An empty rectangle means the whole buffer; points of r outside the buffer are skipped.
  if (r.empty()) r = {0, 0, width_, height_};
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (inside(x, y) && at(x, y) == c) ++n;
  return n;
}

}  // namespace simhost
