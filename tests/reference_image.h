#pragma once
// Compares a picture with a reference PNG kept in tests/reference/.
//
// FLEXMORPH_UPDATE_REFERENCES=1 in the environment writes the reference
// instead of comparing (regenerate on purpose, then look at the pictures
// before committing them). A mismatch writes NAME.actual.png and
// NAME.diff.png (differing pixels in red over a faded copy) into
// panel-failures/ of the build folder.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "simhost/pixel_buffer.h"
#include "simhost/png_file.h"

namespace reference {

inline std::filesystem::path failureFolder() {
  return std::filesystem::path(FLEXMORPH_BINARY_DIR) / "panel-failures";
}

// Empty when the picture matches; otherwise one line saying how it differs.
inline std::string compare(const std::string& name, const simhost::PixelBuffer& actual) {
  const std::filesystem::path source =
      std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "tests" / "reference" / (name + ".png");
  const char* update = std::getenv("FLEXMORPH_UPDATE_REFERENCES");
  std::string error;
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(source.parent_path());
    return simhost::writePng(actual, source.string(), &error) ? std::string() : error;
  }
  std::filesystem::create_directories(failureFolder());
  const std::string actualPath = (failureFolder() / (name + ".actual.png")).string();
  const std::optional<simhost::PixelBuffer> expected = simhost::readPng(source.string(), &error);
  if (!expected) {
    simhost::writePng(actual, actualPath);
    return error + " (FLEXMORPH_UPDATE_REFERENCES=1 writes it)";
  }
  if (expected->width() != actual.width() || expected->height() != actual.height()) {
    simhost::writePng(actual, actualPath);
    return name + ": " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) + ", reference " +
           std::to_string(expected->width()) + "x" + std::to_string(expected->height()) + "; see " + actualPath;
  }
  simhost::PixelBuffer diff(actual.width(), actual.height(), simhost::Rgb{255, 0, 0});
  int differing = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const simhost::Rgb a = actual.at(x, y);
      if (a == expected->at(x, y)) {
        diff.set(x, y, simhost::Rgb{static_cast<unsigned char>(128 + a.r / 2), static_cast<unsigned char>(128 + a.g / 2),
                                    static_cast<unsigned char>(128 + a.b / 2)});
      } else {
        ++differing;
      }
    }
  }
  if (differing == 0) return {};
  simhost::writePng(actual, actualPath);
  simhost::writePng(diff, (failureFolder() / (name + ".diff.png")).string());
  return name + ": " + std::to_string(differing) + " pixels differ; see " + failureFolder().string();
}

}  // namespace reference
