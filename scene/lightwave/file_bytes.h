#pragma once
// Whole files as bytes or text, with the failure to read them as a FileError.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lightwave {

// Files larger than this are refused before anything is allocated for them.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} << 30;

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file);
std::string readFileText(const std::filesystem::path& file);

}  // namespace lightwave
