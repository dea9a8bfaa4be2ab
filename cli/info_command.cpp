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
  out << "module:      " << path.string() << '\n';
  out << "descriptor:  sync " << hex(MOD_SYSSYNC) << ", layout version " << MOD_SYSVER << ", machine "
      << hex(MOD_MACHINE) << '\n';
  out << "activated:   handlers with version " << LWHANDLER_VERSION << ", interfaces with version "
      << LWINTERFACE_VERSION << '\n';
  out << "servers:\n";
  for (const simhost::LoadedServer& server : host.module()->servers()) {
    out << "  " << server.name << "  " << server.className << "  (" << (server.isHandler ? "handler" : "interface")
        << ", " << (server.usable ? "usable" : "not usable: " + server.problem) << ")\n";
  }
  return kExitOk;
}

}  // namespace flexhost
