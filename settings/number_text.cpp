#include "settings/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// The C locale's white space, which strtol and strtod skip.
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skipSpace(const char* p) {
  while (isCSpace(*p)) {
    ++p;
  }
  return p;
}

// A sign as the C conversions take it: one '+' or '-'.
const char* skipSign(const char* p, bool& negative) {
  negative = *p == '-';
  return (*p == '+' || *p == '-') ? p + 1 : p;
}

void setEnd(const char** end, const char* at) {
  if (end != nullptr) {
    *end = at;
  }
}

}  // namespace

std::string fixedText(double value) {
  // The widest fixed text of a double: 309 digits, the point, six decimals, a sign.
  char text[330];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  if (written.ec != std::errc{}) {
    return "0.000000";
  }
  return std::string(text, written.ptr);
}

std::int32_t parseInt32(const char* text, const char** end) {
  setEnd(end, text);
  if (text == nullptr) {
    return 0;
  }
  bool negative = false;
  const char* digits = skipSign(skipSpace(text), negative);
  const char* last = digits + std::strlen(digits);
  std::uint64_t magnitude = 0;
  const std::from_chars_result read = std::from_chars(digits, last, magnitude, 10);
  if (read.ec == std::errc::invalid_argument) {
    return 0;  // no digits: end stays at text, as strtol leaves it
  }
  setEnd(end, read.ptr);
  constexpr std::uint64_t high = std::numeric_limits<std::int32_t>::max();
  if (read.ec == std::errc::result_out_of_range || magnitude > high) {
    return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  const auto value = static_cast<std::int32_t>(magnitude);
  return negative ? -value : value;
}

double parseReal(const char* text, const char** end) {
  setEnd(end, text);
  if (text == nullptr) {
    return 0.0;
  }
  bool negative = false;
  const char* number = skipSign(skipSpace(text), negative);
  if (*number == '+' || *number == '-') {
    return 0.0;  // one sign only
  }
  const char* last = number + std::strlen(number);
  double value = 0.0;
  std::from_chars_result read{};
  if (number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
    read = std::from_chars(number + 2, last, value, std::chars_format::hex);
    if (read.ec == std::errc::invalid_argument) {
      // "0x" without hexadecimal digits: strtod reads the zero alone.
      read = {number + 1, std::errc{}};
      value = 0.0;
    }
  } else {
    read = std::from_chars(number, last, value, std::chars_format::general);
  }
  if (read.ec == std::errc::invalid_argument) {
    return 0.0;
  }
  setEnd(end, read.ptr);
  if (read.ec == std::errc::result_out_of_range || !std::isfinite(value)) {
    // Beyond the double range (or under it): overflow gives 0 as non-finite values do.
    return 0.0;
  }
  return negative ? -value : value;
}
