#pragma once
// Loads a module library, checks its descriptor, runs startup and activates
// every server with the record versions this host supports. The module's
// shutdown runs before the library is closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_module.h"

namespace simhost {

// What a server class is to this host.
enum class ServerRole {
  Handler,      // creates instances (custom objects, displacements)
  Interface,    // opens an instance's options; activated per instance when they open
  Unsupported,  // a class this host does not drive
};

// The globals an activation asked for and did not get, so that a refusal
// for a missing global can name them.
struct GlobalWatch {
  std::function<void()> start;                      // before the activation
  std::function<std::vector<std::string>()> missed;  // after it: names looked up as null
};

// One server of the module's table, with the records its activation filled.
struct LoadedServer {
  std::string className;
  std::string name;
  ServerRole role = ServerRole::Unsupported;
  bool usable = false;     // activation succeeded and every required entry is set (interfaces: has an activation)
  int version = 0;         // the activation version the server took (interfaces: at their last activation)
  std::string problem;     // why it is not usable
  ActivateFunc activate = nullptr;
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  LWRenderFuncs rend{};
  LWCustomObjHandler custom{};
  LWDisplacementHandler displacement{};

  bool isCustomObject() const { return className == LWCUSTOMOBJ_HCLASS; }
  bool isDisplacement() const { return className == LWDISPLACEMENT_HCLASS; }
};

// Why an activation returned `status`; the missing globals named for AFUNC_BADGLOBAL.
std::string activationProblem(int status, int version, const std::vector<std::string>& missedGlobals);

class Module {
 public:
  // dlopen the file and attach its `_mod_descrip`; null with a one-line error
  // naming the file and what is wrong when it is not a usable module.
  static std::unique_ptr<Module> open(const std::string& path, GlobalFunc global, std::string& error,
                                      GlobalWatch watch = {});
  // Attach a descriptor already in memory (a module linked into a test).
  static std::unique_ptr<Module> attach(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error,
                                        const std::string& label = "module", GlobalWatch watch = {});
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  std::vector<LoadedServer>& servers() { return *servers_; }
  // The usable server of that class and name, or null.
  LoadedServer* find(const std::string& className, const std::string& name);
  // The server of that class and name whether usable or not, or null.
  LoadedServer* findAny(const std::string& className, const std::string& name);
  void* startupToken() const { return token_; }
  // The descriptor as the module exports it (its own sync word, version and machine).
  const ModuleDescriptor& descriptor() const { return *descriptor_; }
  // Activates an interface server for one instance: the host sets `inst`
  // and the activation fills the rest; an empty text on success, else why not.
  std::string activateInterface(LoadedServer& server, LWInterface& record);

 private:
  Module() = default;
  bool start(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error, const std::string& label);
  void activate(LoadedServer& server);
  GlobalFunc global_ = nullptr;
  GlobalWatch watch_;
  void* handle_ = nullptr;
  const ModuleDescriptor* descriptor_ = nullptr;
  void* token_ = nullptr;
  // Records are handed to the module by address, so they must not move.
  std::unique_ptr<std::vector<LoadedServer>> servers_ = std::make_unique<std::vector<LoadedServer>>();
};

}  // namespace simhost
