#pragma once
// The four looks of a button: gradient, glyph and caption colours, unpressed
// and pressed.

#include "panel/rgb.h"

struct ButtonColors {
  Rgb top;       // gradient, first inner row
  Rgb bottom;    // gradient, last inner row
  Rgb glyph;
  int caption;   // host palette index
};

struct ButtonStyle {
  ButtonColors normal;
  ButtonColors pressed;
};

inline constexpr int kButtonStyleCount = 4;

// The colours of style 0 to 3; out of range styles are limited to that span.
const ButtonStyle& buttonStyle(int style);
