#pragma once
// Decimal conversions of settings values. Both read the longest leading
// number and give 0 for text that does not begin with one; neither can be
// pushed out of range by a scene file.

#include <cstdint>

// Integer value, saturated to the 32-bit range.
std::int32_t parseInt32(const char* text, const char** end = nullptr);

// Floating value; "nan", "inf" and overflowing values read as 0 so that a
// scene file cannot poison the geometry.
double parseReal(const char* text, const char** end = nullptr);
