/*
 * Writes and reads doubles through std::to_chars and std::from_chars, which never consult the
 * locale, so the decimal mark is a point in every process.
 */
#include "simhost/plain_number.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace simhost {

std::string plainNumber(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
  return written.ec == std::errc{} ? std::string(text, written.ptr) : std::string("0");
}

double readPlainNumber(const char* text, const char** end) {
  if (end) *end = text;
  if (!text) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  const bool negative = *p == '-';
  // from_chars takes no leading plus, so either sign is skipped here and a minus is put back at
  // the end.
  if (*p == '+' || *p == '-') ++p;
  const char* last = p + std::strlen(p);
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(p, last, value, std::chars_format::general);
  if (read.ec == std::errc::invalid_argument) return 0.0;
  if (end) *end = read.ptr;
  // A number out of range still moves *end past its digits but reads as 0.
  if (read.ec == std::errc::result_out_of_range) return 0.0;
  return negative ? -value : value;
}

}  // namespace simhost
