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
  LWVMapID selected = nullptr;  // pntVSelect's map, read by pntVGet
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
    host->log("module", "a vertex map this mesh information did not hand out (kept from a released one?)");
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

int numPolygonsOfMesh(LWMeshInfo* mesh) {
  Item* object = objectOf(mesh);
  return object ? static_cast<int>(object->mesh.polygonCount()) : 0;
}

int scanPolygons(LWMeshInfo* mesh, LWPolScanFunc scan, void* data) {
  Item* object = objectOf(mesh);
  if (!object || !scan) return 0;
  const std::size_t n = object->mesh.polygonCount();
  for (std::size_t i = 0; i < n; ++i)
    if (const int stop = scan(data, polygonIdFor(i))) return stop;
  return 0;
}

// The polygon's range of point indices, or null for an unknown polygon.
const Mesh* polygonMesh(LWMeshInfo* mesh, LWPolID polygon, std::size_t& first, std::size_t& count) {
  Item* object = objectOf(mesh);
  if (!object || !polygon) return nullptr;
  const std::size_t p = polygonIndexOf(polygon);
  if (p >= object->mesh.polygonCount()) return nullptr;
  first = object->mesh.polygonStarts[p];
  count = object->mesh.polygonStarts[p + 1] - first;
  return &object->mesh;
}

LWID polygonType(LWMeshInfo* mesh, LWPolID polygon) {
  std::size_t first = 0, count = 0;
  return polygonMesh(mesh, polygon, first, count) ? LWPOLTYPE_FACE : 0;
}

int polygonSize(LWMeshInfo* mesh, LWPolID polygon) {
  std::size_t first = 0, count = 0;
  return polygonMesh(mesh, polygon, first, count) ? static_cast<int>(count) : 0;
}

LWPntID polygonVertex(LWMeshInfo* mesh, LWPolID polygon, int index) {
  std::size_t first = 0, count = 0;
  const Mesh* m = polygonMesh(mesh, polygon, first, count);
  if (!m || index < 0 || static_cast<std::size_t>(index) >= count) return nullptr;
  return pointIdFor(static_cast<int>(m->polygonPoints[first + static_cast<std::size_t>(index)]));
}

// Every face of the host's meshes carries the one surface "Default".
const char* polygonTag(LWMeshInfo* mesh, LWPolID polygon, LWID tagType) {
  std::size_t first = 0, count = 0;
  return polygonMesh(mesh, polygon, first, count) && tagType == LWPTAG_SURF ? "Default" : nullptr;
}

unsigned int polygonFlags(LWMeshInfo*, LWPolID) { return 0; }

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

int vmapSelect(LWMeshInfo* mesh, LWVMapID vmap) {
  Item* object = objectOf(mesh);
  MeshView* view = viewOf(mesh);
  if (!object || !mapOf(*view, vmap)) {
    if (view) view->selected = nullptr;
    return 0;
  }
  view->selected = vmap;
  return 1;  // weight maps: one value per point
}

int vmapGetSelected(LWMeshInfo* mesh, LWPntID point, float* values) {
  auto* view = mesh ? static_cast<MeshView*>(mesh->priv) : nullptr;
  return view && view->selected ? vmapGet(mesh, point, values, view->selected) : 0;
}

// The maps hold one value per point, the same on every polygon.
int vmapPolygonGet(LWMeshInfo* mesh, LWPntID point, LWPolID, float* values) { return vmapGetSelected(mesh, point, values); }
int vmapPolygonIdGet(LWMeshInfo* mesh, LWPntID point, LWPolID, float* values, LWVMapID vmap) {
  return vmapGet(mesh, point, values, vmap);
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

Item* objectItem(LWItemID id) {
  Host* h = Host::current();
  Item* item = h ? h->item(id) : nullptr;
  return item && item->type == LWI_OBJECT ? item : nullptr;
}

int numPolygons(LWItemID id) {
  Item* item = objectItem(id);
  return item ? static_cast<int>(item->mesh.polygonCount()) : 0;
}

// What the scene's objects have no setting for answers the host's default
// for a new object: casts and receives shadows, fully there, no fog, no
// maps, no morph, unsubdivided, no edges drawn, excluded from no light.
unsigned int shadowOptions(LWItemID) { return 7; }  // self, cast, receive
double noDissolve(LWItemID, LWTime) { return 0.0; }
unsigned int objectFlags(LWItemID) { return 0; }
double noFog(LWItemID, LWTime) { return 0.0; }
LWTextureID noTexture(LWItemID) { return nullptr; }
void patchLevels(LWItemID, int* display, int* render) {
  if (display) *display = 3;
  if (render) *render = 3;
}
void metaballResolutions(LWItemID, double* display, double* render) {
  if (display) *display = 0.1;
  if (render) *render = 0.05;
}
LWItemID boneSource(LWItemID id) { return objectItem(id) ? id : nullptr; }
LWItemID noItem(LWItemID) { return nullptr; }
double noMorph(LWItemID, LWTime) { return 0.0; }
unsigned int edgeOptions(LWItemID) { return 0; }
void blackColor(LWItemID, LWTime, LWDVector rgb) { rgb[0] = rgb[1] = rgb[2] = 0.0; }
int subdivisionOrder(LWItemID) { return 0; }
double polygonSizeOf(LWItemID, LWTime) { return 1.0; }
int excludedFrom(LWItemID, LWItemID) { return 0; }
double noThickness(LWItemID, LWTime, int) { return 0.0; }
double edgeZScale(LWItemID, LWTime) { return 1.0; }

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
  record_.numPolygons = numPolygons;
  record_.shadowOpts = shadowOptions;
  record_.dissolve = noDissolve;
  record_.meshInfo = meshInfo;
  record_.flags = objectFlags;
  record_.fog = noFog;
  record_.dispMap = noTexture;
  record_.clipMap = noTexture;
  record_.patchLevel = patchLevels;
  record_.metaballRes = metaballResolutions;
  record_.boneSource = boneSource;
  record_.morphTarget = noItem;
  record_.morphAmount = noMorph;
  record_.edgeOpts = edgeOptions;
  record_.edgeColor = blackColor;
  record_.subdivOrder = subdivisionOrder;
  record_.polygonSize = polygonSizeOf;
  record_.excluded = excludedFrom;
  record_.matteColor = blackColor;
  record_.thickness = noThickness;
  record_.edgeZScale = edgeZScale;
}

LWMeshInfo* ObjectInfoService::open(Item& object) {
  auto* view = new MeshView{};
  view->record.priv = view;
  view->record.destroy = destroyMesh;
  view->record.numPoints = numPointsOfMesh;
  view->record.numPolygons = numPolygonsOfMesh;
  view->record.scanPoints = scanPoints;
  view->record.scanPolys = scanPolygons;
  view->record.pntBasePos = basePos;
  view->record.pntOtherPos = basePos;
  view->record.pntVLookup = vmapLookup;
  view->record.pntVSelect = vmapSelect;
  view->record.pntVGet = vmapGetSelected;
  view->record.polType = polygonType;
  view->record.polSize = polygonSize;
  view->record.polVertex = polygonVertex;
  view->record.polTag = polygonTag;
  view->record.pntVPGet = vmapPolygonGet;
  view->record.polFlags = polygonFlags;
  view->record.pntVIDGet = vmapGet;
  view->record.pntVPIDGet = vmapPolygonIdGet;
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
