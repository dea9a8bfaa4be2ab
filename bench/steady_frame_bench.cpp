// The steady frame of a deformed tube as flexhost plays it.
//
// A tube of radius 0.5 and length 10 lies along a straight rest spline of six
// anchors; from frame 1 on the spline is an S whose third anchor moves every
// frame, so every frame carries every point anew.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "cli/scene_host.h"
#include "cli/scene_meshes.h"
#include "cli/tube_generator.h"
#include "deformer/spline_deformer.h"
#include "host/lw_displacement.h"

namespace {

using namespace flexhost;

constexpr int kAnchors = 6;
constexpr double kLength = 10.0;
constexpr int kLastFrame = 11;

// Frame 0 straight along Z (the rest pose); from frame 1 an S across X, the
// third anchor sliding sideways a little more at every frame.
SceneDescription sCurveScene(bool fixLength) {
  SceneDescription scene;
  scene.file = "steady.json";
  scene.firstFrame = 0;
  scene.lastFrame = kLastFrame;
  scene.framesPerSecond = 24;
  ItemDescription rail;
  rail.name = "Rail";
  scene.items.push_back(rail);
  BendrailOptions bendrail;
  const double spacing = kLength / (kAnchors - 1);
  for (int i = 0; i < kAnchors; ++i) {
    ItemDescription anchor;
    anchor.name = "A" + std::to_string(i);
    anchor.parent = "Rail";
    const double z = spacing * i;
    const double phase = 2.0 * std::numbers::pi * z / kLength;
    const double x = 1.2 * std::sin(phase);
    const double heading = std::atan2(1.2 * 2.0 * std::numbers::pi / kLength * std::cos(phase), 1.0) * 180.0 /
                           std::numbers::pi;
    std::vector<VectorChannel::Key> positions{{0.0, {0, 0, z}}};
    for (int f = 1; f <= kLastFrame; ++f) {
      positions.push_back({static_cast<double>(f), {i == 2 ? x + 0.05 * f : x, 0, z}});
    }
    anchor.position = VectorChannel{positions, Interpolation::Linear};
    anchor.rotation = VectorChannel{{{0.0, {0, 0, 0}}, {1.0, {heading, 0, 0}}}, Interpolation::Linear};
    anchor.scale = VectorChannel::constant({1, 1, spacing});
    scene.items.push_back(anchor);
    bendrail.anchors.push_back(anchor.name);
  }
  bendrail.fixLength.enabled = fixLength;
  bendrail.restFrame = 0.0;
  ItemDescription tube;
  tube.name = "Tube";
  tube.type = ItemType::Object;
  scene.items.push_back(tube);
  scene.servers.push_back({ServerKind::Bendrail, "Rail", bendrail});
  scene.servers.push_back({ServerKind::Flexwarp, "Tube", FlexwarpOptions{{"Rail"}, true, false}});
  return scene;
}

struct Played {
  SceneDescription description;
  std::vector<ObjectMesh> meshes;
  std::unique_ptr<SceneHost> host;
  std::size_t points = 0;
  int frame = 1;

  Played(bool fixLength, Mesh mesh) : description(sCurveScene(fixLength)) {
    points = mesh.points.size();
    meshes.push_back({"Tube", std::move(mesh), {}});
    host = std::make_unique<SceneHost>(description, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{0, kLastFrame});
    host->playFrame(0);  // binds every point
  }

  // The module's link from the tube to the spline. The host is built from the
  // same sources, so it may look at the instance it holds.
  SplineLink& link() {
    simhost::Host& h = host->host();
    LWInstance instance = h.instancesOn(host->itemId("Tube"), LWDISPLACEMENT_HCLASS).front()->instance;
    return *static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(instance))->linkAt(0);
  }

  void playNext() {
    host->playFrame(frame);
    frame = frame == kLastFrame ? 1 : frame + 1;
  }
};

Mesh tubeMesh(int rings, int around) { return generateTube({kLength, 0.5, rings, around, Axis::Z}); }

Played& scene(int points, bool fixLength) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Played>> scenes;
  auto& s = scenes[{points, fixLength}];
  if (!s) {
    s = std::make_unique<Played>(fixLength, points == 100000 ? tubeMesh(1000, 100) : tubeMesh(2000, 500));
  }
  return *s;
}

void SteadyFrame(benchmark::State& state) {
  Played& s = scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  const bool shared = state.range(2) != 0;
  s.link().setSharedPlaces(shared);
  s.playNext();  // the places are evaluated from the next frame on
  s.playNext();
  for (auto _ : state) {
    s.playNext();
  }
  state.counters["ns_per_point_per_link"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(s.points),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const PlaceTable& places = s.link().deformLink().places;
  state.counters["places"] = static_cast<double>(places.placeCount());
  state.counters["bytes_per_point"] =
      static_cast<double>(sizeof(PointBinding) + (shared ? PlaceTable::bytesPerPoint() : 0));
  state.counters["bytes_per_place"] = places.bytesPerPlace();
}
BENCHMARK(SteadyFrame)
    ->ArgNames({"points", "fixLength", "shared"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
