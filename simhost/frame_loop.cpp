// The host's frame pass: newTime on every instance, then every displacement
// server once per point in point order, then every custom object once per view.

#include <algorithm>
#include <cstring>

#include "simhost/host.h"
#include "simhost/messages_service.h"
#include "simhost/object_info_service.h"
#include "simhost/instance_update_service.h"

namespace simhost {

namespace {

// Points between two progress reports of a displacement pass.
constexpr std::size_t kProgressStep = 1 << 16;

// What a custom object's drawing calls reach through the access record.
struct DrawContext {
  std::vector<DrawnLine>* lines;
  LWItemID item;
  int view;
  std::array<float, 4> color{1, 1, 1, 1};
};

void setColor(void* data, float rgba[4]) {
  auto* ctx = static_cast<DrawContext*>(data);
  ctx->color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void line(void* data, double a[3], double b[3], int csys) {
  auto* ctx = static_cast<DrawContext*>(data);
  ctx->lines->push_back({ctx->item, ctx->view, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, csys, ctx->color});
}

// The host's other drawing calls; the simulated views keep lines only.
void setPattern(void*, int) {}
void setTexture(void*, int, unsigned char*) {}
void setUVs(void*, double[2], double[2], double[2], double[2]) {}
void point(void*, double[3], int) {}
void triangle(void*, double[3], double[3], double[3], int) {}
void quad(void*, double[3], double[3], double[3], double[3], int) {}
void circle(void*, double[3], double, int) {}
void text(void*, double[3], const char*, int, int) {}

}  // namespace

void Host::runFramePass() {
  CallGuard guard(*this);
  passPending_ = false;
  const double t = time();
  const int f = frame();
  lines_.clear();
  std::vector<LWInstance> order;
  for (auto& a : applied_) order.push_back(a->instance);
  for (LWInstance inst : order) {
    AppliedServer* a = applied(inst);  // an earlier newTime may have removed it
    if (!a || !a->server->rend.newTime) continue;
    if (LWError err = a->server->rend.newTime(inst, f, t)) log("module", "newTime: " + decodeCp932(err));
  }
  evaluateDisplacements();
  evaluateCustomObjects();
  updates_->clearMarks();
}

void Host::evaluateDisplacements() {
  // The previous pass's point buffers are reused, so that a frame of a large
  // mesh does not allocate them again.
  std::map<const Item*, DeformedMesh> previous = std::move(deformed_);
  deformed_.clear();
  const double t = time();
  for (const auto& object : scene_.items(LWI_OBJECT)) {
    std::vector<AppliedServer*> servers = instancesOn(id(*object), LWDISPLACEMENT_HCLASS);
    servers.erase(std::remove_if(servers.begin(), servers.end(), [](AppliedServer* a) { return !a->server->displacement.evaluate; }),
                  servers.end());
    if (servers.empty()) continue;
    const LoadedServer& first = *servers.front()->server;
    // All servers of one object see the space the first one asks for.
    const bool world = first.displacement.flags && (first.displacement.flags(servers.front()->instance) & LWDMF_WORLD);
    DeformedMesh result;
    if (auto old = previous.find(object.get()); old != previous.end()) result.points = std::move(old->second.points);
    result.world = world;
    result.points.resize(object->mesh.points.size());
    // One placement per object and pass, not one per point.
    const ItemTransform placement = scene_.transform(*object, t);
    // position + (q - pivot) * axes, from local copies: on a large mesh,
    // reloading the placement for every point costs more than the arithmetic.
    const Mat3 axes = placement.axes;
    const Vec3 position = placement.position;
    const Vec3 pivot = object->pivot;
    const std::vector<std::array<float, 3>>& source = object->mesh.points;
    const auto placed = [&](std::size_t i) -> Vec3 {
      const Vec3 q{source[i][0], source[i][1], source[i][2]};
      if (!world) return q;
      const Vec3 d = sub(q, pivot);
      return {position[0] + (d[0] * axes[0][0] + d[1] * axes[1][0] + d[2] * axes[2][0]),
              position[1] + (d[0] * axes[0][1] + d[1] * axes[1][1] + d[2] * axes[2][1]),
              position[2] + (d[0] * axes[0][2] + d[1] * axes[1][2] + d[2] * axes[2][2])};
    };
    LWMeshInfo* mesh = objectInfo_->open(*object);
    const std::size_t count = result.points.size();
    const std::size_t evaluations = servers.size() * count;
    std::size_t done = 0;
    // The loop works from locals: the server call is opaque to the compiler,
    // which would otherwise load every member through this and object again
    // for each point.
    const bool reportProgress = static_cast<bool>(pointProgress_);
    Vec3* const deformedPoints = result.points.data();
    // One server's pass over the points, each starting where startOf(i) says.
    const auto pass = [&](const AppliedServer& a, const auto& startOf) {
      const auto evaluate = a.server->displacement.evaluate;
      const LWInstance instance = a.instance;
      for (std::size_t i = 0; i < count; ++i, ++done) {
        if (reportProgress && done % kProgressStep == 0) pointProgress_(done, evaluations);
        const auto& p = source[i];
        const Vec3 start = startOf(i);
        // The position is copied as one block: a server that reads it as one
        // (as compiled code often does) would wait on three separate stores.
        LWDisplacementAccess access{{p[0], p[1], p[2]}, {}, pointIdFor(static_cast<int>(i)), mesh};
        std::memcpy(access.source, start.data(), sizeof access.source);
        evaluate(instance, &access);
        deformedPoints[i] = {access.source[0], access.source[1], access.source[2]};
      }
    };
    // The first server starts from the placed points, so they are worked out
    // in the same pass; every further one from what the one before left.
    pass(*servers.front(), placed);
    for (std::size_t s = 1; s < servers.size(); ++s) {
      pass(*servers[s], [deformedPoints](std::size_t i) { return deformedPoints[i]; });
    }
    if (pointProgress_) pointProgress_(evaluations, evaluations);
    ObjectInfoService::release(mesh);
    deformed_[object.get()] = std::move(result);
  }
}

namespace {

// A 7.0 host names a view by its kind (it knows no viewport numbers).
int viewCode(int viewType) {
  switch (viewType) {
    case LVVIEWT_TOP:
    case LVVIEWT_BOTTOM:
      return LWVIEW_XZ;
    case LVVIEWT_BACK:
    case LVVIEWT_FRONT:
      return LWVIEW_XY;
    case LVVIEWT_RIGHT:
    case LVVIEWT_LEFT:
      return LWVIEW_ZY;
    case LVVIEWT_LIGHT:
      return LWVIEW_LIGHT;
    case LVVIEWT_CAMERA:
      return LWVIEW_CAMERA;
    case LVVIEWT_SCHEMATIC:
      return LWVIEW_SCHEMA;
    default:
      return LWVIEW_PERSP;
  }
}

}  // namespace

void Host::evaluateCustomObjects() {
  std::vector<AppliedServer*> objects;
  for (auto& a : applied_)
    if (a->server->isCustomObject() && a->server->custom.evaluate) objects.push_back(a.get());
  for (AppliedServer* a : objects) {
    const bool selected = std::find(selection_.begin(), selection_.end(), a->item) != selection_.end();
    for (std::size_t v = 0; v < views_.size(); ++v) {
      DrawContext ctx{&lines_, id(*a->item), static_cast<int>(v)};
      LWCustomObjAccess access{};
      access.view = generation_.generation >= LWGEN_7_5 ? static_cast<int>(v) : viewCode(views_[v].type);
      access.flags = selected ? LWCOFL_SELECTED : 0;
      access.dispData = &ctx;
      access.setColor = setColor;
      access.setPattern = setPattern;
      access.setTexture = setTexture;
      access.setUVs = setUVs;
      access.point = point;
      access.line = line;
      access.triangle = triangle;
      access.quad = quad;
      access.circle = circle;
      access.text = text;
      for (std::size_t k = 0; k < 3; ++k) {
        access.viewPos[k] = views_[v].position[k];
        access.viewDir[k] = views_[v].xfrm[6 + k];
      }
      a->server->custom.evaluate(a->instance, &access);
    }
  }
}

const DeformedMesh* Host::deformed(LWItemID object) const {
  auto it = deformed_.find(item(object));
  return it == deformed_.end() ? nullptr : &it->second;
}

}  // namespace simhost
