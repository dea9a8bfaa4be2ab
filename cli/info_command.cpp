#include "cli/info_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/run_command.h"
#include "lwsdk/lw_handler.h"
#include "simhost/host.h"

namespace flexhost {
namespace {

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

const char* roleName(simhost::ServerRole role) {
  switch (role) {
    case simhost::ServerRole::Handler: return "handler";
    case simhost::ServerRole::Interface: return "interface";
    case simhost::ServerRole::Unsupported: return "unsupported class";
  }
  return "";
}

// The module looks most services up when an instance is made, draws and
// opens its options: one instance of every handler on a scratch object, its
// options opened (which activates the interface, as the host does), one frame.
void exerciseServers(simhost::Host& host) {
  const LWItemID probe = host.addItem(LWI_OBJECT, "(info)");
  std::vector<LWInstance> instances;
  for (const simhost::LoadedServer& server : host.module()->servers()) {
    if (!server.usable || server.role != simhost::ServerRole::Handler) continue;
    if (LWInstance inst = host.applyServer(probe, server.className, server.name)) instances.push_back(inst);
  }
  for (LWInstance inst : instances) host.openOptions(inst);
  host.goToFrame(0);
}

}  // namespace

int showModuleInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path path = modulePath(options.module);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << "flexhost: " << path.string() << ": module file not found\n";
    return kExitBadInput;
  }
  // Loading runs the module's startup and activates every server exactly as a
  // run does, so what is listed as usable is what a run can apply.
  simhost::Host host;
  if (!host.loadModule(path.string())) {
    err << "flexhost: " << host.error() << '\n';
    return kExitBadInput;
  }
  // The descriptor's own words, as the module exports them.
  const ModuleDescriptor& descriptor = host.module()->descriptor();
  out << "module:      " << path.string() << '\n';
  out << "descriptor:  sync " << hex(descriptor.sysSync) << ", layout version " << descriptor.sysVersion
      << ", machine " << hex(descriptor.sysMachine) << '\n';
  out << "host:        " << host.generation().label() << " (offers custom objects "
      << host.generation().versions().customObjHandler << ", displacements "
      << host.generation().versions().displacementHandler << ", interfaces "
      << host.generation().versions().handlerInterface << "; reads texts as "
      << (host.generation().readsUtf8() ? "UTF-8" : "code page 932") << ")\n";
  out << "activated:   handlers at load, interfaces for an instance when its options open\n";
  exerciseServers(host);
  out << "servers:\n";
  for (const simhost::LoadedServer& server : host.module()->servers()) {
    out << "  " << server.name << "  " << server.className << "  (" << roleName(server.role);
    if (server.version != 0) out << ", version " << server.version;
    if (server.usable) out << ", usable)\n";
    else out << ", not usable: " << server.problem << ")\n";
  }
  out << "globals taken:\n";
  for (const std::string& name : host.answeredLookups()) out << "  " << name << '\n';
  return kExitOk;
}

}  // namespace flexhost
