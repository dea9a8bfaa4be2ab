#pragma once
// A small module linked into the tests: two handler servers that use the host
// the way a real module does (one-copy check at create, changeID, load/save
// lines, newTime, displacement and drawing), recording what the host did.

#include <string>
#include <utility>
#include <vector>

#include "lwsdk/lw_host.h"

namespace fake {

inline constexpr const char* kWarp = "Fake_Warp";    // displacement server
inline constexpr const char* kCurve = "Fake_Curve";  // custom-object server
// "このプラグインは複数設定できません." in code page 932.
inline constexpr const char* kOneCopy =
    "\x82\xb1\x82\xcc\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x82\xcd\x95\xa1\x90\x94\x90\xdd\x92\xe8\x82\xc5\x82"
    "\xab\x82\xdc\x82\xb9\x82\xf1.";

struct Instance {
  std::string server;
  LWItemID item = nullptr;
  std::string note;  // saved and loaded
  bool world = true;  // displacement: ask for world coordinates
  std::vector<std::vector<std::pair<LWItemID, LWItemID>>> changes;  // every renumbering changeID received
  int edits = 0;  // changeID pairs with old == new: edits of an item's data
  std::vector<std::pair<LWFrame, LWTime>> times;                     // every newTime
  int evaluations = 0;
  LWVMapID weights = nullptr;  // unused: the "Fake" map is looked up at each evaluation
  bool copiedFrom = false;
};

struct State {
  int startups = 0;
  int shutdowns = 0;
  void* shutdownToken = nullptr;
  std::vector<int> handlerVersions;
  std::vector<Instance*> live;
  int destroyed = 0;
  std::vector<std::string> commandsOnDestroy;  // sent through the host's command interface by destroy
};

State& state();
void reset();
const ModuleDescriptor* descriptor();
// The same descriptor with one field changed, for loader tests.
ModuleDescriptor descriptorWith(std::uint32_t sync, std::uint32_t version, bool startup, bool shutdown);
Instance* on(LWItemID item, const std::string& server);

}  // namespace fake
