// flexhost on the examples: the meshes it writes are where the deformation
// functions put the points, and the scene it saves gives the same meshes.
//
// The expectation is computed without flexhost's scene building: a bare
// simulated host holds only the items, each channel set from the scene file's
// value at exactly the rest and the evaluated time, and the geometry and
// deformation functions bind and carry a few sampled points.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "deform/deform_point.h"
#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"
#include "lwsdk/lw_item_info.h"
#include "scene/obj_reader.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "simhost/host.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// Items of the scene in a host of their own, keyed at two times only.
struct ReferenceScene {
  simhost::Host host;
  // Stays null until the constructor's last step looks up the item info global.
  const LWItemInfo* info = nullptr;
  // Maps each item name to the identifier the host handed out; later lookups go by name.
  std::map<std::string, LWItemID> ids;

  // Builds the items in two passes: the first adds every item so a parent exists before any child
  // is linked to it, whatever order the file lists them in; the second sets parent, pivot and
  // keys. Each frame in `frames` becomes a key at f / framesPerSecond seconds, so a frame 24 at 24
  // fps is keyed at 1.0 s.
  ReferenceScene(const SceneDescription& scene, const std::set<double>& frames) {
    for (const ItemDescription& item : scene.items) ids[item.name] = host.addItem(LWI_OBJECT, item.name);
    for (const ItemDescription& item : scene.items) {
      simhost::Item* hostItem = host.item(ids[item.name]);
      // An empty parent name leaves the item at the scene root.
      if (!item.parent.empty()) host.scene().setParent(*hostItem, host.item(ids[item.parent]));
      hostItem->pivot = item.pivot;
      // Keys are set only at these frames, so the channels hold the scene file's own values
      // exactly at them.
      for (double f : frames) {
        const Vec3 p = evaluateChannel(item.position, f);
        const Vec3 r = evaluateChannel(item.rotation, f);
        const Vec3 s = evaluateChannel(item.scale, f);
        // k runs over the three axes and offsets each channel group, so X, Y and Z follow CH_X,
        // CH_H and CH_SX in turn.
        for (int k = 0; k < 3; ++k) {
          const auto kk = static_cast<std::size_t>(k);
          host.setKey(ids[item.name], simhost::CH_X + k, f / scene.framesPerSecond, p[kk]);
          // The scene file holds degrees and the host radians: 90 becomes pi / 2, about 1.5708.
          host.setKey(ids[item.name], simhost::CH_H + k, f / scene.framesPerSecond, r[kk] * std::numbers::pi / 180);
          host.setKey(ids[item.name], simhost::CH_SX + k, f / scene.framesPerSecond, s[kk]);
        }
      }
    }
    // Looked up only after every item and key exists.
    info = static_cast<const LWItemInfo*>(host.lookup(LWITEMINFO_GLOBAL));
  }
};

// One spline of the deformer with the rest and current anchor chains it points to, and the link
// that points to the spline. The links are held through unique_ptr so these inner pointers stay
// valid when the vector of links grows.
struct ReferenceLink {
  AnchorList rest;
  AnchorList current;
  LinkedSpline spline;
  DeformLink link;
  // Null when the spline names no weight map or the object has no map of that name.
  const std::vector<double>* weights = nullptr;
};

// Context for the weight callback: which weight list and which point in it.
struct WeightAt {
  const std::vector<double>* weights;
  std::size_t index;
};

// Weight callback: the second argument is not read, the double weight is narrowed to float, and it
// reports success every time.
bool weightAt(const void* context, void*, float* value) {
  const auto* at = static_cast<const WeightAt*>(context);
  *value = static_cast<float>((*at->weights)[at->index]);
  return true;
}

