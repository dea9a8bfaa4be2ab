#include "simhost/object_info_service.h"

#include <algorithm>
#include <memory>

#include "simhost/host.h"

namespace simhost {

namespace {

// A vertex map as one mesh information hands it out: the handle lives and
// dies with that record, so a handle kept after release is a dangling pointer,
// as it may be in the real host.
struct VMapHandle {
  const VMap* map;
};

// The mesh information record with what it reads.
struct MeshView {
  LWMeshInfo record;  // first member: the record's address is the view's
  Item* object;
  ObjectInfoService* owner;
  std::vector<std::unique_ptr<VMapHandle>> maps;  // handed out by this record
};

MeshView* viewOf(LWMeshInfo* mesh) { return mesh ? static_cast<MeshView*>(mesh->priv) : nullptr; }

Item* objectOf(LWMeshInfo* mesh) {
  if (!mesh) return nullptr;
  auto* view = static_cast<MeshView*>(mesh->priv);
  Host* h = Host::current();
  return h && h->scene().contains(view->object) ? view->object : nullptr;
}

bool validPoint(const Item* object, LWPntID point) {
  const int index = pointIndexOf(point);
  return index >= 0 && static_cast<std::size_t>(index) < object->mesh.points.size();
}

// The map behind a handle of this record; a handle it did not hand out (one
// kept from a released record, or from another object's) is a module fault.
const VMap* mapOf(MeshView& view, LWVMapID id) {
  for (const auto& h : view.maps)
    if (reinterpret_cast<LWVMapID>(h.get()) == id) {
      for (const auto& v : view.object->mesh.vmaps)
        if (v.get() == h->map) return h->map;
      return nullptr;
    }
  if (Host* host = Host::current())
    host->log("module", "pntVIDGet: a vertex map this mesh information did not hand out (kept from a released one?)");
  return nullptr;
}

int numPointsOfMesh(LWMeshInfo* mesh) {
  Item* object = objectOf(mesh);
  return object ? static_cast<int>(object->mesh.points.size()) : 0;
}

// Visits the points in index order, as the displacement pass evaluates them.
int scanPoints(LWMeshInfo* mesh, LWPntScanFunc scan, void* data) {
  Item* object = objectOf(mesh);
  if (!object || !scan) return 0;
  const std::size_t n = object->mesh.points.size();
  for (std::size_t i = 0; i < n; ++i)
    if (const int stop = scan(data, pointIdFor(static_cast<int>(i)))) return stop;
  return 0;
}

int numPolygonsOfMesh(LWMeshInfo*) { return 0; }

void basePos(LWMeshInfo* mesh, LWPntID point, LWFVector pos) {
  Item* object = objectOf(mesh);
  if (!object || !validPoint(object, point)) {
    pos[0] = pos[1] = pos[2] = 0.0f;
    return;
  }
  const auto& p = object->mesh.points[static_cast<std::size_t>(pointIndexOf(point))];
  pos[0] = p[0];
  pos[1] = p[1];
  pos[2] = p[2];
}

LWVMapID vmapLookup(LWMeshInfo* mesh, LWID type, const char* name) {
  Item* object = objectOf(mesh);
  if (!object || !name) return nullptr;
  MeshView& view = *viewOf(mesh);
  for (const auto& v : object->mesh.vmaps) {
    if (v->type != type || v->name != name) continue;
    for (const auto& h : view.maps)
      if (h->map == v.get()) return reinterpret_cast<LWVMapID>(h.get());
    view.maps.push_back(std::make_unique<VMapHandle>(VMapHandle{v.get()}));
    return reinterpret_cast<LWVMapID>(view.maps.back().get());
  }
  return nullptr;
}

int vmapGet(LWMeshInfo* mesh, LWPntID point, float* values, LWVMapID vmap) {
  Item* object = objectOf(mesh);
  if (!object || !values || !validPoint(object, point)) return 0;
  const VMap* map = mapOf(*viewOf(mesh), vmap);
  if (!map) return 0;
  const auto index = static_cast<std::size_t>(pointIndexOf(point));
  if (index >= map->values.size() || !map->values[index]) return 0;
  values[0] = *map->values[index];
  return 1;
}

void destroyMesh(LWMeshInfo* mesh) { ObjectInfoService::release(mesh); }

const char* filename(LWItemID id) {
  Host* h = Host::current();
  Item* item = h ? h->item(id) : nullptr;
  return item ? item->name.c_str() : "";
}

int numPoints(LWItemID id) {
  Host* h = Host::current();
  Item* item = h ? h->item(id) : nullptr;
  return item && item->type == LWI_OBJECT ? static_cast<int>(item->mesh.points.size()) : 0;
}

LWMeshInfo* meshInfo(LWItemID id, int /*frozen: no subdivision here*/) {
  Host* h = Host::current();
  Item* item = h ? h->item(id) : nullptr;
  if (!item || item->type != LWI_OBJECT) return nullptr;
  return h->objectInfo().open(*item);
}

}  // namespace

ObjectInfoService::ObjectInfoService() {
  record_.filename = filename;
  record_.numPoints = numPoints;
  record_.meshInfo = meshInfo;
}

LWMeshInfo* ObjectInfoService::open(Item& object) {
  auto* view = new MeshView{};
  view->record.priv = view;
  view->record.destroy = destroyMesh;
  view->record.numPoints = numPointsOfMesh;
  view->record.numPolygons = numPolygonsOfMesh;
  view->record.scanPoints = scanPoints;
  view->record.pntBasePos = basePos;
  view->record.pntOtherPos = basePos;
  view->record.pntVLookup = vmapLookup;
  view->record.pntVIDGet = vmapGet;
  view->object = &object;
  view->owner = this;
  ++open_;
  return &view->record;
}

void ObjectInfoService::release(LWMeshInfo* mesh) {
  if (!mesh) return;
  auto* view = static_cast<MeshView*>(mesh->priv);
  --view->owner->open_;
  delete view;
}

}  // namespace simhost
