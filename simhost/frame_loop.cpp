// The host's frame pass: init on every instance, newTime on every instance,
// then every displacement server once per point in the order the host chose,
// then (unless rendering) every custom object once per view, cleanup last.

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "lwsdk/lw_viewport_info.h"
#include "simhost/host.h"
#include "lwsdk/lw_color_picker.h"
#include "lwsdk/lw_command.h"
#include "lwsdk/lw_context_menu.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_interface_info.h"
#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_raster.h"
#include "simhost/panel_service.h"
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
  int view;  // the viewport's index
  bool overlay;
  std::array<float, 4> color{1, 1, 1, 1};
};

// The LWVIEW_ code of a viewport type; -1 for a viewport that shows nothing.
int viewCode(int viewportType) {
  switch (viewportType) {
    case LVVIEWT_TOP:
    case LVVIEWT_BOTTOM: return LWVIEW_XZ;
    case LVVIEWT_BACK:
    case LVVIEWT_FRONT: return LWVIEW_XY;
    case LVVIEWT_RIGHT:
    case LVVIEWT_LEFT: return LWVIEW_ZY;
    case LVVIEWT_PERSPECTIVE: return LWVIEW_PERSP;
    case LVVIEWT_LIGHT: return LWVIEW_LIGHT;
    case LVVIEWT_CAMERA: return LWVIEW_CAMERA;
    case LVVIEWT_SCHEMATIC: return LWVIEW_SCHEMA;
    default: return -1;
  }
}

