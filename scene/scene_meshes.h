#pragma once
// The meshes of a scene's objects, built or loaded, with their weight maps
// as one value per point.

#include <string>
#include <vector>

#include "scene/mesh.h"
#include "scene/scene_description.h"

namespace flexhost {

struct WeightValues {
  std::string name;
  std::vector<double> values;  // one per point of the mesh
  bool operator==(const WeightValues&) const = default;
};

struct ObjectMesh {
  std::string item;  // the object item's name
  Mesh mesh;
  std::vector<WeightValues> weightMaps;
};

// Builds tubes, reads OBJ files and evaluates weight maps for every item with
// a mesh, in item order. Throws SceneError naming the file at fault.
std::vector<ObjectMesh> loadSceneMeshes(const SceneDescription& scene);

// Ramp value for one point.
double rampWeight(const WeightRamp& ramp, const Vec3& point);

}  // namespace flexhost
