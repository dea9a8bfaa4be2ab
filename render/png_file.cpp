/*
 * Writes and reads 8-bit RGB pictures as PNG files through libpng's simplified interface. When
 * built with FLEXMORPH_NO_PICTURES, both functions throw instead. Writing goes through an
 * AtomicFile that is committed at the end. Reading takes the size from the file's header and
 * decodes into an Image of that size. Every failure is a std::runtime_error naming the path and
 * carrying libpng's message.
 */
#include "render/png_file.h"

#ifndef FLEXMORPH_NO_PICTURES
#include <png.h>
#endif

#include <cstring>
#include <stdexcept>
#include <string>

#include "scene/atomic_file.h"

namespace flexhost {

#ifdef FLEXMORPH_NO_PICTURES

// A build without libpng (the Windows one) says so instead of writing.
void writePngFile(const std::filesystem::path& path, const Image&) {
  throw std::runtime_error(path.string() + ": cannot write: this build has no PNG support");
}

Image readPngFile(const std::filesystem::path& path) {
  throw std::runtime_error(path.string() + ": cannot read: this build has no PNG support");
}

#else

// libpng's simplified interface reports errors through the image record
// instead of longjmp, which would skip C++ destructors.

void writePngFile(const std::filesystem::path& path, const Image& image) {
  // Zero or negative sizes are rejected before any file is opened.
  if (image.width <= 0 || image.height <= 0) {
    throw std::runtime_error(path.string() + ": cannot write: empty picture");
  }
  AtomicFile file(path);
  png_image record;
  std::memset(&record, 0, sizeof record);
  // The simplified interface needs the record zeroed and its version set before use.
  record.version = PNG_IMAGE_VERSION;
  record.width = static_cast<png_uint_32>(image.width);
  record.height = static_cast<png_uint_32>(image.height);
  record.format = PNG_FORMAT_RGB;
  // A stride of width * 3 bytes describes packed three-byte RGB rows. The 0 asks for 8-bit
  // samples.
  const int ok = png_image_write_to_stdio(&record, file.stream(), 0, image.pixels.data(), image.width * 3, nullptr);
  if (ok == 0) {
    // The message is copied out before the record is freed.
    const std::string reason = record.message;
    png_image_free(&record);
    file.fail(reason);
  }
  file.commit();
}

Image readPngFile(const std::filesystem::path& path) {
  png_image record;
  std::memset(&record, 0, sizeof record);
  record.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&record, path.c_str()) == 0) {
    const std::string reason = record.message;
    png_image_free(&record);
    throw std::runtime_error(path.string() + ": cannot read: " + reason);
  }
  // Asking for RGB makes libpng convert whatever the file holds into three 8-bit channels,
  // matching the Image buffer.
  record.format = PNG_FORMAT_RGB;
  Image image(static_cast<int>(record.width), static_cast<int>(record.height), Color{});
  if (png_image_finish_read(&record, nullptr, image.pixels.data(), image.width * 3, nullptr) == 0) {
    const std::string reason = record.message;
    png_image_free(&record);
    throw std::runtime_error(path.string() + ": cannot read: " + reason);
  }
  return image;
}

#endif  // FLEXMORPH_NO_PICTURES

}  // namespace flexhost
