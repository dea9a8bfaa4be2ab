#pragma once
// Decimal numbers of settings lines and host commands. They never follow the
// process locale: a host running where the decimal mark is a comma still gets
// "0.500000" and reads it back as one half. Both readers take the longest
// leading number and give 0 for text that does not begin with one; neither
// can be pushed out of range by a scene file.

#include <cstdint>
#include <string>

// The value with six decimals, byte for byte what "%f" writes in the C locale.
std::string fixedText(double value);

// Integer value, saturated to the 32-bit range. Leading white space and a sign
// are taken as strtol takes them; end (when given) points after the digits,
// or at text when there are none.
std::int32_t parseInt32(const char* text, const char** end = nullptr);

// Floating value as strtod reads it in the C locale (white space, sign,
// decimal or hexadecimal); "nan", "inf" and overflowing values read as 0 so
// that a scene file cannot poison the geometry.
double parseReal(const char* text, const char** end = nullptr);
