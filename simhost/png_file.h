#pragma once
// Panels and rasters as PNG files (libpng), for picture tests and tools.

#include <optional>
#include <string>

#include "simhost/pixel_buffer.h"

namespace simhost {

// False with *error ("PATH: cannot write: reason") when the file cannot be written.
bool writePng(const PixelBuffer& picture, const std::string& path, std::string* error = nullptr);

// Nothing with *error ("PATH: cannot read: reason") when the file is missing or not a PNG.
std::optional<PixelBuffer> readPng(const std::string& path, std::string* error = nullptr);

}  // namespace simhost
