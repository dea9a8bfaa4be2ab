#pragma once
// Clamping a control value by the description flags: raised to the minimum
// under CONTROL_CLAMP_MIN, then lowered to the maximum under CONTROL_CLAMP_MAX.
// Minimum first, so a maximum below the minimum wins.

#include "panel/control_desc.h"

inline int clampValue(int value, int flags, int minimum, int maximum) {
  if ((flags & CONTROL_CLAMP_MIN) != 0 && value < minimum) value = minimum;
  if ((flags & CONTROL_CLAMP_MAX) != 0 && value > maximum) value = maximum;
  return value;
}

inline double clampValue(double value, int flags, double minimum, double maximum) {
  if ((flags & CONTROL_CLAMP_MIN) != 0 && value < minimum) value = minimum;
  if ((flags & CONTROL_CLAMP_MAX) != 0 && value > maximum) value = maximum;
  return value;
}
