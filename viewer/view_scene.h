#pragma once
// One scene open in the window: the description, the module's instances in
// the simulated host, the meshes drawn at the current frame, and whether the
// scene differs from its file. All module calls go through here or through
// the host's panels, on the one thread that owns the window.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "player/lightwave_scene.h"
#include "player/scene_drawing.h"
#include "player/scene_host.h"
#include "render/image.h"
#include "render/line_raster.h"
#include "render/wireframe.h"
#include "scene/mesh.h"
#include "scene/scene_description.h"

namespace flexhost {

// One row of the item list: a scene item and, when it carries one, a server whose panel it opens.
struct ItemEntry {
  std::string item;
  std::string server;  // the server's description ("Bendrail", "Flexwarp"), empty for a plain item
  LWInstance instance = nullptr;
  int depth = 0;  // levels under its top parent
};

class ViewScene {
 public:
  // Reads the scene and its meshes and loads the module; throws SceneError
  // naming the file and the problem.
  ViewScene(const std::filesystem::path& sceneFile, const std::filesystem::path& modulePath);
  ~ViewScene();

  const SceneDescription& description() const { return source_->description; }
  simhost::Host& host() { return sceneHost_->host(); }
  const std::vector<ItemEntry>& entries() const { return entries_; }
  std::size_t pointCount() const;

  // Plays the frame (the first one binds every point: the host's point progress hears of it).
  void playFrame(int frame) { sceneHost_->playFrame(frame); }
  // Evaluates the current time again (after a panel change), without moving it.
  void refresh() { host().runFramePass(); }
  // The four views, width x height, of the meshes, splines and items as the
  // host holds them now (after the last frame pass, or after a panel change
  // that ran one), the highlighted items in their colours.
  Image renderViews(const Orbit& orbit, int width, int height, const ItemHighlight& highlight);
  // Frames the whole scene again, as it plays and as it is drawn now, in
  // views of that size (after a frame pass: the spline curves count).
  void frameScene(int width, int height);
  // The views' size changed: the spline objects draw at the new scale from the next frame pass on.
  void setViewSize(int width, int height);
  // The frames at which an item has keys, in order; empty for none or an unknown item.
  std::vector<int> keyFrames(const std::string& item) const;
  // Makes the item the host's one selected item (the spline objects draw themselves highlighted).
  void select(const std::string& item);
  // Opens the options panel of an entry's server; false when it has none.
  bool openOptions(const ItemEntry& entry);

  // The scene file as saving would write it now, and whether that differs from the file's.
  std::string currentText() const;
  bool modified() const { return currentText() != savedText_; }
  // Writes the scene file through a temporary file; throws std::runtime_error naming the file.
  void save();
  const std::filesystem::path& file() const { return file_; }

 private:
  struct ObjectView {
    std::string name;
    LWItemID id = nullptr;
    std::vector<MeshEdge> edges;
    std::vector<Vec3> points;
  };

  std::filesystem::path file_;
  std::unique_ptr<SceneSource> source_;  // the scene host keeps a reference to its description
  const SceneDescription* description_ = nullptr;
  std::unique_ptr<SceneHost> sceneHost_;
  std::vector<ObjectView> objects_;
  std::vector<ItemEntry> entries_;
  void drawScene(const ItemHighlight& highlight);

  SceneDrawing drawing_;
  Bounds bounds_;
  double worldPerPixel_ = 1.0;
  std::string savedText_;
};

}  // namespace flexhost
