#pragma once
// The colours of scene items by the host's item colour number (0 to 14), as
// the list draws its item icons.

#include "panel/rgb.h"

inline constexpr int kItemColorCount = 15;

// The colour of number index; black for a number outside 0 to 14.
Rgb itemColor(int index);
