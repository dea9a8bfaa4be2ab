#pragma once
// An 8-bit RGB picture in memory, rows from the top.

#include <cstdint>
#include <vector>

namespace flexhost {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

// A colour from components in [0, 1] (as a viewport drawing sets them); values
// outside are clamped.
Color colorFromUnit(double r, double g, double b);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

  Image() = default;
  Image(int w, int h, Color fill);

  Color at(int x, int y) const;
  void set(int x, int y, Color c);  // ignores pixels outside
  void fillRect(int x0, int y0, int x1, int y1, Color c);  // [x0, x1) x [y0, y1), clipped
  void paste(const Image& panel, int x, int y);  // clipped
};

}  // namespace flexhost
