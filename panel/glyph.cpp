/*
 * Builds and reads glyphs. copyOf copies a caller's pixel and palette arrays, and fromPicture
 * turns a character picture into colour slots. Both pass through the constructor, which turns a
 * glyph with no area or too few pixels into the empty glyph. slot reads one byte row by row and
 * answers 0, transparent, outside the glyph.
 */
#include "panel/glyph.h"

#include <cstddef>
#include <utility>

Glyph::Glyph(int width, int height, std::vector<std::uint8_t> pixels, std::vector<std::uint8_t> palette)
    : pixels_(std::move(pixels)), palette_(std::move(palette)), width_(width), height_(height) {
  // A pixel array shorter than the area would be read past its end; such a
  // glyph is treated as empty rather than trusted.
  if (width_ <= 0 || height_ <= 0 ||
      pixels_.size() < static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    *this = Glyph();
  }
}

Glyph Glyph::copyOf(const GlyphDesc& desc) {
  if (desc.pixels == nullptr || desc.width <= 0 || desc.height <= 0) return Glyph();
  const std::size_t area = static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height);
  // Exactly width x height bytes are read from the caller, so its pixel array must be at least
  // that long.
  std::vector<std::uint8_t> pixels(desc.pixels, desc.pixels + area);
  std::vector<std::uint8_t> palette;
  if (desc.palette != nullptr && desc.count > 0) {
    // Three bytes are copied per palette entry, so count 2 copies 6 bytes.
    palette.assign(desc.palette, desc.palette + static_cast<std::size_t>(desc.count) * 3);
  }
  return Glyph(desc.width, desc.height, std::move(pixels), std::move(palette));
}

Glyph Glyph::fromPicture(int width, int height, const char* picture) {
  if (picture == nullptr || width <= 0 || height <= 0) return Glyph();
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> pixels(area, 0);
  // A picture shorter than the area stops at its terminator, and the remaining pixels stay
  // transparent.
  for (std::size_t i = 0; i < area && picture[i] != '\0'; ++i) {
    pixels[i] = picture[i] == 'X' ? 1 : picture[i] == 'o' ? 2 : 0;
  }
  return Glyph(width, height, std::move(pixels));
}

int Glyph::slot(int column, int row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
  return pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
}
