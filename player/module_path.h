#pragma once
// Where the tools find the module they load.

#include <filesystem>
#include <optional>

namespace flexhost {

// "Flexmorph.p" beside the running executable.
std::filesystem::path defaultModulePath();

// The module to load: the given path, or the default.
std::filesystem::path modulePath(const std::optional<std::filesystem::path>& given);

}  // namespace flexhost
