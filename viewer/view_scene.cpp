/*
 * Loads a scene file and its module into a SceneHost and keeps what the viewer needs to draw and
 * list it. It holds each object's mesh edges and world points, the lines and marks to draw, the
 * framing bounds and world-per-pixel scale, and one row per item and applied server. drawScene
 * refreshes points and lines from the host's current frame before each render, and frameScene
 * reframes on what was drawn. savedText_ holds the scene's JSON text as of loading or the last
 * save.
 */
#include "viewer/view_scene.h"

#include <algorithm>
#include <cmath>

#include "viewer/window_layout.h"
#include "render/drawn_lines.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "simhost/host.h"

namespace flexhost {

namespace {

// Counts parent links up to the root. A parent that cannot be found ends the count, and the cap of
// 64 also stops a loop of parents.
int depthOf(const SceneDescription& scene, const ItemDescription& item) {
  int depth = 0;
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
    o.name = m.item;
    o.id = sceneHost_->itemId(m.item);
    o.edges = meshEdges(m.mesh);
    objects_.push_back(std::move(o));
  }
  // Framed on the items until the first frame pass has drawn the splines.
  bounds_ = sceneHost_->sceneBounds(description_->firstFrame, description_->lastFrame);
  const WindowLayout layout;
  // The first scale is for the default layout's view area, until the window reports its real size.
  setViewSize(layout.views().w, layout.views().h);

  for (const ItemDescription& item : description_->items) {
    const LWItemID id = sceneHost_->itemId(item.name);
    const int depth = depthOf(*description_, item);
    const std::vector<simhost::AppliedServer*> applied = host().instancesOn(id);
    // An item without servers still gets one row with no instance, so every item is listed.
    if (applied.empty()) entries_.push_back({item.name, {}, nullptr, depth});
    // Each server as the host lists it: by its one-line description.
    for (const simhost::AppliedServer* a : applied) entries_.push_back({item.name, host().describe(a->instance), a->instance, depth});
  }
  savedText_ = currentText();
}

ViewScene::~ViewScene() = default;

std::size_t ViewScene::pointCount() const {
  std::size_t count = 0;
  for (const ObjectView& o : objects_) count += o.points.size();
  return count;
}

void ViewScene::drawScene(const ItemHighlight& highlight) {
  drawing_.lines.clear();
  drawing_.marks.clear();
  for (ObjectView& o : objects_) {
    sceneHost_->worldPoints(o.id, o.points);
    appendWireframe(drawing_.lines, o.edges, o.points, meshColor(o.name, highlight));
  }
  // The scale is passed on so lines drawn by the module come out at the view's pixel size.
  appendDrawnLines(drawing_.lines, host(), worldPerPixel_);
  appendItemMarks(drawing_.marks, *sceneHost_, highlight);
  drawing_.caption = frameCaption(host().frame(), host().time());
}

Image ViewScene::renderViews(const Orbit& orbit, int width, int height, const ItemHighlight& highlight) {
  drawScene(highlight);
  return renderSceneViews(drawing_, {bounds_, orbit}, width, height);
}

void ViewScene::frameScene(int width, int height) {
  drawScene({});
  // The bounds now include the lines drawn by the module, not just the items.
  bounds_ = viewBounds(*sceneHost_, {description_->firstFrame, description_->lastFrame}, drawing_.lines);
  setViewSize(width, height);
}

void ViewScene::setViewSize(int width, int height) {
  // The scale depends on the bounds, so it is worked out again after every reframe and handed to
  // the host as well.
  worldPerPixel_ = flatWorldPerPixel(bounds_, width, height);
  sceneHost_->setViewScale(worldPerPixel_);
}

std::vector<int> ViewScene::keyFrames(const std::string& item) const {
  std::vector<int> frames;
  const ItemDescription* described = description_->findItem(item);
  if (!described) return frames;
  for (const VectorChannel* channel : {&described->position, &described->rotation, &described->scale}) {
    if (channel->isConstant()) continue;  // a plain value, not a key
    // Key frames are rounded to whole frames. Sorting and unique then merge keys on the same frame
    // in several channels, so position and rotation keys at 10 give a single 10.
    for (const auto& key : channel->keys) frames.push_back(static_cast<int>(std::lround(key.frame)));
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

void ViewScene::select(const std::string& item) {
  const LWItemID id = sceneHost_->itemId(item);
  // An unknown item, with a null id, clears the selection.
  host().select(id ? std::vector<LWItemID>{id} : std::vector<LWItemID>{});
}

bool ViewScene::openOptions(const ItemEntry& entry) {
  // A row without an instance opens nothing.
  return entry.instance && host().openOptions(entry.instance);
}

std::string ViewScene::currentText() const {
  try {
    // Paths in the JSON are written against the scene file's own folder.
    return sceneToJson(sceneHost_->savedDescription(), std::filesystem::absolute(file_).parent_path()).dump(2);
  } catch (const nlohmann::json::type_error&) {
    return {};  // not writable as it stands: saving will say why
  }
}

void ViewScene::save() {
  saveScene(file_, *source_, host(), [this] { return sceneHost_->savedDescription(); });
  // The stored text is refreshed from the host after saving.
  savedText_ = currentText();
}

}  // namespace flexhost
