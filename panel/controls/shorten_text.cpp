#include "panel/controls/shorten_text.h"

#include <cstddef>

namespace {

// True when the first `length` bytes end halfway through a double-byte
// character, read from the start (the only way to tell a trail byte from a
// single-byte character in CP932).
bool endsInsideCharacter(const std::string& text, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    const std::size_t step = isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > length) return true;
    i += step;
  }
  return false;
}

}  // namespace

std::string shortenText(const char* text, int available, const TextWidthFunction& width) {
  std::string result = text != nullptr ? text : "";
  while (width(result.c_str()) > available - 5) {
    if (result.size() < 4) return {};
    // Three bytes off the end, two dots on: one byte shorter each round.
    const std::size_t kept = result.size() - 3;
    const bool split = endsInsideCharacter(result, kept);
    result.resize(kept);
    if (split) result.back() = '.';
    result += "..";
  }
  return result;
}
