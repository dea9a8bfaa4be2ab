#pragma once
// The glyphs the controls draw without being given one, and the digit font.

#include "panel/glyph.h"

enum BuiltInGlyph : int {
  GLYPH_CHECK = 0,         // check mark (list)
  GLYPH_BAR = 1,           // bar (list placeholder)
  GLYPH_UP = 2,            // up arrow
  GLYPH_DOWN = 3,          // down arrow; also the item picker's drop marker
  GLYPH_LEFT = 4,          // left arrow
  GLYPH_RIGHT = 5,         // right arrow
  GLYPH_OBJECT = 6,        // object (cube)
  GLYPH_BONE = 7,          // bone
  GLYPH_LIGHT = 8,         // light
  GLYPH_CAMERA = 9,        // camera
  GLYPH_DRAG_FOUR_WAY = 10,
  GLYPH_DRAG_HORIZONTAL = 11,
  GLYPH_DRAG_VERTICAL = 12,
  GLYPH_KEY = 13,          // key (key navigator)
  BUILT_IN_GLYPH_COUNT = 14,
};

// The glyph of that number; an empty glyph for a number outside the set.
const Glyph& builtInGlyph(int number);

// The digit font: 6 x 9 glyphs, one per digit; a pen advances 6 per digit.
inline constexpr int kDigitAdvance = 6;
// The glyph of digit 0 to 9; an empty glyph for any other number.
const Glyph& digitGlyph(int digit);