void setColor(void* data, float rgba[4]) {
  auto* ctx = static_cast<DrawContext*>(data);
  ctx->color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void line(void* data, double a[3], double b[3], int csys) {
  auto* ctx = static_cast<DrawContext*>(data);
  ctx->lines->push_back({ctx->item, ctx->view, {a[0], a[1], a[2]}, {b[0], b[1], b[2]}, csys, ctx->color, ctx->overlay});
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

void Host::runFramePass() { runPass(renderNode_ ? LWINIT_RENDER : LWINIT_PREVIEW); }

void Host::renderFramePass() { runPass(LWINIT_RENDER); }

void Host::callInit(int mode) {
  std::vector<LWInstance> order;
  for (auto& a : applied_) order.push_back(a->instance);
  for (LWInstance inst : order) {
    AppliedServer* a = applied(inst);
    if (!a || !a->server->rend.init) continue;
    if (LWError err = a->server->rend.init(inst, mode)) log("module", "init: " + decodeCp932(err));
  }
}

void Host::callCleanup() {
  std::vector<LWInstance> order;
  for (auto& a : applied_) order.push_back(a->instance);
  for (LWInstance inst : order)
    if (AppliedServer* a = applied(inst); a && a->server->rend.cleanup) a->server->rend.cleanup(inst);
}

void Host::runPass(int mode) {
  CallGuard guard(*this);
  passPending_ = false;
  const double t = time();
  const int f = frame();
  lines_.clear();
  callInit(mode);
  rendering_ = mode == LWINIT_RENDER;
  inPass_ = true;
  std::vector<LWInstance> order;
  for (auto& a : applied_) order.push_back(a->instance);
  for (LWInstance inst : order) {
    AppliedServer* a = applied(inst);  // an earlier newTime may have removed it
    if (!a || !a->server->rend.newTime) continue;
    if (LWError err = a->server->rend.newTime(inst, f, t)) log("module", "newTime: " + decodeCp932(err));
  }
  evaluateDisplacements();
  inPass_ = false;
  // A render draws no views; custom objects draw in the interactive views only.
  if (!rendering_) evaluateCustomObjects();
  rendering_ = false;
  callCleanup();
  updates_->clearMarks();
}

void Host::becomeRenderNode() {
  renderNode_ = true;
  for (const char* name : {LWCOMMANDINTERFACE_GLOBAL, LWPANELFUNCS_GLOBAL, LWRASTERFUNCS_GLOBAL, LWCONTEXTMENU_GLOBAL,
                           LWCOLORACTIVATEFUNC_GLOBAL, LWINTERFACEINFO_GLOBAL, "LWXPanel"})
    withhold(name);
}

bool Host::panelDrawingAllowed(LWPanelID panel, const char* operation) {
  if (rendering_) {
    log("module", std::string(operation) + " on a panel while rendering");
    return false;
  }
  if (inPass_ && !panels_->isOpen(panel)) {
    log("module", std::string(operation) + " into a closed panel from newTime or evaluate");
    return false;
  }
  return true;
}

void Host::setEvaluationOrder(const EvaluationOrder& order) {
  evaluationOrder_ = order;
  shuffles_ = 0;
}

std::vector<std::uint32_t> Host::pointOrder(std::size_t count) {
  std::vector<std::uint32_t> order;
  if (evaluationOrder_.order == PointOrder::InOrder) return order;  // empty: index order
  order.resize(count);
  std::iota(order.begin(), order.end(), 0u);
  if (evaluationOrder_.order == PointOrder::Reversed) {
    std::reverse(order.begin(), order.end());
  } else {
    std::mt19937_64 rng(evaluationOrder_.seed + 0x9E3779B97F4A7C15ull * ++shuffles_);
    std::shuffle(order.begin(), order.end(), rng);
  }
  return order;
}

void Host::repeatDisplacementPass() {
  CallGuard guard(*this);
  inPass_ = true;
  evaluateDisplacements();
  inPass_ = false;
}

void Host::evaluateDisplacements() {
  // The previous pass's point buffers are reused, so that a frame of a large
  // mesh does not allocate them again (and, under a subset, keep what the
  // points left out had).
  std::map<const Item*, DeformedMesh> previous = std::move(deformed_);
  deformed_.clear();
  const std::vector<std::size_t>* const subset = pointSubset_ ? &*pointSubset_ : nullptr;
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
    // The points this pass evaluates, in the order the host chose; empty: all, in index order.
    std::vector<std::uint32_t> order;
    if (subset != nullptr) {
      for (std::size_t i : *subset)
        if (i < count) order.push_back(static_cast<std::uint32_t>(i));
    } else {
      order = pointOrder(count);
    }
    const std::uint32_t* const chosen = order.empty() ? nullptr : order.data();
    const std::size_t evaluated = subset != nullptr ? order.size() : count;
    const std::size_t evaluations = servers.size() * evaluated;
    std::size_t done = 0;
    // The loop works from locals: the server call is opaque to the compiler,
    // which would otherwise load every member through this and object again
    // for each point.
    const bool reportProgress = static_cast<bool>(pointProgress_);
    Vec3* const deformedPoints = result.points.data();
    // One server's pass over the points, each starting where startOf(i) says,
    // the k-th point evaluated being pointAt(k).
    const auto passOver = [&](const AppliedServer& a, const auto& startOf, const auto& pointAt) {
      const auto evaluate = a.server->displacement.evaluate;
      const LWInstance instance = a.instance;
      for (std::size_t k = 0; k < evaluated; ++k, ++done) {
        const std::size_t i = pointAt(k);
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
    // Index order gets a loop of its own: a choice per point costs a large mesh's
    // frame more than the choice is worth.
    const auto pass = [&](const AppliedServer& a, const auto& startOf) {
      if (chosen != nullptr) {
        passOver(a, startOf, [chosen](std::size_t k) { return static_cast<std::size_t>(chosen[k]); });
      } else {
        passOver(a, startOf, [](std::size_t k) { return k; });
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

void Host::redrawViews() {
  CallGuard guard(*this);
  lines_.clear();
  evaluateCustomObjects();
}

void Host::evaluateCustomObjects() {
  std::vector<LWInstance> objects;
  for (auto& a : applied_)
    if (a->server->isCustomObject() && a->server->custom.evaluate) objects.push_back(a->instance);
  for (LWInstance instance : objects) {
    AppliedServer* a = applied(instance);  // an earlier evaluate may have removed it
    if (!a) continue;
    // What the object draws and where: asked before every drawing, as it may change.
    const unsigned int flags = a->server->custom.flags ? a->server->custom.flags(instance) : 0;
    if (!applied(instance)) continue;
    const bool selected = std::find(selection_.begin(), selection_.end(), a->item) != selection_.end();
    for (std::size_t v = 0; v < views_.size(); ++v) {
      // The schematic view only for objects that draw there; a viewport type
      // without a view code only for objects that take viewport numbers.
      const int code = viewCode(views_[v].type);
      if (code == LWVIEW_SCHEMA && !(flags & LWCOF_SCHEMA_OK)) continue;
      // A 7.0 host knows no viewport numbers: every view is named by its code.
      const bool numbers = (flags & LWCOF_VIEWPORT_INDEX) != 0 && generation_.generation >= LWGEN_7_5;
      if (code < 0 && !numbers) continue;
      DrawContext ctx{&lines_, id(*a->item), static_cast<int>(v), (flags & LWCOF_NO_DEPTH_BUFFER) != 0};
      LWCustomObjAccess access{};
      access.view = numbers ? static_cast<int>(v) : code;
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
      a->server->custom.evaluate(instance, &access);
      if (!applied(instance)) break;
    }
  }
}

const DeformedMesh* Host::deformed(LWItemID object) const {
  auto it = deformed_.find(item(object));
  return it == deformed_.end() ? nullptr : &it->second;
}

}  // namespace simhost
