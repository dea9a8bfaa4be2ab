#pragma once
// Opening a module file the way a host opens a plug-in: dlopen on Linux,
// LoadLibrary on Windows. The one place the tools know the difference.

#include <string>

namespace simhost {

// The library's handle, or null with *error set to the system's reason.
void* openLibrary(const std::string& path, std::string* error);
// The exported symbol's address, or null when the library has none by that name.
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

}  // namespace simhost
