/*
 * Turns a module descriptor, taken from a shared library or from memory, into a Module with one
 * record per server. start() checks the sync word, version and required functions, runs startup,
 * and then walks the server table until it reaches a null class name. Handlers are activated once
 * at that point; interfaces are only marked usable and are activated later through
 * activateInterface. Every failure becomes one line of text rather than an exception. The
 * destructor calls shutdown only once startup has succeeded, and it closes the library afterwards.
 */
#include "simhost/module_loader.h"

#include <cstdio>

#include "simhost/host.h"
#include "simhost/shared_library.h"

namespace simhost {

namespace {

std::string hex(std::uint32_t v) {
  char buf[16];
  // Eight hex digits with leading zeros: 255 gives "0x000000ff".
  std::snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

ServerRole roleOf(const std::string& c) {
  // Custom object and displacement classes are the only ones this host drives; any other class
  // name is Unsupported and is never activated.
  if (c == LWCUSTOMOBJ_HCLASS || c == LWDISPLACEMENT_HCLASS) return ServerRole::Handler;
  if (c == LWCUSTOMOBJ_ICLASS || c == LWDISPLACEMENT_ICLASS) return ServerRole::Interface;
  return ServerRole::Unsupported;
}

// The entries a handler must provide; says which one is missing. Load and save
// may be null: such a handler has nothing to store.
std::string missingHandlerEntry(const LoadedServer& s) {
  // When several entries are missing, only the first in the order create, destroy, copy is named.
  if (!s.inst.create) return "create";
  if (!s.inst.destroy) return "destroy";
  if (!s.inst.copy) return "copy";
  return {};
}

std::string quotedList(const std::vector<std::string>& names) {
  std::string text;
  // {"a", "b"} gives "\"a\", \"b\""; an empty list gives an empty text.
  for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
  return text;
}

// The generation of the host loading the module (the current one).
HostGeneration loadingGeneration() {
  const Host* host = Host::current();
  // With no current host, the default generation chooses the versions.
  return host != nullptr ? host->generation() : defaultHostGeneration();
}

// Says which versions were offered, for a refusal of every one.
std::string offeredVersions(const std::vector<int>& versions) {
  if (versions.size() == 1) return "version " + std::to_string(versions.front());
  // Follows the order of the list as it was offered: handler versions {3, 2, 1} give "versions 3
  // to 1".
  return "versions " + std::to_string(versions.front()) + " to " + std::to_string(versions.back());
}

}  // namespace

std::string activationProblem(int status, int version, const std::vector<std::string>& missedGlobals) {
  switch (status) {
    case AFUNC_BADVERSION: return "activation refused version " + std::to_string(version);
    case AFUNC_BADGLOBAL:
      // A missing-global status with nothing recorded as missed is reported as such, so a wrong
      // status from the module is not blamed on this host.
      if (missedGlobals.empty()) return "activation reports a missing global, though every global it asked for was given";
      return "activation reports a missing global; this host does not offer " + quotedList(missedGlobals);
    case AFUNC_BADLOCAL: return "activation refused the host's record (status 3)";
    case AFUNC_BADAPP: return "activation refused this host application (status 4)";
    default: return "activation failed with status " + std::to_string(status);
  }
}

std::unique_ptr<Module> Module::open(const std::string& path, GlobalFunc global, std::string& error,
                                     GlobalWatch watch) {
  std::string why;
  void* handle = openLibrary(path, &why);
  if (!handle) {
    error = path + ": not a loadable module (" + why + ")";
    return nullptr;
  }
  auto* descriptor = static_cast<const ModuleDescriptor*>(librarySymbol(handle, MOD_DESCRIPTOR_SYMBOL));
  if (!descriptor) {
    // The library is closed here by hand because no Module owns the handle yet.
    closeLibrary(handle);
    error = path + ": not a module: the symbol " + MOD_DESCRIPTOR_SYMBOL + " is missing";
    return nullptr;
  }
  std::unique_ptr<Module> module(new Module());
  module->handle_ = handle;
  module->watch_ = std::move(watch);
  if (!module->start(descriptor, global, error, path)) return nullptr;  // the destructor closes the library
  return module;
}

std::unique_ptr<Module> Module::attach(const ModuleDescriptor* descriptor, GlobalFunc global, std::string& error,
                                       const std::string& label, GlobalWatch watch) {
  if (!descriptor) {
    error = label + ": no module descriptor";
    return nullptr;
  }
  std::unique_ptr<Module> module(new Module());
  module->watch_ = std::move(watch);
  if (!module->start(descriptor, global, error, label)) return nullptr;
  return module;
}

bool Module::start(const ModuleDescriptor* d, GlobalFunc global, std::string& error, const std::string& label) {
  if (d->sysSync != MOD_SYSSYNC) {
    error = label + ": not a module: descriptor sync word is " + hex(d->sysSync) + ", expected " + hex(MOD_SYSSYNC);
    return false;
  }
  if (d->sysVersion != MOD_SYSVER) {
    error = label + ": module descriptor version " + std::to_string(d->sysVersion) + " is not supported (expected " +
            std::to_string(MOD_SYSVER) + ")";
    return false;
  }
  // The descriptor's sync word and version are checked before any of its function pointers is read
  // or called.
  if (!d->startup) error = label + ": module descriptor has no startup function";
  else if (!d->shutdown) error = label + ": module descriptor has no shutdown function";
  else if (!d->serverDefs) error = label + ": module descriptor has no server table";
  if (!error.empty()) return false;
  token_ = d->startup();
  // A null token counts as failure; descriptor_ stays unset, so the destructor does not call
  // shutdown for a startup that failed.
  if (!token_) {
    error = label + ": module startup failed";
    return false;
  }
  global_ = global;
  descriptor_ = d;  // from here on the destructor pairs startup with shutdown
  std::size_t count = 0;
  while (d->serverDefs[count].className) ++count;
  // Activation hands the module addresses inside each LoadedServer; reserving space in advance
  // keeps emplace_back from reallocating and moving records that have already been activated.
  servers_->reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ServerRecord& rec = d->serverDefs[i];
    LoadedServer& s = servers_->emplace_back();
    s.className = rec.className;
    s.name = rec.name ? rec.name : "";
    s.role = roleOf(s.className);
    s.activate = rec.activate;
    // A record without a name or an activation function is still listed, with its problem, but is
    // never activated.
    if (!rec.name || !rec.activate) {
      s.problem = rec.name ? "server record has no activation function" : "server record has no name";
      continue;
    }
    activate(s);
  }
  return true;
}

// Handlers are activated once, at load, offered the host's versions from its
// current one down until one is taken. Interfaces wait for an instance: the
// host activates them with `inst` set each time that instance's options open,
// offering their versions from 1 up. Each try starts from a fresh record.
void Module::activate(LoadedServer& s) {
  if (s.role == ServerRole::Unsupported) {
    s.problem = "class not supported by this host";
    return;
  }
  if (s.role == ServerRole::Interface) {
    // Interfaces count as usable as soon as they have an activation function; whether one accepts
    // a version is only known when it is activated for an instance.
    s.usable = true;
    return;
  }
  const HostGeneration generation = loadingGeneration();
  const int current =
      s.isCustomObject() ? generation.versions().customObjHandler : generation.versions().displacementHandler;
  // The handler versions run from the current one down, so the newest version the module accepts
  // wins.
  const std::vector<int> versions = generation.handlerVersions(current);
  int status = AFUNC_BADVERSION;
  int tried = 0;
  for (int version : versions) {
    // Each try starts from zeroed records, so entries filled by a refused version cannot leak into
    // the version that is finally accepted.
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
    // Starting the watch before each try means missed globals are reported only for the last
    // activation.
    if (watch_.start) watch_.start();
    status = s.activate(version, global_, record, nullptr);
    tried = version;
    // Only a version refusal moves on to the next version; any other status, success or failure,
    // ends the loop.
    if (status != AFUNC_BADVERSION) break;
  }
  if (status == AFUNC_BADVERSION) {
    s.problem = "activation refused " + offeredVersions(versions);
    return;
  }
  if (status != AFUNC_OK) {
    s.problem = activationProblem(status, tried, watch_.missed ? watch_.missed() : std::vector<std::string>{});
    return;
  }
  // The version is recorded before the entry check, so a handler that lacks an entry still shows
  // which version it took.
  s.version = tried;
  const std::string missing = missingHandlerEntry(s);
  if (!missing.empty()) {
    s.problem = "handler record has no " + missing + " entry";
    return;
  }
  s.usable = true;
}

std::string Module::activateInterface(LoadedServer& s, LWInterface& record) {
  if (s.role != ServerRole::Interface || !s.activate) return "not an interface server";
  const HostGeneration generation = loadingGeneration();
  const std::vector<int> versions = generation.interfaceVersions();
  // Only inst survives between tries; every other field is reset so that the last activation fills
  // the record alone.
  const LWInstance inst = record.inst;
  int status = AFUNC_BADVERSION;
  int tried = 0;
  for (int version : versions) {
    record = {};
    record.inst = inst;
    if (watch_.start) watch_.start();
    status = s.activate(version, global_, &record, nullptr);
    tried = version;
    if (status != AFUNC_BADVERSION) break;
  }
  if (status == AFUNC_BADVERSION) return "activation refused " + offeredVersions(versions);
  if (status != AFUNC_OK)
    return activationProblem(status, tried, watch_.missed ? watch_.missed() : std::vector<std::string>{});
  s.version = tried;
  // A version that this generation treats as first-generation is refused unless the generation
  // keeps the old interfaces; s.version still records it.
  if (generation.takesAsFirstGeneration(s.version) && !generation.keepsOld)
    return "interface took version " + std::to_string(s.version) + ", which a " + generation.label() +
           " host treats as a first-generation interface";
  return {};
}

Module::~Module() {
  // Shutdown runs while the library is still loaded, because its code lives inside that library.
  if (descriptor_) descriptor_->shutdown(token_);
  if (handle_) closeLibrary(handle_);
}

LoadedServer* Module::find(const std::string& className, const std::string& name) {
  LoadedServer* s = findAny(className, name);
  // Skips servers that exist but failed; findAny still returns those, together with their problem.
  return s && s->usable ? s : nullptr;
}

LoadedServer* Module::findAny(const std::string& className, const std::string& name) {
  for (auto& s : *servers_)
    if (s.className == className && s.name == name) return &s;
  return nullptr;
}

}  // namespace simhost
