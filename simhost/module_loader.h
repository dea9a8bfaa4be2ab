#pragma once
// Loads a module library, checks its descriptor, runs startup and activates
// every server with the record versions this host supports. The module's
// shutdown runs before the library is closed.

#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_module.h"

namespace simhost {

// One server of the module's table, with the records its activation filled.
struct LoadedServer {
  std::string className;
  std::string name;
  bool isHandler = false;  // handler (creates instances) or interface (options)
  bool usable = false;     // activation succeeded and every required entry is set
  int version = 0;         // the activation version the server took
  std::string problem;     // why it is not usable
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  LWRenderFuncs rend{};
  LWCustomObjHandler custom{};
  LWDisplacementHandler displacement{};
  LWInterface iface{};

  bool isCustomObject() const { return className == LWCUSTOMOBJ_HCLASS; }
  bool isDisplacement() const { return className == LWDISPLACEMENT_HCLASS; }
};

class Module {
 public:
  // dlopen the file and attach its `_mod_descrip`; null with a one-line error
  // naming the file and what is wrong when it is not a usable module.
  static std::unique_ptr<Module> open(const std::string& path, GlobalFunc global, std::string& error);
  // Attach a descriptor already in memory (a module linked into a test).
  static std::unique_ptr<Module> attach(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error,
                                        const std::string& label = "module");
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  std::vector<LoadedServer>& servers() { return *servers_; }
  // The usable server of that class and name, or null.
  LoadedServer* find(const std::string& className, const std::string& name);
  void* startupToken() const { return token_; }

 private:
  Module() = default;
  bool start(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error, const std::string& label);
  void* handle_ = nullptr;
  const ModuleDescriptor* descriptor_ = nullptr;
  void* token_ = nullptr;
  // Records are handed to the module by address, so they must not move.
  std::unique_ptr<std::vector<LoadedServer>> servers_ = std::make_unique<std::vector<LoadedServer>>();
};

}  // namespace simhost
