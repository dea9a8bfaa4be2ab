#pragma once
// Shared pieces of the tests that drive the built Flexmorph.p through the
// simulated host: the host with the module loaded, the module file opened the
// way a host opens it, and code page 932 conversion through iconv.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

#include "lwsdk/lw_module.h"
#include "simhost/host.h"

namespace moduletest {

// Converts text between two encodings with iconv; empty when it cannot.
inline std::string convert(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return {};
  }
  std::string in = text;
  std::string out(text.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) {
    return {};
  }
  out.resize(out.size() - outLeft);
  return out;
}

inline std::string cp932ToUtf8(const std::string& text) { return convert(text, "CP932", "UTF-8"); }
inline std::string utf8ToCp932(const std::string& text) { return convert(text, "UTF-8", "CP932"); }

// The module file opened as a host opens it, for looking at the descriptor
// and calling activations with versions the simulated host never uses.
class ModuleFile {
 public:
  ModuleFile() : handle_(dlopen(FLEXMORPH_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ != nullptr) {
      descriptor_ = static_cast<const ModuleDescriptor*>(dlsym(handle_, MOD_DESCRIPTOR_SYMBOL));
    }
  }
  ~ModuleFile() {
    if (handle_ != nullptr) {
      dlclose(handle_);
    }
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  const ModuleDescriptor* descriptor() const { return descriptor_; }

 private:
  void* handle_ = nullptr;
  const ModuleDescriptor* descriptor_ = nullptr;
};

// A simulated host with the real module loaded.
class RealModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.loadModule(FLEXMORPH_MODULE_PATH)) << host.error(); }

  simhost::LoadedServer& server(const char* className, const char* serverName) {
    simhost::LoadedServer* found = host.module()->find(className, serverName);
    EXPECT_NE(found, nullptr) << className << " " << serverName;
    return *found;
  }

  // The value of the "itemID" line an instance saves now (the base's default block).
  long savedItemId(LWInstance instance) {
    for (const std::string& line : host.saveInstance(instance)) {
      if (line.rfind("itemID : ", 0) == 0) {
        return std::stol(line.substr(9));
      }
    }
    ADD_FAILURE() << "no itemID line";
    return -1;
  }

  simhost::Host host;
};

// An identifier as the settings text writes it: the 32 bits as a signed decimal.
inline long signedId(LWItemID item) { return static_cast<std::int32_t>(itemIdValue(item)); }

}  // namespace moduletest
