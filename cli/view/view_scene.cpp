/*
 * Loads a scene file and a module into a SceneHost for interactive viewing. The constructor keeps
 * each object's edges, fits a single world-per-pixel scale to the scene's bounds over all its
 * frames and lists the items, one entry per applied server, with their depth in the hierarchy.
 * renderViews refreshes the deformed points and draws wireframes plus the host's drawn lines.
 * savedText_ holds the scene text as last saved, to compare with currentText.
 */
#include "cli/view/view_scene.h"

#include <algorithm>

#include "cli/view/window_layout.h"
#include "host/server_info.h"
#include "render/drawn_lines.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "simhost/host.h"

namespace flexhost {

namespace {

const Color kMeshColor{240, 190, 110};  // as `flexhost run` draws meshes

int depthOf(const SceneDescription& scene, const ItemDescription& item) {
  int depth = 0;
  // Counts parents up the chain, stopping at a missing parent or at 64, so a cycle in the parents
  // cannot loop forever.
  for (const ItemDescription* at = &item; !at->parent.empty() && depth < 64; ++depth) {
    at = scene.findItem(at->parent);
    if (!at) break;
  }
  return depth;
}

}  // namespace

ViewScene::ViewScene(const std::filesystem::path& sceneFile, const std::filesystem::path& modulePath)
    : file_(sceneFile),
      source_(std::make_unique<SceneSource>(readSceneSource(sceneFile))),
      description_(&source_->description) {
  std::vector<ObjectMesh> meshes = loadSceneMeshes(*description_);
  sceneHost_ = std::make_unique<SceneHost>(*description_, meshes, modulePath,
                                           FrameSpan{description_->firstFrame, description_->lastFrame});
  for (const ObjectMesh& m : meshes) {
    ObjectView o;
    o.id = sceneHost_->itemId(m.item);
    o.edges = meshEdges(m.mesh);
    objects_.push_back(std::move(o));
  }
  frame_ = pictureFrame(sceneHost_->sceneBounds(description_->firstFrame, description_->lastFrame));
  double extent = 0.0;
  if (!frame_.empty()) {
    for (std::size_t k = 0; k < 3; ++k) extent = std::max(extent, frame_.max[k] - frame_.min[k]);
  }
  // The largest extent over the view size: a 20-unit scene in a 400-pixel view gives 0.05 world
  // units per pixel; an empty or flat scene uses 1.
  worldPerPixel_ = (extent > 0.0 ? extent : 1.0) / WindowLayout::kViewSize;
  sceneHost_->setViewScale(worldPerPixel_);

  for (const ItemDescription& item : description_->items) {
    const LWItemID id = sceneHost_->itemId(item.name);
    const int depth = depthOf(*description_, item);
    const std::vector<simhost::AppliedServer*> applied = host().instancesOn(id);
    // An item without servers gets one entry with no instance; an item with servers gets one entry
    // per server instead.
    if (applied.empty()) entries_.push_back({item.name, {}, nullptr, depth});
    for (const simhost::AppliedServer* a : applied) {
      // Known servers show their user-facing name; others show the server name.
      const char* user = a->server->name == kSplineObjectInfo.serverName ? kSplineObjectInfo.userName
                         : a->server->name == kDeformerInfo.serverName    ? kDeformerInfo.userName
                                                                          : a->server->name.c_str();
      entries_.push_back({item.name, user, a->instance, depth});
    }
  }
  // The text at load is the baseline until the first save.
  savedText_ = currentText();
}

ViewScene::~ViewScene() = default;

std::size_t ViewScene::pointCount() const {
  std::size_t count = 0;
  for (const ObjectView& o : objects_) count += o.points.size();
  return count;
}

Image ViewScene::renderViews(const Orbit& orbit) {
  lines_.clear();
  for (ObjectView& o : objects_) {
    // Points are read from the host each render, so they follow the current frame.
    sceneHost_->worldPoints(o.id, o.points);
    appendWireframe(lines_, o.edges, o.points, kMeshColor);
  }
  appendDrawnLines(lines_, host(), worldPerPixel_);
  ViewLayout layout = ViewLayout::threePanels(WindowLayout::kViewSize);
  layout.orbit = orbit;
  return flexhost::renderViews(lines_, frame_, layout);
}

bool ViewScene::openOptions(const ItemEntry& entry) {
  return entry.instance && host().openOptions(entry.instance);
}

std::string ViewScene::currentText() const {
  try {
    return sceneToJson(sceneHost_->savedDescription(), std::filesystem::absolute(file_).parent_path()).dump(2);
  } catch (const nlohmann::json::type_error&) {
    // The try block returns an empty string when the description cannot be written as JSON.
    return {};  // not writable as it stands: saving will say why
  }
}

void ViewScene::save() {
  saveScene(file_, *source_, host(), [this] { return sceneHost_->savedDescription(); });
  // The baseline moves to the text as just saved.
  savedText_ = currentText();
}

}  // namespace flexhost
