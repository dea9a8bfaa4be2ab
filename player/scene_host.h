#pragma once
// A scene description put into the simulated host with the module loaded:
// items with their keys, meshes and weight maps, the module's servers applied
// through its create and given their settings through its load. Then, as a
// user would, each linked spline object's panel keys its Fix Length offset and
// scale (the "E" buttons and the host's envelope editor) and sets its rest
// position ("Set Rest Position" at the rest frame). The host knows the module
// only through its interfaces, so any build of the module serves. Then
// frames are played one by one.
//
// The simulated host's channels and envelopes interpolate linearly, so every
// animated value is keyed at every frame that can be evaluated (the frames to
// play and the rest frames, up to the value's last key), from the
// description's own interpolation: exact at those frames whatever the
// description's curve.

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "player/panel_script.h"
#include "lwsdk/lw_types.h"
#include "render/line_raster.h"
#include "scene/scene_description.h"
#include "scene/scene_meshes.h"
#include "simhost/host.h"

namespace flexhost {

// The frames a scene host must be able to evaluate.
struct FrameSpan {
  int first = 0;
  int last = 0;
};

class SceneHost {
 public:
  // Loads the module and builds the scene; throws SceneError (module file or
  // scene file named) for anything the module or the description refuses.
  // As a render node the host offers no interface services and plays every
  // frame as a render; the scene is then taken as saved (settings lines), with
  // nothing set up through panels.
  SceneHost(const SceneDescription& scene, const std::vector<ObjectMesh>& meshes,
            const std::filesystem::path& modulePath, FrameSpan frames, bool renderNode = false);
  ~SceneHost();
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  simhost::Host& host() { return *host_; }
  const simhost::Host& host() const { return *host_; }

  // Moves to the frame and runs the frame pass (newTime, deformers, drawing).
  void playFrame(int frame);

  // Points of an object after the last frame pass, in world coordinates:
  // deformed when it carries a deformer, else placed by its item.
  void worldPoints(LWItemID object, std::vector<Vec3>& points) const;

  LWItemID itemId(const std::string& name) const;

  // The description the host plays, and the host identifiers of its items in
  // the description's order (what a walk over every item looks up, without a
  // look-up by name per item).
  const SceneDescription& description() const { return scene_; }
  const std::vector<LWItemID>& itemIds() const { return itemIds_; }

  // Every undeformed mesh point at the first frame and every item's world
  // position at every frame of the range: where the pictures should look.
  Bounds sceneBounds(int first, int last) const;

  // The views the spline objects draw in: one flat view of `worldPerPixel`
  // world units per pixel, so that their markers come out at a fixed size in
  // pixels, as in the host's own views.
  void setViewScale(double worldPerPixel);

  // The description as it stands now: every item with its host identifier and
  // every server with the settings lines the module writes for it, so that
  // running it again gives the same meshes.
  SceneDescription savedDescription() const;

 private:
  void addItems();
  void keyItem(const ItemDescription& item, LWItemID id);
  void addMeshes(const std::vector<ObjectMesh>& meshes);
  void applyServers();
  bool linked(const std::string& item) const;
  void keyFixLength(PanelScript& script, const char* label, const ScalarChannel& channel, double defaultValue) const;
  void setUpThroughPanels();
  // The frames an animated channel whose last key is at `lastKey` is keyed at.
  std::vector<double> keyFrames(bool animated, double lastKey) const;

  const SceneDescription& scene_;
  FrameSpan frames_;
  std::unique_ptr<simhost::Host> host_;
  std::unordered_map<std::string, LWItemID> ids_;
  std::vector<LWItemID> itemIds_;  // looked up for every item of every frame drawn
  struct Applied {
    const ServerDescription* description;
    LWInstance instance;
  };
  std::vector<Applied> applied_;  // in description order
};

}  // namespace flexhost
