#include "scene/lightwave/file_bytes.h"

#include <fstream>
#include <system_error>

#include "scene/lightwave/file_error.h"

namespace lightwave {
namespace {

template <class Buffer>
Buffer readWhole(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) fail(name, "", "cannot read: " + error.message());
  if (size > kMaxFileBytes) fail(name, "", "file of " + std::to_string(size) + " bytes is too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(name, "", "cannot open for reading");
  Buffer buffer(static_cast<std::size_t>(size), typename Buffer::value_type{});
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) fail(name, "", "read stopped before the end of the file");
  return buffer;
}

}  // namespace

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file) {
  return readWhole<std::vector<std::uint8_t>>(file);
}

std::string readFileText(const std::filesystem::path& file) { return readWhole<std::string>(file); }

}  // namespace lightwave