// Where the deformation functions put the sampled points of the object at a frame.
std::vector<Vec3> expectedPoints(const SceneDescription& scene, const ObjectMesh& object,
                                 const std::vector<std::size_t>& samples, int frame) {
  // When several Flexwarp servers sit on the object's item, the last one in the scene wins.
  const ServerDescription* deformer = nullptr;
  for (const ServerDescription& s : scene.servers) {
    if (s.kind == ServerKind::Flexwarp && s.item == object.item) deformer = &s;
  }
  // Spline names in the deformer's order; the links are built and later applied in this order.
  const auto& splineNames = std::get<FlexwarpOptions>(deformer->configuration).splines;
  const double fps = scene.framesPerSecond;
  std::vector<const BendrailOptions*> splines;
  // The evaluated frame plus each spline's rest frame; the set keeps one key when a rest frame
  // equals the evaluated frame.
  std::set<double> frames{static_cast<double>(frame)};
  for (const std::string& name : splineNames) {
    for (const ServerDescription& s : scene.servers) {
      if (s.kind == ServerKind::Bendrail && s.item == name) splines.push_back(&std::get<BendrailOptions>(s.configuration));
    }
    // A spline without a rest frame rests at the scene's first frame.
    frames.insert(splines.back()->restFrame.value_or(scene.firstFrame));
  }
  // A fresh reference host for every call, keyed only at the frames this evaluation needs.
  ReferenceScene ref(scene, frames);
  std::vector<std::unique_ptr<ReferenceLink>> links;
  for (const BendrailOptions* options : splines) {
    const double restFrame = options->restFrame.value_or(scene.firstFrame);
    auto l = std::make_unique<ReferenceLink>();
    for (const std::string& anchor : options->anchors) {
      appendAnchor(l->rest).item = ref.ids[anchor];
      appendAnchor(l->current).item = ref.ids[anchor];
    }
    // The rest chain is read at the rest frame and the current chain at the evaluated frame, both
    // turned into seconds.
    refreshChain(l->rest, restFrame / fps, ref.info);
    buildChainLengths(l->rest, options->transformQuality);
    refreshChain(l->current, frame / fps, ref.info);
    buildChainLengths(l->current, options->transformQuality);
    l->spline.restChain = &l->rest;
    l->spline.currentChain = &l->current;
    l->spline.transformQuality = options->transformQuality;
    l->spline.fixLength = options->fixLength.enabled;
    // Fix length offset and scale are channels, evaluated at the evaluated frame.
    l->spline.fixLengthPosition = evaluateChannel(options->fixLength.offset, frame);
    l->spline.fixLengthSize = evaluateChannel(options->fixLength.scale, frame);
    l->link.spline = &l->spline;
    l->link.placement = readObjectPlacement(ref.ids[object.item], frame / fps, ref.info);
    // One cache entry for each sampled point.
    resizePointCache(l->link, samples.size());
    for (const WeightValues& map : object.weightMaps) {
      // A spline with an empty weight map name stays unweighted; when several maps share the name,
      // the last one wins.
      if (!options->weightMap.empty() && map.name == options->weightMap) l->weights = &map.values;
    }
    links.push_back(std::move(l));
  }
  std::vector<Vec3> result;
  for (std::size_t index : samples) {
    const Vec3& p = object.mesh.points[index];
    // The host holds points as floats.
    const Vector3 q{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    // Every link's placement is read for the same object at the same time, so the first link's
    // placement serves all of them.
    const Vector3 start = toWorld(links.front()->link.placement, q);
    PointAccess access;
    access.undeformed = q;
    access.current = start;
    // Each link moves access.current further in turn, while every link gets the same start
    // position.
    for (auto& l : links) {
      WeightAt at{l->weights, index};
      // Only its address is used, as a non-null handle that marks a weight map as present.
      static int mapHandle = 0;
      l->link.weightMap = l->weights ? &mapHandle : nullptr;
      access.weightValue = l->weights ? weightAt : nullptr;
      access.context = &at;
      evaluatePointForLink(l->link, access, start);
    }
    // The float result is widened back to the doubles of the written mesh.
    result.push_back({access.current.x, access.current.y, access.current.z});
  }
  return result;
}

double distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class Examples : public ::testing::TestWithParam<const char*> {};

// flexhost plays the whole range; at the first, middle and last frame each sampled point must lie
// within 1e-6 of the reference, and at least one sample must move more than 0.05 from the
// undeformed mesh.
TEST_P(Examples, MeshesAreWhereTheDeformationPutsThePoints) {
  TempFolder folder;
  const std::filesystem::path file = examplePath(GetParam());
  const SceneDescription scene = readSceneFile(file);
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  // Integer division: a range of 0 to 48 gives 24.
  const int middle = (scene.firstFrame + scene.lastFrame) / 2;
  const std::string range = std::to_string(scene.firstFrame) + "-" + std::to_string(scene.lastFrame);
  const ProcessResult result =
      runFlexhost({"run", file.string(), "--out", (folder / "out").string(), "--no-png", "--no-preview"}, folder.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;

  bool movedSomewhere = false;
  for (const ObjectMesh& object : meshes) {
    const std::size_t n = object.mesh.points.size();
    // Six points spread over the mesh: n = 100 gives 0, 14, 33, 50, 66 and 99.
    const std::vector<std::size_t> samples{0, n / 7, n / 3, n / 2, (2 * n) / 3, n - 1};
    for (int frame : {scene.firstFrame, middle, scene.lastFrame}) {
      char name[64];
      // The item name and a four digit frame, as in Tube_0024.obj.
      std::snprintf(name, sizeof name, "%s_%04d.obj", object.item.c_str(), frame);
      const Mesh written = readObjFile(folder / "out" / name);
      // The written mesh must have as many points as the source before the samples index it.
      ASSERT_EQ(written.points.size(), n);
      const std::vector<Vec3> expected = expectedPoints(scene, object, samples, frame);
      for (std::size_t s = 0; s < samples.size(); ++s) {
        const Vec3& got = written.points[samples[s]];
        EXPECT_LT(distance(got, expected[s]), 1e-6)
            << GetParam() << " " << object.item << " frame " << frame << " point " << samples[s];
        // Measured against the undeformed mesh, to show the example really deforms something.
        movedSomewhere = movedSomewhere || distance(got, object.mesh.points[samples[s]]) > 0.05;
      }
    }
  }
  EXPECT_TRUE(movedSomewhere) << "the example should deform its mesh";
}

// The scene flexhost saves, played again, gives the same faces and points within 1e-4 of the first
// run.
TEST_P(Examples, TheSavedSceneGivesTheSameMeshes) {
  TempFolder folder;
  const std::filesystem::path file = examplePath(GetParam());
  const ProcessResult first =
      runFlexhost({"run", file.string(), "--out", (folder / "first").string(), "--no-png", "--no-preview"}, folder.path());
  ASSERT_EQ(first.status, 0) << first.err;
  // flexhost saves the scene into its output folder under the input's file name.
  const std::filesystem::path saved = folder / "first" / file.filename();
  const std::string savedText = readText(saved);
  // Every server is saved as the module's own lines, rest spline included.
  EXPECT_NE(savedText.find("\"settings\""), std::string::npos);
  EXPECT_EQ(savedText.find("\"anchors\""), std::string::npos);
  EXPECT_NE(savedText.find("restSpList"), std::string::npos);

  const ProcessResult second =
      runFlexhost({"run", saved.string(), "--out", (folder / "second").string(), "--no-png", "--no-preview"}, folder.path());
  ASSERT_EQ(second.status, 0) << second.err;
  std::size_t compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "first")) {
    if (entry.path().extension() != ".obj") continue;
    const Mesh a = readObjFile(entry.path());
    const Mesh b = readObjFile(folder / "second" / entry.path().filename());
    ASSERT_EQ(a.points.size(), b.points.size());
    // Faces must match exactly; only positions get a tolerance.
    EXPECT_EQ(a.faceIndices, b.faceIndices);
    double worst = 0.0;
    for (std::size_t i = 0; i < a.points.size(); ++i) worst = std::max(worst, distance(a.points[i], b.points[i]));
    // The rest spline is saved with six decimals.
    EXPECT_LT(worst, 1e-4) << entry.path().filename();
    ++compared;
  }
  // Fails when the first run wrote no mesh at all.
  EXPECT_GT(compared, 0u);
}

