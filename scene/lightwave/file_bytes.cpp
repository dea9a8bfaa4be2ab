/*
 * Reads a whole regular file into a byte vector or a string, turning every failure into a
 * FileError through fail. Both public readers share one template, so binary objects, caches and
 * scene text get the same checks and messages. The size comes from the file system and is checked
 * against the caller's limit before any buffer exists. The buffer is then sized to exactly that
 * many bytes, so a read that yields fewer bytes is caught by comparing the count read with that
 * size.
 */
#include "scene/lightwave/file_bytes.h"

#include <fstream>
#include <new>
#include <system_error>

#include "scene/lightwave/file_error.h"

namespace lightwave {
namespace {

// Whole mebibytes, rounded down, for the limit in messages: 256 << 20 gives "256 MiB".
std::string mebibytes(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

template <class Buffer>
Buffer readWhole(const std::filesystem::path& file, std::uintmax_t limit) {
  const std::string name = file.string();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error) fail(name, "", "cannot read: " + error.message());
  if (std::filesystem::is_directory(status)) fail(name, "", "cannot read: is a folder, not a file");
  // Devices and pipes have no size to check beforehand (/dev/zero never ends).
  if (!std::filesystem::is_regular_file(status)) fail(name, "", "cannot read: not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) fail(name, "", "cannot read: " + error.message());
  // Checked before the buffer is resized, so a file over its limit costs no allocation.
  if (size > limit) {
    fail(name, "", "file of " + std::to_string(size) + " bytes is larger than the limit of " + mebibytes(limit) +
                       " for this kind of file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(name, "", "cannot open for reading");
  Buffer buffer;
  try {
    buffer.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    failOutOfMemory(name, "reading the file (" + std::to_string(size) + " bytes)");
  }
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
  // gcount catches a read that ends early, such as a file that shrank between the size query and
  // the read.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) fail(name, "", "read stopped before the end of the file");
  return buffer;
}

}  // namespace

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file, std::uintmax_t limit) {
  return readWhole<std::vector<std::uint8_t>>(file, limit);
}

std::string readFileText(const std::filesystem::path& file, std::uintmax_t limit) {
  return readWhole<std::string>(file, limit);
}

void failOutOfMemory(const std::string& file, const std::string& while_) {
  fail(file, "", "out of memory while " + while_);
}

}  // namespace lightwave
