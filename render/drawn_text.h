#pragma once
// Finding text on a panel's picture. The module draws its own controls'
// captions with the host's font (through the host's rasters), so the host can
// find a caption the way a user does, by looking: the text rendered in the
// panel font, in any one colour, standing apart from its neighbours.

#include <string>
#include <vector>

#include "simhost/pixel_buffer.h"

namespace flexhost {

// Word: the text stands whole and apart from other letters. Covered: a
// fifth of its ink may be covered by what was drawn after it, and letters may
// touch it (a label that its field overlaps), found only by what shows.
enum class TextMatch { Word, Covered };

// Where `utf8` stands on the picture: the boxes around its ink, in reading
// order (top to bottom, then left to right). Empty for an empty text.
std::vector<simhost::Rect> findDrawnText(const simhost::PixelBuffer& picture, const std::string& utf8,
                                         TextMatch match = TextMatch::Word);

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);

}  // namespace flexhost
