#pragma once
// Shortening a text to a width by replacing its end with dots, as the list
// does for cells and header titles. Texts are CP932: a double-byte character
// is never split, its lone first byte becomes a dot instead.

#include <functional>
#include <string>

// Pixel width of a text as the panel draws it.
using TextWidthFunction = std::function<int(const char* text)>;

// The text itself when it is at most available - 5 wide; otherwise the text
// cut from the end, one byte at a time, with ".." in place of the cut part;
// empty once fewer than 4 bytes would remain.
std::string shortenText(const char* text, int available, const TextWidthFunction& width);

// True when byte begins a double-byte CP932 character.
inline bool isCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc); }
