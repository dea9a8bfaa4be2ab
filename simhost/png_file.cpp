/*
 * Saves a PixelBuffer as a PNG file and loads a PNG back as an RGB PixelBuffer through libpng's
 * simplified png_image interface. When FLEXMORPH_NO_PICTURES is defined, both calls only fill
 * *error and fail. Every message starts with the path and says whether writing or reading failed.
 */
#include "simhost/png_file.h"

#ifndef FLEXMORPH_NO_PICTURES
#include <png.h>
#endif

#include <cstring>

namespace simhost {

#ifdef FLEXMORPH_NO_PICTURES

// A build without libpng (the Windows one) says so instead of writing.
bool writePng(const PixelBuffer&, const std::string& path, std::string* error) {
  if (error) *error = path + ": cannot write: this build has no PNG support";
  return false;
}

std::optional<PixelBuffer> readPng(const std::string& path, std::string* error) {
  if (error) *error = path + ": cannot read: this build has no PNG support";
  return std::nullopt;
}

#else

// libpng's simplified interface reports errors in its record instead of
// through longjmp, which would skip C++ destructors.

bool writePng(const PixelBuffer& picture, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = path + ": cannot write: " + reason;
    return false;
  };
  if (picture.width() <= 0 || picture.height() <= 0) return fail("empty picture");
  png_image record;
  // The record must start zeroed, with its version set, before libpng uses it.
  std::memset(&record, 0, sizeof record);
  record.version = PNG_IMAGE_VERSION;
  record.width = static_cast<png_uint_32>(picture.width());
  record.height = static_cast<png_uint_32>(picture.height());
  record.format = PNG_FORMAT_RGB;
  // The row stride width * 3 matches the buffer's tight rows of three bytes a pixel, top row
  // first.
  if (png_image_write_to_file(&record, path.c_str(), 0, picture.bytes().data(), picture.width() * 3, nullptr) == 0) {
    // The reason is copied out of the record before the record is freed.
    const std::string reason = record.message;
    png_image_free(&record);
    return fail(reason);
  }
  return true;
}

std::optional<PixelBuffer> readPng(const std::string& path, std::string* error) {
  png_image record;
  std::memset(&record, 0, sizeof record);
  record.version = PNG_IMAGE_VERSION;
  auto fail = [&]() -> std::optional<PixelBuffer> {
    if (error) *error = path + ": cannot read: " + record.message;
    png_image_free(&record);
    return std::nullopt;
  };
  if (png_image_begin_read_from_file(&record, path.c_str()) == 0) return fail();
  // Asking for PNG_FORMAT_RGB has libpng convert whatever the file stores to three bytes a pixel,
  // which is what the copy below indexes.
  record.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(record));
  if (png_image_finish_read(&record, nullptr, bytes.data(), 0, nullptr) == 0) return fail();
  const int w = static_cast<int>(record.width), h = static_cast<int>(record.height);
  PixelBuffer picture(w, h, {});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // This is the byte offset of (x, y) in tight rows: in a 4-wide picture, (1, 2) is at (2 * 4
      // + 1) * 3 = 27.
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
      picture.set(x, y, {bytes[i], bytes[i + 1], bytes[i + 2]});
    }
  return picture;
}

#endif  // FLEXMORPH_NO_PICTURES

}  // namespace simhost
