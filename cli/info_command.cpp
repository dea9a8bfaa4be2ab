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
  out << "activated:   handlers with version " << LWHANDLER_VERSION << " at load, interfaces with version "
      << LWINTERFACE_VERSION << " for an instance when its options open\n";
  out << "servers:\n";
  for (const simhost::LoadedServer& server : host.module()->servers()) {
    out << "  " << server.name << "  " << server.className << "  (" << roleName(server.role) << ", "
        << (server.usable ? "usable" : "not usable: " + server.problem) << ")\n";
  }
  return kExitOk;
}

}  // namespace flexhost