INSTANTIATE_TEST_SUITE_P(All, Examples,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "weightmap.json",
                                           "two_splines.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // The test name is the file name up to its first dot: two_splines.json
                           // gives two_splines.
                           return name.substr(0, name.find('.'));
                         });

// Playing only frames 10 to 12 writes just those frames, the saved scene, PNGs and preview, and
// gives meshes equal to the full run's.
TEST(Frames, APartOfTheRangeWritesOnlyThoseFramesAndTheSameMeshes) {
  TempFolder folder;
  const std::filesystem::path file = examplePath("bend.json");
  ASSERT_EQ(runFlexhost({"run", file.string(), "--out", (folder / "all").string(), "--no-png", "--no-preview"}, folder.path()).status, 0);
  const ProcessResult part =
      runFlexhost({"run", file.string(), "--frames", "10-12", "--out", (folder / "part").string()}, folder.path());
  ASSERT_EQ(part.status, 0) << part.err;
  std::vector<std::string> names;
  // Sorted so the comparison does not depend on directory order.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "part")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Tube_0010.obj", "Tube_0011.obj", "Tube_0012.obj", "bend.json",
                                      "frame_0010.png", "frame_0011.png", "frame_0012.png", "preview.gif"}));
  for (const char* name : {"Tube_0010.obj", "Tube_0012.obj"}) {
    EXPECT_EQ(readObjFile(folder / "part" / name), readObjFile(folder / "all" / name)) << name;
  }
}

}  // namespace
}  // namespace flexhost::test

