#pragma once
// Comparing a picture with a reference PNG kept in the source tree.
//
// Set FLEXMORPH_UPDATE_REFERENCES=1 in the environment to write the actual
// pictures as the new references instead (on purpose, then review the diff).
// A failed comparison writes NAME.actual.png and NAME.diff.png (differing
// pixels in red over a faded copy of the reference) into the failure folder.

#include <string>

#include "simhost/pixel_buffer.h"

namespace simhost {

// Pixels that differ between a and b; every pixel when the sizes differ. diff, when given,
// receives the difference picture (of a's size).
int differingPixels(const PixelBuffer& a, const PixelBuffer& b, PixelBuffer* diff = nullptr);

struct PictureCheck {
  bool ok = false;
  std::string message;  // why not, naming the files written
};

// Compares actual with the PNG at referencePath; failures land in failureDir.
PictureCheck checkPicture(const PixelBuffer& actual, const std::string& referencePath, const std::string& failureDir);

}  // namespace simhost
