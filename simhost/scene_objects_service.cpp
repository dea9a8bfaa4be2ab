/*
 * Gives modules the scene's vertex maps through two callbacks that rebuild the list of matching
 * maps from the current host's scene on every call. Counts and names therefore follow the scene as
 * it is when asked.
 */
#include "simhost/scene_objects_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

int numVMaps(LWID type) {
  Host* host = Host::current();
  return host != nullptr ? static_cast<int>(SceneObjectsService::vmaps(host->scene(), type).size()) : 0;
}

const char* vmapName(LWID type, int index) {
  Host* host = Host::current();
  if (host == nullptr || index < 0) return nullptr;
  const std::vector<const VMap*> maps = SceneObjectsService::vmaps(host->scene(), type);
  // An index past the end gives null, as a negative one does above; the name stays owned by its
  // map.
  return static_cast<std::size_t>(index) < maps.size() ? maps[static_cast<std::size_t>(index)]->name.c_str() : nullptr;
}

}  // namespace

SceneObjectsService::SceneObjectsService() {
  record_.numVMaps = numVMaps;
  record_.vmapName = vmapName;
}

std::vector<const VMap*> SceneObjectsService::vmaps(const Scene& scene, LWID type) {
  std::vector<const VMap*> out;
  for (const auto& object : scene.items(LWI_OBJECT)) {
    for (const auto& map : object->mesh.vmaps) {
      if (map->type == type) out.push_back(map.get());
    }
  }
  return out;
}

}  // namespace simhost
