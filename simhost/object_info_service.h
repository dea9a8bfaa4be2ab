#pragma once
// "LW Object Info 4": point counts and mesh information of object items.
// A mesh information record is freed when it is released, and the vertex-map
// handles it handed out with it: nothing found through one outlives it.

#include <vector>

#include "lwsdk/lw_object_info.h"

namespace simhost {

struct Item;

class ObjectInfoService {
 public:
  ObjectInfoService();
  const LWObjectInfo* record() const { return &record_; }
  // Mesh information of an object (also what the frame pass hands to evaluate).
  LWMeshInfo* open(Item& object);
  static void release(LWMeshInfo* mesh);
  int openCount() const { return open_; }

 private:
  LWObjectInfo record_{};
  int open_ = 0;
};

// Point identifiers are point index + 1.
inline LWPntID pointIdFor(int index) { return reinterpret_cast<LWPntID>(static_cast<std::uintptr_t>(index) + 1); }
inline int pointIndexOf(LWPntID id) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(id)) - 1; }
// Polygon identifiers likewise.
inline LWPolID polygonIdFor(std::size_t index) { return reinterpret_cast<LWPolID>(static_cast<std::uintptr_t>(index) + 1); }
inline std::size_t polygonIndexOf(LWPolID id) { return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(id)) - 1; }

// A mesh's points in its order, gathered through the record's scanPoints as a
// caller of the host must (the record has no index-to-point function).
inline std::vector<LWPntID> scannedPoints(LWMeshInfo* mesh) {
  std::vector<LWPntID> points;
  if (mesh == nullptr || mesh->scanPoints == nullptr) return points;
  mesh->scanPoints(mesh, [](void* data, LWPntID point) {
    static_cast<std::vector<LWPntID>*>(data)->push_back(point);
    return 0;
  }, &points);
  return points;
}

}  // namespace simhost
