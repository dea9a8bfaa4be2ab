#pragma once
// Rgb: one colour as the raster's RGB primitives take it, each channel 0-255.

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};
