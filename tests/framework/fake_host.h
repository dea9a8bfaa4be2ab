#pragma once
// A global lookup for unit tests: services by name, every lookup recorded.
// The lookup is a plain function, so the active fake is a static pointer set
// by the fixture that owns it.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lwsdk/lw_types.h"

class FakeHost {
 public:
  FakeHost() { active_ = this; }
  ~FakeHost() { active_ = nullptr; }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  void offer(const std::string& name, void* service) { services_[name] = service; }

  static void* global(const char* name, int mode) {
    if (active_ == nullptr) {
      return nullptr;
    }
    active_->lookups.emplace_back(name);
    active_->modes.push_back(mode);
    const auto found = active_->services_.find(name);
    return found != active_->services_.end() ? found->second : nullptr;
  }

  std::vector<std::string> lookups;
  std::vector<int> modes;

 private:
  std::map<std::string, void*> services_;
  static inline FakeHost* active_ = nullptr;
};

// A code page 932 text as UTF-8, so that messages are compared as the user reads them.
#ifdef _WIN32
inline std::string cp932ToUtf8(const char* text) {
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0) return {};
  const int units = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
  if (units == 0) return "<invalid CP932>";
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, length, wide.data(), units);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string output(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, output.data(), bytes, nullptr, nullptr);
  return output;
}
#else
inline std::string cp932ToUtf8(const char* text) {
  iconv_t convert = iconv_open("UTF-8", "CP932");
  if (convert == reinterpret_cast<iconv_t>(-1)) {
    return "<no CP932 converter>";
  }
  std::string input(text);
  std::string output(input.size() * 4 + 4, '\0');
  char* in = input.data();
  char* out = output.data();
  std::size_t inLeft = input.size();
  std::size_t outLeft = output.size();
  const std::size_t result = iconv(convert, &in, &inLeft, &out, &outLeft);
  iconv_close(convert);
  if (result == static_cast<std::size_t>(-1)) {
    return "<invalid CP932>";
  }
  output.resize(output.size() - outLeft);
  return output;
}
#endif
