/*
 * Resolves the module file the tools load: a path the caller gives, or else "Flexmorph.p" in the
 * running executable's folder, found through the Windows module file name or the /proc/self/exe
 * link.
 */
#include "player/module_path.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace flexhost {

std::filesystem::path defaultModulePath() {
#ifdef _WIN32
  std::wstring executable(32768, L'\0');
  executable.resize(GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size())));
  // A zero length means the lookup failed, so the bare name is returned and resolves against the
  // working directory.
  if (executable.empty()) return "Flexmorph.p";
  return std::filesystem::path(executable).parent_path() / "Flexmorph.p";
#else
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "Flexmorph.p";
  return executable.parent_path() / "Flexmorph.p";
#endif
}

std::filesystem::path modulePath(const std::optional<std::filesystem::path>& given) {
  return given ? *given : defaultModulePath();
}

}  // namespace flexhost