namespace flexhost::test {
namespace {

// Settings lines name items by identifier; a scene whose identifiers are not
// the ones the host hands out (written by another host, or edited) is
// renumbered for the module as a host does after loading: same meshes.
TEST(SettingsLines, IdentifiersOtherThanTheHostsAreRenumberedForTheModule) {
  // Adds 100 to every item identifier and to every identifier in the settings lines, then checks
  // that three frames play within 1e-4 of the unedited run.
  TempFolder folder;
  const std::filesystem::path file = examplePath("two_splines.json");
  ASSERT_EQ(runFlexhost({"run", file.string(), "--out", (folder / "first").string(), "--no-png", "--no-preview"}, folder.path()).status,
            0);
  nlohmann::json saved = nlohmann::json::parse(readText(folder / "first" / "two_splines.json"));
  constexpr std::uint32_t kShift = 100;
  for (auto& item : saved["items"]) item["id"] = item["id"].get<std::uint32_t>() + kShift;
  std::size_t renamed = 0;
  for (auto& server : saved["servers"]) {
    for (auto& line : server["settings"]) {
      const std::string text = line.get<std::string>();
      // The key text is nine characters long, so at + 9 is where the number starts: a line ending
      // in itemID : 3 becomes itemID : 103; text after the number is dropped.
      const std::size_t at = text.find("itemID : ");
      if (at == std::string::npos) continue;
      const std::string key = text.substr(0, at + 9);
      line = key + std::to_string(std::stoll(text.substr(at + 9)) + kShift);
      ++renamed;
    }
  }
  // More than three rewritten lines shows the edit reached the settings of both splines.
  ASSERT_GT(renamed, 3u);
  const auto edited = folder.write("edited/two_splines.json", saved.dump(2));
  const ProcessResult second =
      runFlexhost({"run", edited.string(), "--out", (folder / "second").string(), "--no-png", "--no-preview"}, folder.path());
  ASSERT_EQ(second.status, 0) << second.err;
  for (const char* name : {"Tube_0000.obj", "Tube_0024.obj", "Tube_0048.obj"}) {
    const Mesh a = readObjFile(folder / "first" / name);
    const Mesh b = readObjFile(folder / "second" / name);
    ASSERT_EQ(a.points.size(), b.points.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < a.points.size(); ++i) worst = std::max(worst, distance(a.points[i], b.points[i]));
    EXPECT_LT(worst, 1e-4) << name;
  }
}

}  // namespace
}  // namespace flexhost::test
