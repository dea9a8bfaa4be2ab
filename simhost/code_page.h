#pragma once
// Code page 932, the module's text encoding, to and from what the host shows
// and types: iconv on Linux, the system's code page conversion on Windows.

#include <string>

namespace simhost {

// UTF-8; an undecodable byte becomes "?".
std::string cp932ToUtf8(const char* text);
// Code points; an undecodable byte becomes U+FFFD.
std::u32string cp932ToCodepoints(const char* text);
// UTF-8 to code page 932, as a Japanese system types it; unmappable characters become "?".
std::string utf8ToCp932(const std::string& utf8);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);

}  // namespace simhost
