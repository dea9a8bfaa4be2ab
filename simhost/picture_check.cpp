/*
 * Checks a rendered PixelBuffer against a reference PNG. differingPixels counts mismatches and can
 * paint a picture of them. checkPicture either rewrites the reference when the environment
 * variable is "1", or reads the reference and compares. On a mismatch or a failed read it writes
 * the actual picture into failureDir under the reference's stem, plus the difference picture when
 * the reference was read.
 */
#include "simhost/picture_check.h"

#include <cstdlib>
#include <filesystem>

#include "simhost/png_file.h"

namespace simhost {

int differingPixels(const PixelBuffer& a, const PixelBuffer& b, PixelBuffer* diff) {
  // When the sizes differ, every pixel of a counts as differing, and the total is raised below to
  // at least b's pixel count.
  const bool sameSize = a.width() == b.width() && a.height() == b.height();
  if (diff) *diff = PixelBuffer(a.width(), a.height(), {});
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb pa = a.at(x, y);
      const bool differs = !sameSize || pa != b.at(x, y);
      n += differs ? 1 : 0;
      if (!diff) continue;
      // Faded to a quarter towards white, so the red marks stand out.
      auto fade = [](std::uint8_t c) { return static_cast<std::uint8_t>(191 + c / 4); };
      diff->set(x, y, differs ? Rgb{255, 0, 0} : Rgb{fade(pa.r), fade(pa.g), fade(pa.b)});
    }
  // A 2x2 picture against a 3x3 reference: the loop counts 4, and the result becomes max(4, 9) =
  // 9.
  if (!sameSize) n = std::max(n, b.width() * b.height());
  return n;
}

PictureCheck checkPicture(const PixelBuffer& actual, const std::string& referencePath, const std::string& failureDir) {
  PictureCheck check;
  const char* update = std::getenv("FLEXMORPH_UPDATE_REFERENCES");
  // Any other value, or no variable, compares instead of writing; the reference's folder is
  // created first so a new reference can be written.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path());
    std::string error;
    check.ok = writePng(actual, referencePath, &error);
    check.message = check.ok ? referencePath + ": written as the new reference" : error;
    return check;
  }
  std::string error;
  const auto reference = readPng(referencePath, &error);
  PixelBuffer diff;
  // An unreadable reference gives -1, which is never 0 and so takes the failure path with
  // readPng's error as the message.
  const int n = reference ? differingPixels(actual, *reference, &diff) : -1;
  if (n == 0) {
    check.ok = true;
    return check;
  }
  const std::string stem = (std::filesystem::path(failureDir) / std::filesystem::path(referencePath).stem()).string();
  std::filesystem::create_directories(failureDir);
  // The results of these writes are not checked; the message names the files either way.
  writePng(actual, stem + ".actual.png");
  if (reference) writePng(diff, stem + ".diff.png");
  check.message = reference ? referencePath + ": " + std::to_string(n) + " pixels differ (" +
                                  std::to_string(actual.width()) + "x" + std::to_string(actual.height()) + " against " +
                                  std::to_string(reference->width()) + "x" + std::to_string(reference->height()) +
                                  "); see " + stem + ".actual.png and " + stem + ".diff.png"
                            : error + "; the actual picture is " + stem + ".actual.png";
  return check;
}

}  // namespace simhost
