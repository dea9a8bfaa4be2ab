#pragma once
// PNG pictures through libpng.

#include <filesystem>

#include "render/image.h"

namespace flexhost {

// Through a temporary file (AtomicFile); throws std::runtime_error
// "PATH: cannot write: reason" and leaves no partial file.
void writePngFile(const std::filesystem::path& path, const Image& image);

// Throws std::runtime_error "PATH: cannot read: reason".
Image readPngFile(const std::filesystem::path& path);

}  // namespace flexhost
