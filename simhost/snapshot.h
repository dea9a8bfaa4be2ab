#pragma once
// A saved scene in memory: items with their keys and meshes, and every
// instance's settings lines. The command-line host gives it a file format.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simhost/math3.h"

namespace simhost {

struct SnapshotChannel {
  double base = 0.0;
  std::map<double, double> keys;
};

struct SnapshotWeightMap {
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::optional<float>> values;
};

struct SnapshotInstance {
  std::string className;
  std::string serverName;
  std::vector<std::string> lines;  // what the instance's save wrote
};

struct SnapshotItem {
  int type = 0;
  std::string name;
  std::uint32_t id = 0;          // identifier when saved
  std::uint32_t parent = 0;      // saved identifier of the parent, 0 at the top
  std::uint32_t boneObject = 0;  // bones: saved identifier of their object
  std::array<SnapshotChannel, 9> channels;
  Vec3 pivot{0, 0, 0};
  int color = 0;
  std::vector<std::array<float, 3>> points;
  std::vector<SnapshotWeightMap> weightMaps;
  std::vector<SnapshotInstance> instances;
};

struct Snapshot {
  double time = 0.0;
  double framesPerSecond = 30.0;
  std::vector<SnapshotItem> items;  // objects, lights, cameras, bones, each in host order
};

}  // namespace simhost
