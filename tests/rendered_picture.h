#pragma once
// A picture drawn by flexhost's renderer, in the form the reference pictures
// are compared in.

#include "render/image.h"
#include "simhost/pixel_buffer.h"

namespace flexhost::test {

inline simhost::PixelBuffer asBuffer(const Image& image) {
  simhost::PixelBuffer buffer(image.width, image.height, {});
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = image.at(x, y);
      buffer.set(x, y, {c.r, c.g, c.b});
    }
  return buffer;
}

}  // namespace flexhost::test
