#pragma once
// Probe.p: a plug-in module of our own, written against the host's headers
// (lwsdk/) as any third-party module is, and loaded by the simulated host the
// way it loads Flexmorph.p. Its servers use what a host must give a plug-in
// and check each answer against the scene they are in; every failed check is
// kept, shown once through "Info Messages 2", and written by save, so that a
// run shows whether the host kept its side.
//
// Servers: "Probe_Warp" (displacement: lifts the points; its settings hold
// what it expects of the scene, read and written with the typed calls and
// blocks), "Probe_Marker" (custom object: draws a cross, checks the view codes
// its flags ask for), "Probe_Plain" (custom object with no load, save, item or
// render entries), both interfaces (write through `inst`), "Probe_Master" (a
// class the simulated host does not drive) and "Probe_NeedsFog" (refuses for a
// global the host lacks).

#include <string>
#include <vector>

#include "lwsdk/lw_host.h"

namespace probe {

inline constexpr const char* kWarp = "Probe_Warp";
inline constexpr const char* kMarker = "Probe_Marker";
inline constexpr const char* kPlain = "Probe_Plain";
inline constexpr const char* kMaster = "Probe_Master";
inline constexpr const char* kNeedsFog = "Probe_NeedsFog";
inline constexpr const char* kFogGlobal = "LW Fog Info";

// What the scene must hold, as the warp's settings say.
struct Expected {
  int points = -1;
  int polygons = -1;
  int items[4] = {-1, -1, -1, -1};  // objects, lights, cameras, bones
  std::string camera;                // the render camera's name
  int range[2] = {0, 0};
  float rate = 0;
  std::string slider;   // an item whose x position is `slide` times the frame
  float slide = 0;
};

struct Instance {
  std::string server;
  LWItemID item = nullptr;
  // Settings (warp).
  float lift = 0.25f;
  char i1 = 0;
  short i2 = 0;
  long i4 = 0;
  unsigned char u1 = 0;
  unsigned short u2 = 0;
  unsigned long u4 = 0;
  std::string label;
  LWItemID follow = nullptr;  // the item it uses (useItems), renumbered by changeID
  Expected expected;
  // What the host did.
  std::vector<int> frames;  // every newTime's frame
  int activations = 0;      // interface activations with this instance
  int optionsOpened = 0;
  int useItemsCalls = 0;
  int changeIdCalls = 0;
  int evaluations = 0;
  int passMode = -1;  // the mode of the init not yet cleaned up; -1 outside
  int inits = 0;
  int lastMode = -1;  // the mode of the last init
  int tagged = 0;  // the item tag written once
};

// The checks: each passes or adds a failure (kept once, shown once).
void check(bool ok, const std::string& what);
int passedChecks();
const std::vector<std::string>& failures();

// The host's global function, kept at activation.
GlobalFunc global();
void setGlobal(GlobalFunc global);

// The warp's look at the scene at a new time: every Scene, Item, Object and
// Time Info member read and checked against what the settings expect.
void checkScene(Instance& warp, LWFrame frame, LWTime time);

}  // namespace probe
