#pragma once
// One scene open in the window: the description, the module's instances in
// the simulated host, the meshes drawn at the current frame, and whether the
// scene differs from its file. All module calls go through here or through
// the host's panels, on the one thread that owns the window.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/lightwave_scene.h"
#include "cli/scene_host.h"
#include "render/image.h"
#include "render/line_raster.h"
#include "render/wireframe.h"
#include "scene/mesh.h"
#include "scene/scene_description.h"

namespace flexhost {

// One row of the item list: a scene item and, when it carries one, a server whose panel it opens.
struct ItemEntry {
  std::string item;
  std::string server;  // user name ("Bendrail", "Flexwarp"), empty for a plain item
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
  // The views of the meshes and splines as the host holds them now (after the
  // last frame pass, or after a panel change that ran one).
  Image renderViews(const Orbit& orbit);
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
  std::vector<LineSegment> lines_;
  Bounds frame_;
  double worldPerPixel_ = 1.0;
  std::string savedText_;
};

}  // namespace flexhost
