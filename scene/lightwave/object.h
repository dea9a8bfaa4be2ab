#pragma once
// A LightWave object (LWO2, or LWOB/LWLO from LightWave 5) as flexhost uses
// it: per layer the points, the faces, the pivot, the parent layer and the
// weight maps. Everything else in the file is skipped; what could matter to a
// user (polygons of other types) is listed in `notes`.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lightwave {

using Vector = std::array<double, 3>;

// A WGHT vertex map. Only the points listed have a value; every other point
// weighs 0. Kept as the file lists them, so that a file of many maps over
// many points costs memory in proportion to its size.
struct WeightMap {
  std::string name;
  std::vector<std::pair<std::uint32_t, float>> entries;  // point index, weight

  // One weight per point; later entries for the same point win.
  std::vector<double> weights(std::size_t pointCount) const;
  bool operator==(const WeightMap&) const = default;
};

struct Layer {
  int number = 0;   // as stored, counted from 0 (scene files count from 1)
  int flags = 0;    // bit 0: hidden
  Vector pivot{};
  std::string name;
  int parent = -1;  // number of the parent layer, or -1
  std::vector<Vector> points;
  std::vector<std::uint32_t> faceIndices;    // point indices of all faces, face after face
  std::vector<std::uint32_t> faceStarts{0};  // face f uses faceIndices[faceStarts[f] .. faceStarts[f + 1])
  std::vector<WeightMap> weightMaps;

  std::size_t faceCount() const { return faceStarts.size() - 1; }
  const WeightMap* findWeightMap(const std::string& mapName) const;
  bool operator==(const Layer&) const = default;
};

struct Object {
  std::string format;  // "LWO2", "LWOB" or "LWLO"
  std::vector<Layer> layers;
  std::vector<std::string> notes;  // what was read but left out

  // The layer a scene's `LoadObjectLayer N` means (N counted from 1), or null.
  const Layer* sceneLayer(int sceneNumber) const;
};

// Throws FileError naming `fileName`, the chunk and the byte offset.
Object parseObject(std::span<const std::uint8_t> bytes, const std::string& fileName);
Object readObject(const std::filesystem::path& file);

// The LWO2 bytes of the layers, as LightWave writes a plain mesh: one
// default surface, every face a FACE polygon, weight maps as WGHT maps.
// Throws FileError (naming `fileName`) for what LWO2 cannot hold: a face of
// more than 1023 points, an index beyond 2^24 - 1.
std::vector<std::uint8_t> formatObject(const Object& object, const std::string& fileName);

}  // namespace lightwave
