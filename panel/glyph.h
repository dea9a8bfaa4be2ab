#pragma once
// Glyph: a small bitmap drawn pixel by pixel. Each byte is a colour slot:
// 0 transparent, 1 first colour, 2 second colour.

#include <cstdint>
#include <vector>

// How a caller hands a glyph over (a button's own glyph): the same five fields
// as a Glyph, pointing at the caller's data, which is copied.
struct GlyphDesc {
  const std::uint8_t* pixels = nullptr;   // width x height bytes, row by row
  const std::uint8_t* palette = nullptr;  // count x 3 bytes (red, green, blue); may be null
  int width = 0;
  int height = 0;
  int count = 0;  // palette entries
};

class Glyph {
 public:
  Glyph() = default;  // empty: nothing to draw
  Glyph(int width, int height, std::vector<std::uint8_t> pixels, std::vector<std::uint8_t> palette = {});

  // A copy of the description's data; empty when it has no pixels or no area.
  static Glyph copyOf(const GlyphDesc& desc);
  // A picture of width x height characters, rows one after another:
  // 'X' slot 1, 'o' slot 2, anything else transparent.
  static Glyph fromPicture(int width, int height, const char* picture);

  bool empty() const { return width_ <= 0 || height_ <= 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  int paletteCount() const { return static_cast<int>(palette_.size() / 3); }
  // The slot at column, row; 0 outside the glyph.
  int slot(int column, int row) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  const std::vector<std::uint8_t>& palette() const { return palette_; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> palette_;
  int width_ = 0;
  int height_ = 0;
};
