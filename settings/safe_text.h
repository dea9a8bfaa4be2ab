#pragma once
// Text that crosses into settings lines and host commands: code page 932 aware
// cuts and removal of control bytes. Names from users and scenes pass through
// here so that they can never end a line or start another one.

#include <cstddef>
#include <string>
#include <string_view>

// True for a byte that opens a double-byte character of code page 932.
constexpr bool isCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The longest prefix of text, at most maxBytes long, that does not end inside
// a double-byte character (the cut falls before the lead byte).
std::size_t cp932CutLength(std::string_view text, std::size_t maxBytes);

// Cuts text in place to at most maxBytes without splitting a character.
void cutCp932(std::string& text, std::size_t maxBytes);

// Copies source (null reads as empty) into destination of destinationSize
// bytes, always zero-terminated, cut so that no double-byte character is
// split. Nothing is written when destinationSize is 0.
void copyBounded(char* destination, std::size_t destinationSize, const char* source);

// Replaces every byte below 0x20 and 0x7F with a blank. Neither occurs inside
// a code page 932 double-byte character, so the text stays well-formed.
void blankControlBytes(std::string& text);

// The text to hand to "%s": never null.
inline const char* textOrEmpty(const char* text) { return text != nullptr ? text : ""; }
