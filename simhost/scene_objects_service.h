#pragma once
// "Scene Objects 4": the vertex maps of every mesh of the scene, by type, in
// object order and then each object's map order. Maps of the same name on
// different objects are listed once per object.

#include <vector>

#include "lwsdk/lw_scene_objects.h"
#include "simhost/scene.h"

namespace simhost {

class SceneObjectsService {
 public:
  SceneObjectsService();
  const LWObjectFuncs* record() const { return &record_; }

  // The maps of a type as the service lists them now.
  static std::vector<const VMap*> vmaps(const Scene& scene, LWID type);

 private:
  LWObjectFuncs record_{};
};

}  // namespace simhost
