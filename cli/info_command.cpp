#include "cli/info_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/run_command.h"
#include "lwsdk/lw_handler.h"
#include "scene/lightwave/byte_reader.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/point_cache.h"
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

// Numbers as the cache reader's messages show them.
std::string number(double value) { return lightwave::finiteText(value); }

std::string vectorText(const std::array<float, 3>& v) {
  return "(" + number(v[0]) + ", " + number(v[1]) + ", " + number(v[2]) + ")";
}

// The frame times: first to last, and their step when they are evenly spaced
// (to the precision of the file's 32-bit floats).
std::string timesText(const std::vector<float>& times) {
  std::string text = number(times.front()) + " to " + number(times.back()) + " s";
  if (times.size() < 2) return text;
  const double step = (static_cast<double>(times.back()) - times.front()) / static_cast<double>(times.size() - 1);
  const double tolerance = 1e-5 * std::max({1.0, std::fabs(static_cast<double>(times.front())), std::fabs(static_cast<double>(times.back()))});
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (std::fabs(static_cast<double>(times[i]) - (times.front() + step * static_cast<double>(i))) > tolerance) {
      return text + ", unevenly spaced";
    }
  }
  return text + ", every " + number(step) + " s" + (step > 0 ? " (" + number(1.0 / step) + " per second)" : "");
}

int showPointCacheInfo(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  lightwave::PointCache cache;
  try {
    cache = lightwave::readMdd(file);
  } catch (const lightwave::FileError& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitBadInput;
  }
  std::array<float, 3> low{}, high{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    low[axis] = high[axis] = cache.coordinates[axis];
  }
  for (std::size_t i = 0; i < cache.coordinates.size(); ++i) {
    low[i % 3] = std::min(low[i % 3], cache.coordinates[i]);
    high[i % 3] = std::max(high[i % 3], cache.coordinates[i]);
  }
  out << "point cache: " << file.string() << " (MDD)\n";
  out << "frames:      " << cache.frameCount()
      << (cache.extraRestFrame ? " (and one uncounted leading rest frame, skipped)" : "") << '\n';
  out << "points:      " << cache.pointCount << '\n';
  out << "times:       " << timesText(cache.times) << '\n';
  out << "bounds:      " << vectorText(low) << " to " << vectorText(high) << " (every frame)\n";
  return kExitOk;
}

}  // namespace

int showModuleInfo(const InfoOptions& options, std::ostream& out, std::ostream& err) {
  if (options.cache) return showPointCacheInfo(*options.cache, out, err);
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
