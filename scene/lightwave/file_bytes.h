#pragma once
// Whole files as bytes or text, with the failure to read them as a FileError.
// Every read is bounded: a file past its kind's limit is refused before
// anything is allocated for it, and memory that runs out while it is read is
// reported as a FileError too, never an abort.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lightwave {

// The largest files read. A scene is text a person or LightWave wrote (the
// largest sample is a few kilobytes; a scene of a million keys is about 60 MB);
// an object or point cache is bounded by the counts its readers accept.
inline constexpr std::uintmax_t kMaxSceneBytes = std::uintmax_t{256} << 20;
inline constexpr std::uintmax_t kMaxObjectBytes = std::uintmax_t{1} << 30;
inline constexpr std::uintmax_t kMaxCacheBytes = std::uintmax_t{4} << 30;

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file, std::uintmax_t limit);
std::string readFileText(const std::filesystem::path& file, std::uintmax_t limit);

// "out of memory while reading (N bytes)": what a reader reports when an
// allocation for the file's contents fails.
[[noreturn]] void failOutOfMemory(const std::string& file, const std::string& while_);

}  // namespace lightwave
