#pragma once
// Compares a picture with its reference PNG in tests/reference/.
//
// FLEXMORPH_UPDATE_REFERENCES=1 in the environment writes the reference
// instead of comparing (regenerate on purpose, then look at the pictures
// before committing them). A mismatch writes NAME.actual.png and
// NAME.diff.png into panel-failures/ of the build folder.

#include <filesystem>
#include <string>

#include "simhost/picture_check.h"
#include "simhost/pixel_buffer.h"

namespace reference {

// Empty when the picture matches; otherwise one line saying how it differs.
inline std::string compare(const std::string& name, const simhost::PixelBuffer& actual) {
  const std::filesystem::path source =
      std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "tests" / "reference" / (name + ".png");
  const std::filesystem::path failures = std::filesystem::path(FLEXMORPH_BINARY_DIR) / "panel-failures";
  const simhost::PictureCheck check = simhost::checkPicture(actual, source.string(), failures.string());
  return check.ok ? std::string() : check.message;
}

}  // namespace reference
