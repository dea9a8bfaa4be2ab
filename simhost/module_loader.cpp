#include "simhost/module_loader.h"

#include <cstdio>

#include "simhost/host.h"
#include "simhost/shared_library.h"

namespace simhost {

namespace {

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

bool isHandlerClass(const std::string& c) { return c == LWCUSTOMOBJ_HCLASS || c == LWDISPLACEMENT_HCLASS; }
bool isInterfaceClass(const std::string& c) { return c == LWCUSTOMOBJ_ICLASS || c == LWDISPLACEMENT_ICLASS; }

// The entries a handler must provide; says which one is missing.
std::string missingHandlerEntry(const LoadedServer& s) {
  if (!s.inst.create) return "create";
  if (!s.inst.destroy) return "destroy";
  if (!s.inst.copy) return "copy";
  if (!s.inst.load) return "load";
  if (!s.inst.save) return "save";
  return {};
}

// The generation of the host loading the module (the current one).
HostGeneration loadingGeneration() {
  const Host* host = Host::current();
  return host != nullptr ? host->generation() : defaultHostGeneration();
}

// Handlers are offered their versions from the host's current one down,
// interfaces theirs from 1 up, until an activation takes one; each try starts
// from a fresh record.
void activate(LoadedServer& s, const ServerRecord& rec, GlobalFunc global) {
  const HostGeneration generation = loadingGeneration();
  int status = 1;
  if (isHandlerClass(s.className)) {
    s.isHandler = true;
    const int current =
        s.isCustomObject() ? generation.versions().customObjHandler : generation.versions().displacementHandler;
    for (int version : generation.handlerVersions(current)) {
      s.inst = {};
      s.item = {};
      s.rend = {};
      void* record = nullptr;
      if (s.isCustomObject()) {
        s.custom = {&s.inst, &s.item, &s.rend, nullptr, nullptr};
        record = &s.custom;
      } else {
        s.displacement = {&s.inst, &s.item, &s.rend, nullptr, nullptr};
        record = &s.displacement;
      }
      status = rec.activate(version, global, record, nullptr);
      if (status == 0) {
        s.version = version;
        break;
      }
    }
    if (status == 0) {
      const std::string missing = missingHandlerEntry(s);
      if (!missing.empty()) {
        s.problem = "handler record has no " + missing + " entry";
        return;
      }
    }
  } else if (isInterfaceClass(s.className)) {
    for (int version : generation.interfaceVersions()) {
      s.iface = {};
      status = rec.activate(version, global, &s.iface, nullptr);
      if (status == 0) {
        s.version = version;
        break;
      }
    }
    if (status == 0 && generation.takesAsFirstGeneration(s.version) && !generation.keepsOld) {
      s.problem = "interface took version " + std::to_string(s.version) + ", which a " + generation.label() +
                  " host treats as a first-generation interface";
      return;
    }
  } else {
    s.problem = "class not supported by this host";
    return;
  }
  if (status != 0) {
    s.problem = "activation refused every version " + generation.label() + " offers (status " +
                std::to_string(status) + ")";
    return;
  }
  s.usable = true;
}

}  // namespace

std::unique_ptr<Module> Module::open(const std::string& path, GlobalFunc global, std::string& error) {
  std::string why;
  void* handle = openLibrary(path, &why);
  if (!handle) {
    error = path + ": not a loadable module (" + why + ")";
    return nullptr;
  }
  auto* descriptor = static_cast<const ModuleDescriptor*>(librarySymbol(handle, MOD_DESCRIPTOR_SYMBOL));
  if (!descriptor) {
    closeLibrary(handle);
    error = path + ": not a module: the symbol " + MOD_DESCRIPTOR_SYMBOL + " is missing";
    return nullptr;
  }
  std::unique_ptr<Module> module(new Module());
  module->handle_ = handle;
  if (!module->start(descriptor, global, error, path)) return nullptr;  // the destructor closes the library
  return module;
}

std::unique_ptr<Module> Module::attach(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error,
                                       const std::string& label) {
  if (!descriptor) {
    error = label + ": no module descriptor";
    return nullptr;
  }
  std::unique_ptr<Module> module(new Module());
  if (!module->start(descriptor, global, error, label)) return nullptr;
  return module;
}

bool Module::start(const ModuleDescriptor* d, GlobalFunc global, std::string& error, const std::string& label) {
  if (d->sync != MOD_SYNC) {
    error = label + ": not a module: descriptor sync word is " + hex(d->sync) + ", expected " + hex(MOD_SYNC);
    return false;
  }
  if (d->sysVersion != MOD_SYSVERSION) {
    error = label + ": module descriptor version " + std::to_string(d->sysVersion) + " is not supported (expected " +
            std::to_string(MOD_SYSVERSION) + ")";
    return false;
  }
  if (!d->startup) error = label + ": module descriptor has no startup function";
  else if (!d->shutdown) error = label + ": module descriptor has no shutdown function";
  else if (!d->servers) error = label + ": module descriptor has no server table";
  if (!error.empty()) return false;
  token_ = d->startup();
  if (!token_) {
    error = label + ": module startup failed";
    return false;
  }
  descriptor_ = d;  // from here on the destructor pairs startup with shutdown
  std::size_t count = 0;
  while (d->servers[count].className) ++count;
  servers_->reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ServerRecord& rec = d->servers[i];
    LoadedServer& s = servers_->emplace_back();
    s.className = rec.className;
    s.name = rec.name ? rec.name : "";
    if (!rec.name || !rec.activate) {
      s.problem = rec.name ? "server record has no activation function" : "server record has no name";
      continue;
    }
    activate(s, rec, global);
  }
  return true;
}

Module::~Module() {
  if (descriptor_) descriptor_->shutdown(token_);
  if (handle_) closeLibrary(handle_);
}

LoadedServer* Module::find(const std::string& className, const std::string& name) {
  for (auto& s : *servers_)
    if (s.usable && s.className == className && s.name == name) return &s;
  return nullptr;
}

}  // namespace simhost
