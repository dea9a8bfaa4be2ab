#include "settings/number_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::int32_t parseInt32(const char* text, const char** end) {
  if (text == nullptr) {
    if (end != nullptr) {
      *end = nullptr;
    }
    return 0;
  }
  char* stop = nullptr;
  // long long so that the clamp below also works where long is 32 bits.
  const long long value = std::strtoll(text, &stop, 10);
  if (end != nullptr) {
    *end = stop;
  }
  constexpr long long low = std::numeric_limits<std::int32_t>::min();
  constexpr long long high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < low ? low : (value > high ? high : value));
}

double parseReal(const char* text, const char** end) {
  if (text == nullptr) {
    if (end != nullptr) {
      *end = nullptr;
    }
    return 0.0;
  }
  char* stop = nullptr;
  const double value = std::strtod(text, &stop);
  if (end != nullptr) {
    *end = stop;
  }
  return std::isfinite(value) ? value : 0.0;
}
