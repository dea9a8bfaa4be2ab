/*
 * Cuts text to a byte limit without splitting a code page 932 double-byte character, and blanks
 * control bytes. cutCp932 and copyBounded both measure through cp932CutLength.
 */
#include "settings/safe_text.h"

#include <cstring>

std::size_t cp932CutLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text.size();
  }
  // Trail bytes share their range with lead bytes, so characters are only
  // recognised by walking from the start.
  std::size_t at = 0;
  while (at < maxBytes) {
    // A lead byte in the last position of the text has no trail byte after it, so it counts as a
    // single byte.
    const bool pair = isCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    const std::size_t width = pair ? 2 : 1;
    // With "ab", then a double-byte character, and maxBytes 3, the walk stops at 2 because the
    // pair would end at 4.
    if (at + width > maxBytes) {
      break;
    }
    at += width;
  }
  return at;
}

void cutCp932(std::string& text, std::size_t maxBytes) {
  text.resize(cp932CutLength(text, maxBytes));
}

void copyBounded(char* destination, std::size_t destinationSize, const char* source) {
  if (destination == nullptr || destinationSize == 0) {
    return;
  }
  const std::string_view text = textOrEmpty(source);
  // One byte is kept back for the terminating zero.
  const std::size_t length = cp932CutLength(text, destinationSize - 1);
  std::memcpy(destination, text.data(), length);
  destination[length] = '\0';
}

void blankControlBytes(std::string& text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      c = ' ';
    }
  }
}
