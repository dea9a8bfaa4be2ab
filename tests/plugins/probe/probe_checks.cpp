// The warp's look at the scene: every member of "LW Scene Info 3",
// "LW Item Info 3", "LW Object Info 4" and "LW Time Info" is present, callable
// and agrees with the scene and with the other records.

#include <cmath>
#include <cstring>
#include <set>

#include "probe.h"

namespace probe {

namespace {

// Fetches a global record by name through the host's global function. A missing function or a
// missing record counts as a failed "is offered" check and yields null, so every caller must test
// the result.
template <class Record>
const Record* lookUp(const char* name) {
  GlobalFunc g = global();
  const auto* record = g ? static_cast<const Record*>(g(name, 0)) : nullptr;
  check(record != nullptr, std::string(name) + " is offered");
  return record;
}

// Every function pointer of a record of function pointers is set (from slot
// `first`: a record may begin with private data).
template <class Record>
bool allSet(const Record* record, const char* name, std::size_t first = 0) {
  // The record is copied into pointer-sized slots, so it may hold only pointer-sized members. Each
  // slot from `first` on counts as one check. For example, a 48-byte record with 8-byte pointers
  // gives 6 slots.
  static_assert(sizeof(Record) % sizeof(void*) == 0);
  void* slots[sizeof(Record) / sizeof(void*)];
  std::memcpy(slots, record, sizeof(Record));
  bool ok = true;
  for (std::size_t i = first; i < sizeof(Record) / sizeof(void*); ++i) {
    check(slots[i] != nullptr, std::string(name) + " member " + std::to_string(i) + " is set");
    ok = ok && slots[i] != nullptr;
  }
  return ok;
}

// True only when all three components are finite. Callers preset NaN, so a vector the host never
// wrote fails.
bool finite(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Turns null into empty text, so comparisons and concatenations never read through null.
std::string text(const char* s) { return s ? s : ""; }

// The time record must report exactly the frame and time that newTime received.
void checkTime(LWFrame frame, LWTime time) {
  const auto* info = lookUp<LWTimeInfo>(LWTIMEINFO_GLOBAL);
  if (!info) return;
  check(info->time == time, "LW Time Info time is newTime's time");
  check(info->frame == frame, "LW Time Info frame is newTime's frame");
}

// Items of each type through first/next, with their names.
std::vector<LWItemID> itemsOf(const LWItemInfo* items, int type) {
  // Walks first/next for one item type. The 100000 cap stops the walk if next never returns null.
  std::vector<LWItemID> list;
  for (LWItemID id = items->first(type, nullptr); id && list.size() < 100000; id = items->next(id)) list.push_back(id);
  return list;
}

void checkItems(const LWItemInfo* items, const Instance& warp, LWTime time, LWFrame frame) {
  // Indexed by the type code itself, as is expected.items, so types from LWI_OBJECT to LWI_CAMERA
  // are used as indices 0 to 2.
  const char* counted[] = {"objects", "lights", "cameras"};
  for (int type = LWI_OBJECT; type <= LWI_CAMERA; ++type) {
    const std::vector<LWItemID> list = itemsOf(items, type);
    // A negative expectation, which is the default -1, skips the count check for that type.
    if (warp.expected.items[type] >= 0)
      check(static_cast<int>(list.size()) == warp.expected.items[type],
            std::string("LW Item Info 3 lists the scene's ") + counted[type]);
    for (LWItemID id : list) {
      const std::string name = text(items->name(id));
      check(!name.empty(), "every item has a name");
      check(items->type(id) == type, name + ": type agrees with first/next");
      // Parent and children agree.
      if (LWItemID parent = items->parent(id)) {
        bool found = false;
        // Walks the parent's child list until this item turns up or the list ends.
        for (LWItemID c = items->firstChild(parent); c && !found; c = items->nextChild(parent, c)) found = c == id;
        check(found, name + ": listed among its parent's children");
      }
      // The scenes the probe is run in are expected to have no targets and no goals.
      check(items->target(id) == nullptr && items->goal(id) == nullptr, name + ": no target or goal in the scene");
      // Reads each parameter code from position through pivot rotation into a vector preset to
      // NaN; any component left unwritten fails the check.
      for (int code = LWIP_POSITION; code <= LWIP_PIVOT_ROT; ++code) {
        double v[3] = {NAN, NAN, NAN};
        items->param(id, code, time, v);
        check(finite(v), name + ": parameter " + std::to_string(code) + " is a vector of numbers");
      }
      double lo[3] = {NAN, NAN, NAN}, hi[3] = {NAN, NAN, NAN};
      items->limits(id, LWIP_POSITION, lo, hi);
      check(finite(lo) && finite(hi), name + ": limits filled");
      check(items->chanGroup(id) != nullptr, name + ": has a channel group");
      // The -1 presets make an unfilled controller array fail the check.
      int controllers[3] = {-1, -1, -1};
      items->controller(id, LWIP_POSITION, controllers);
      check(controllers[0] >= 0 && controllers[1] >= 0 && controllers[2] >= 0, name + ": controllers filled");
      double stiff[3] = {NAN, NAN, NAN};
      items->stiffness(id, LWIP_ROTATION, stiff);
      check(finite(stiff), name + ": stiffness filled");
      check(std::isfinite(items->lookAhead(id)) && std::isfinite(items->goalStrength(id)), name + ": IK numbers");
      (void)items->flags(id);
      (void)items->axisLocks(id, LWIP_ROTATION);
    }
  }
  // The warp is the object's first displacement server.
  check(text(items->server(warp.item, LWDISPLACEMENT_HCLASS, 1)) == kWarp, "server() names the warp on its object");
  // Index 1 is the first server, so an empty index 2 means the warp is the object's only
  // displacement server.
  check(items->server(warp.item, LWDISPLACEMENT_HCLASS, 2) == nullptr, "server() ends after the last server");
  (void)items->serverFlags(warp.item, LWDISPLACEMENT_HCLASS, 1);
  // The item the settings name slides along x, `slide` units a frame.
  if (!warp.expected.slider.empty()) {
    // Searches objects, lights and cameras by name; the first match wins.
    LWItemID slider = nullptr;
    for (int type = LWI_OBJECT; type <= LWI_CAMERA && !slider; ++type)
      for (LWItemID id : itemsOf(items, type))
        if (text(items->name(id)) == warp.expected.slider) slider = id;
    check(slider != nullptr, "the sliding item " + warp.expected.slider + " is in the scene");
    if (slider) {
      double p[3] = {0, 0, 0}, w[3] = {0, 0, 0};
      items->param(slider, LWIP_POSITION, time, p);
      items->param(slider, LWIP_W_POSITION, time, w);
      // The expected x is the slide rate times the frame. With slide 0.5 at frame 4, both the
      // local and the world x must be 2 within 1e-6.
      const double x = warp.expected.slide * frame;
      check(std::fabs(p[0] - x) < 1e-6 && std::fabs(w[0] - x) < 1e-6, "the sliding item is where its keys put it");
    }
  }
}

void checkObjects(const LWItemInfo* items, const LWObjectInfo* objects, const Instance& warp, int& points,
                  int& polygons) {
  // Sums points and polygons over every object into the out parameters. The sums stay 0 if any
  // Object Info member is unset.
  points = polygons = 0;
  if (!allSet(objects, "LW Object Info 4")) return;
  for (LWItemID id : itemsOf(items, LWI_OBJECT)) {
    const std::string name = text(items->name(id));
    const int n = objects->numPoints(id);
    const int np = objects->numPolygons(id);
    points += n;
    polygons += np;
    check(objects->filename(id) != nullptr, name + ": has a file name");
    // Dissolve at time 0 must lie between 0 and 1 inclusive.
    const double dissolve = objects->dissolve(id, 0.0);
    check(dissolve >= 0.0 && dissolve <= 1.0, name + ": dissolve between 0 and 1");
    int display = -1, render = -1;
    objects->patchLevel(id, &display, &render);
    check(display >= 0 && render >= 0, name + ": patch levels");
    double ballDisplay = -1, ballRender = -1;
    objects->metaballRes(id, &ballDisplay, &ballRender);
    check(ballDisplay >= 0 && ballRender >= 0, name + ": metaball resolutions");
    double colour[3] = {NAN, NAN, NAN};
    objects->edgeColor(id, 0.0, colour);
    check(finite(colour), name + ": edge colour");
    objects->matteColor(id, 0.0, colour);
    check(finite(colour), name + ": matte colour");
    check(std::isfinite(objects->fog(id, 0.0)) && std::isfinite(objects->morphAmount(id, 0.0)) &&
              std::isfinite(objects->polygonSize(id, 0.0)) && std::isfinite(objects->thickness(id, 0.0, 0)) &&
              std::isfinite(objects->edgeZScale(id, 0.0)),
          name + ": numbers of the object");
    (void)objects->shadowOpts(id);
    (void)objects->flags(id);
    (void)objects->dispMap(id);
    (void)objects->clipMap(id);
    (void)objects->boneSource(id);
    (void)objects->morphTarget(id);
    (void)objects->edgeOpts(id);
    (void)objects->subdivOrder(id);
    (void)objects->excluded(id, items->first(LWI_LIGHT, nullptr));

    // An object with no points may come without mesh information; an object with points must have
    // it.
    LWMeshInfo* mesh = objects->meshInfo(id, 1);
    if (n == 0 && !mesh) continue;  // a null has no mesh
    check(mesh != nullptr, name + ": has mesh information");
    // The mesh record is checked from slot 1 because it begins with private data.
    if (!mesh || !allSet(mesh, "LWMeshInfo", 1)) continue;
    check(mesh->numPoints(mesh) == n && mesh->numPolygons(mesh) == np, name + ": mesh counts agree with Object Info");
    // scanPoints puts each point id into a set, where duplicates collapse. The size equals n only
    // when n distinct points are visited.
    std::set<LWPntID> seen;
    mesh->scanPoints(mesh, [](void* data, LWPntID p) {
      static_cast<std::set<LWPntID>*>(data)->insert(p);
      return 0;
    }, &seen);
    check(static_cast<int>(seen.size()) == n, name + ": scanPoints visits every point once");
    // Context for the polygon callback: the mesh, the scanned point set, a running count and a
    // running verdict.
    struct Faces {
      LWMeshInfo* mesh;
      const std::set<LWPntID>* points;
      int count = 0;
      bool ok = true;
    } faces{mesh, &seen};
    mesh->scanPolys(mesh, [](void* data, LWPolID polygon) {
      auto* f = static_cast<Faces*>(data);
      ++f->count;
      const int size = f->mesh->polSize(f->mesh, polygon);
      // Every polygon needs at least three vertices and the face type. Each vertex must be one of
      // the scanned points, and the polygon must carry a surface tag.
      f->ok = f->ok && size >= 3 && f->mesh->polType(f->mesh, polygon) == LWPOLTYPE_FACE;
      for (int i = 0; i < size; ++i) f->ok = f->ok && f->points->count(f->mesh->polVertex(f->mesh, polygon, i)) == 1;
      f->ok = f->ok && f->mesh->polTag(f->mesh, polygon, LWPTAG_SURF) != nullptr;
      return 0;
    }, &faces);
    check(faces.count == np, name + ": scanPolys visits every polygon");
    check(faces.ok, name + ": every polygon is a face of the mesh's points with a surface");
    // Only the first point's base position is checked, and only when the mesh has points.
    if (!seen.empty()) {
      float base[3] = {NAN, NAN, NAN};
      mesh->pntBasePos(mesh, *seen.begin(), base);
      check(std::isfinite(base[0]) && std::isfinite(base[1]) && std::isfinite(base[2]), name + ": point positions");
    }
    // destroy may be null; when it is set, the mesh information is released here after use.
    if (mesh->destroy) mesh->destroy(mesh);
  }
  if (warp.expected.points >= 0) check(points == warp.expected.points, "Object Info's points are the scene's");
  if (warp.expected.polygons >= 0) check(polygons == warp.expected.polygons, "Object Info's polygons are the scene's");
}

// Compares the scene totals with the sums from checkObjects, so checkObjects must run first. When
// Object Info is missing, both sums are 0.
void checkSceneInfo(const LWItemInfo* items, const Instance& warp, LWTime time, int points, int polygons) {
  const auto* scene = lookUp<LWSceneInfo>(LWSCENEINFO_GLOBAL);
  if (!scene) return;
  check(!text(scene->name).empty() && scene->filename != nullptr, "LW Scene Info 3 names the scene and its file");
  check(scene->numPoints == points, "LW Scene Info 3 numPoints is the objects' points (" +
                                        std::to_string(scene->numPoints) + " for " + std::to_string(points) + ")");
  check(scene->numPolygons == polygons, "LW Scene Info 3 numPolygons is the objects' polygons (" +
                                            std::to_string(scene->numPolygons) + " for " + std::to_string(polygons) + ")");
  check(scene->frameStart == warp.expected.range[0] && scene->frameEnd == warp.expected.range[1],
        "LW Scene Info 3 frame range is the scene's");
  check(scene->frameStep >= 1, "LW Scene Info 3 frame step");
  // An exact float comparison: the rate must be the very value that was loaded into the settings.
  check(scene->framesPerSecond == warp.expected.rate, "LW Scene Info 3 frames per second is the scene's");
  check(scene->frameWidth > 0 && scene->frameHeight > 0 && scene->pixelAspect > 0, "LW Scene Info 3 frame size");
  check(scene->minSamplesPerPixel >= 1 && scene->maxSamplesPerPixel >= scene->minSamplesPerPixel,
        "LW Scene Info 3 samples per pixel");
  // Region entries 0 and 2 are checked against the width and entries 1 and 3 against the height.
  check(scene->limitedRegion[0] >= 0 && scene->limitedRegion[2] < scene->frameWidth &&
            scene->limitedRegion[1] >= 0 && scene->limitedRegion[3] < scene->frameHeight,
        "LW Scene Info 3 limited region inside the frame");
  check(scene->recursionDepth >= 0 && scene->numThreads >= 1, "LW Scene Info 3 recursion depth and threads");
  check(scene->animFilename && scene->RGBPrefix && scene->alphaPrefix, "LW Scene Info 3 output names are texts");
  check(scene->renderCamera != nullptr, "LW Scene Info 3 renderCamera is set");
  if (!scene->renderCamera) return;
  // renderCamera is a function of time. Its answer must be a camera whose name is the expected
  // one.
  const LWItemID camera = scene->renderCamera(time);
  check(camera && items->type(camera) == LWI_CAMERA && text(items->name(camera)) == warp.expected.camera,
        "renderCamera is the scene's camera " + warp.expected.camera);
}

}  // namespace

// Time is checked first, then items, objects and scene info. Missing or incomplete Item Info stops
// everything after the time check, because all later checks use it.
void checkScene(Instance& warp, LWFrame frame, LWTime time) {
  checkTime(frame, time);
  const auto* items = lookUp<LWItemInfo>(LWITEMINFO_GLOBAL);
  const auto* objects = lookUp<LWObjectInfo>(LWOBJECTINFO_GLOBAL);
  if (!items || !allSet(items, "LW Item Info 3")) return;
  checkItems(items, warp, time, frame);
  int points = 0, polygons = 0;
  if (objects) checkObjects(items, objects, warp, points, polygons);
  checkSceneInfo(items, warp, time, points, polygons);
  // Tags the item once, then reads the tag back.
  if (!warp.tagged++) {
    items->setTag(warp.item, 0, "probe");
    bool found = false;
    for (int i = 1; i < 100 && !found; ++i) {
      const char* tag = items->getTag(warp.item, i);
      if (!tag) break;
      found = std::string(tag) == "probe";
    }
    check(found, "an item tag reads back");
  }
}

}  // namespace probe
