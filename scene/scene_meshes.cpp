/*
 * Turns each scene item that has a mesh into a mesh with one weight value per point for each of
 * its weight maps. loadSceneMeshes walks the items in order. For each one it builds a tube, reads
 * one layer of a LightWave object or reads an OBJ file, then evaluates the item's described weight
 * maps against that mesh's points. Ramps are computed per point by rampWeight, and explicit value
 * lists must match the point count. Failures surface as SceneError.
 */
#include "scene/scene_meshes.h"

#include <cstddef>

#include "scene/json_node.h"
#include "scene/obj_reader.h"
#include "scene/tube_generator.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

namespace flexhost {
namespace {

// One layer of a LightWave object: its points and faces, and every weight
// map of the layer (a point the map does not list weighs 0).
ObjectMesh readLwoLayer(const LwoFile& file, const std::string& item) {
  lightwave::Object object;
  try {
    // Reader errors are rethrown as SceneError, so callers catch one exception type for every
    // scene problem.
    object = lightwave::readObject(file.path);
  } catch (const lightwave::FileError& e) {
    throw SceneError(e.what());
  }
  const lightwave::Layer* layer = object.sceneLayer(file.layer);
  // A layer number the object lacks gives null rather than an exception, so the message built here
  // names the file, the layer and the item.
  if (layer == nullptr) {
    throw SceneError(file.path.string() + ": has no layer " + std::to_string(file.layer) + " (item " + inQuotes(item) + ")");
  }
  ObjectMesh result;
  result.item = item;
  result.mesh.points.assign(layer->points.begin(), layer->points.end());
  result.mesh.faceIndices = layer->faceIndices;
  result.mesh.faceStarts = layer->faceStarts;
  for (const lightwave::WeightMap& map : layer->weightMaps) {
    result.weightMaps.push_back({map.name, map.weights(layer->points.size())});
  }
  return result;
}

}  // namespace

double rampWeight(const WeightRamp& ramp, const Vec3& point) {
  const double x = point[static_cast<std::size_t>(ramp.axis)];
  // Equal ends make a step at that coordinate rather than a division by 0.
  if (ramp.to == ramp.from) return x < ramp.from ? ramp.fromWeight : ramp.toWeight;
  // Example: from 0 and to 10, with weights 0 and 1. x = 2.5 gives s = 0.25 and weight 0.25, and x
  // = -3 clamps to s = 0 and weight 0. With from 10 and to 0, the same x = 2.5 gives s = 0.75, so
  // a reversed ramp runs the other way.
  double s = (x - ramp.from) / (ramp.to - ramp.from);
  if (s < 0.0) s = 0.0;
  if (s > 1.0) s = 1.0;
  return ramp.fromWeight + (ramp.toWeight - ramp.fromWeight) * s;
}

std::vector<ObjectMesh> loadSceneMeshes(const SceneDescription& scene) {
  std::vector<ObjectMesh> result;
  for (const ItemDescription& item : scene.items) {
    if (!item.mesh) continue;
    ObjectMesh object;
    object.item = item.name;
    if (const auto* tube = std::get_if<TubeShape>(&*item.mesh)) {
      object.mesh = generateTube(*tube);
    } else if (const auto* lwo = std::get_if<LwoFile>(&*item.mesh)) {
      object = readLwoLayer(*lwo, item.name);
    } else {
      object.mesh = readObjFile(std::get<ObjFile>(*item.mesh).path);
    }
    // Described maps are evaluated against the points just built or loaded, so the mesh must exist
    // before this loop.
    const std::size_t pointCount = object.mesh.points.size();
    for (const WeightMapDescription& map : item.weightMaps) {
      WeightValues weights{map.name, {}};
      if (const auto* ramp = std::get_if<WeightRamp>(&map.source)) {
        weights.values.reserve(pointCount);
        for (const Vec3& point : object.mesh.points) weights.values.push_back(rampWeight(*ramp, point));
      } else {
        weights.values = std::get<std::vector<double>>(map.source);
        // Explicit values can only be counted here, because the point count is unknown until the
        // mesh is loaded.
        if (weights.values.size() != pointCount) {
          throw SceneError(scene.file.string() + ": item " + inQuotes(item.name) + ": weight map " + inQuotes(map.name) +
                           " has " + std::to_string(weights.values.size()) + " values for " +
                           std::to_string(pointCount) + " points");
        }
      }
      // A map the scene describes replaces the object file's map of that name.
      std::erase_if(object.weightMaps, [&](const WeightValues& m) { return m.name == weights.name; });
      // The replacing map goes to the end of the list, after any maps kept from the object file.
      object.weightMaps.push_back(std::move(weights));
    }
    result.push_back(std::move(object));
  }
  return result;
}

}  // namespace flexhost
