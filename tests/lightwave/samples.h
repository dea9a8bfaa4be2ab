#pragma once
// The LightWave sample files of Debian's assimp-testmodels, and a small
// independent walk over IFF chunks to check the readers' counts against.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lightwave::test {

inline std::filesystem::path samples() { return LIGHTWAVE_SAMPLES; }

// Every file with that extension under the folder, sorted.
inline std::vector<std::filesystem::path> sampleFiles(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string textOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Chunk {
  std::string id;
  std::size_t offset;  // of the data
  std::uint32_t length;
};

inline std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

// The top-level chunks of a FORM, assuming a well-formed file.
inline std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& bytes) {
  std::vector<Chunk> chunks;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    Chunk chunk{std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                at + 8, bigEndian32(bytes, at + 4)};
    chunks.push_back(chunk);
    at += 8 + chunk.length + (chunk.length % 2);
  }
  return chunks;
}

}  // namespace lightwave::test
