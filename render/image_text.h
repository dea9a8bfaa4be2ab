#pragma once
// Text on a picture in the simulated host's panel font, so that the views'
// names and numbers read like the panels beside them.

#include <string>

#include "render/image.h"

namespace flexhost {

// UTF-8 text with the top of its line at y; pixels outside are cut off.
void drawImageText(Image& image, const std::string& utf8, Color color, int x, int y);
int imageTextWidth(const std::string& utf8);

}  // namespace flexhost
