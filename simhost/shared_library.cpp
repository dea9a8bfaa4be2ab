/*
 * Opens, searches and closes native libraries with the platform loader, hiding the handle behind
 * void*. On failure, opening turns the system's error into text: on Windows by formatting the last
 * error code, elsewhere from dlerror.
 */
#include "simhost/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace simhost {

#ifdef _WIN32

namespace {

std::string lastErrorText() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  // Strips trailing newlines, spaces and full stops so the message fits inside a longer sentence;
  // for example, "not found.\r\n" becomes "not found".
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

}  // namespace

void* openLibrary(const std::string& path, std::string* error) {
  // Paths are UTF-8 here as everywhere in the tools; LoadLibraryW wants
  // UTF-16 and backslashes.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0)), L'\0');
  // The first call measured the length including the terminator, so the converted text ends in a
  // null.
  if (!wide.empty()) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // No "cannot find a DLL" message box: a tool reports the failure itself.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryW(wide.c_str());
  // The reason is read before SetErrorMode is restored, since later calls may overwrite the
  // thread's last error.
  const std::string why = library == nullptr ? lastErrorText() : std::string();
  SetErrorMode(previous);
  if (library == nullptr && error != nullptr) *error = why;
  return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

#else

void* openLibrary(const std::string& path, std::string* error) {
  // Clears any earlier error so the dlerror read after a failed dlopen reports this call.
  dlerror();
  // RTLD_NOW resolves every symbol at load, so missing dependencies fail here rather than at the
  // first call; RTLD_LOCAL keeps this library's symbols out of other libraries' lookups.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error != nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : "unknown reason";
  }
  return library;
}

void* librarySymbol(void* library, const char* name) {
  // Clears the error state so a caller can check dlerror afterwards to tell a symbol whose value
  // is null from a missing one.
  dlerror();
  return dlsym(library, name);
}

void closeLibrary(void* library) { dlclose(library); }

#endif

}  // namespace simhost
