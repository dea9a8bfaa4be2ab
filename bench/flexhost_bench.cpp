// What flexhost costs per point per frame on a 1,000,000-point tube with one
// spline of 8 segments, against the module's own work on the same points.
//
//   HostFramePass         the whole frame as flexhost plays it (newTime, one
//                         evaluate call per point with its access record, the
//                         deformed points collected, world points read back)
//   ModuleEvaluateOnly    the module's evaluate over the same points, called in
//                         a bare loop with one reused access record
//   ObjText               writing the frame's mesh as OBJ text (kept apart)
//
// Host overhead per point = (HostFramePass - ModuleEvaluateOnly) / points.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "player/scene_host.h"
#include "lwsdk/lw_displacement.h"
#include "scene/obj_writer.h"
#include "scene/scene_meshes.h"
#include "simhost/object_info_service.h"

namespace {

using namespace flexhost;

constexpr int kRings = 1000;
constexpr int kSegments = 1000;  // points around: 1,000,000 points
constexpr int kAnchors = 9;      // 8 segments
constexpr double kLength = 8.0;

SceneDescription benchScene() {
  SceneDescription scene;
  scene.file = "bench.json";
  scene.firstFrame = 0;
  scene.lastFrame = 10;
  scene.framesPerSecond = 24;
  ItemDescription rail;
  rail.name = "Rail";
  scene.items.push_back(rail);
  BendrailOptions bendrail;
  for (int i = 0; i < kAnchors; ++i) {
    ItemDescription anchor;
    anchor.name = "A" + std::to_string(i);
    anchor.parent = "Rail";
    const double z = kLength * i / (kAnchors - 1);
    anchor.position = VectorChannel{{{0.0, {0.0, 0.0, z}}, {10.0, {0.3 * i, 0.1 * i, z}}}, Interpolation::Linear};
    anchor.scale = VectorChannel::constant({1.0, 1.0, kLength / (kAnchors - 1)});
    scene.items.push_back(anchor);
    bendrail.anchors.push_back(anchor.name);
  }
  ItemDescription tube;
  tube.name = "Tube";
  tube.type = ItemType::Object;
  tube.mesh = TubeShape{kLength, 0.3, kRings, kSegments, Axis::Z};
  scene.items.push_back(tube);
  bendrail.restFrame = 0.0;
  scene.servers.push_back({ServerKind::Bendrail, "Rail", bendrail});
  scene.servers.push_back({ServerKind::Flexwarp, "Tube", FlexwarpOptions{{"Rail"}, true, false}});
  return scene;
}

struct BenchScene {
  SceneDescription description = benchScene();
  std::vector<ObjectMesh> meshes = loadSceneMeshes(description);
  SceneHost host{description, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{0, 10}};
  LWItemID tube = host.itemId("Tube");
  std::vector<Vec3> points;

  BenchScene() {
    host.playFrame(0);  // binds every point once
  }
};

BenchScene& scene() {
  static BenchScene s;
  return s;
}

void HostFramePass(benchmark::State& state) {
  BenchScene& s = scene();
  int frame = 1;
  for (auto _ : state) {
    s.host.playFrame(frame);
    s.host.worldPoints(s.tube, s.points);
    benchmark::DoNotOptimize(s.points.data());
    frame = frame == 10 ? 1 : frame + 1;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.points.size()));
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(kRings * kSegments),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HostFramePass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ModuleEvaluateOnly(benchmark::State& state) {
  BenchScene& s = scene();
  simhost::Host& host = s.host.host();
  simhost::Item& item = *host.item(s.tube);
  simhost::AppliedServer* deformer = host.instancesOn(s.tube, LWDISPLACEMENT_HCLASS).front();
  const auto evaluate = deformer->server->displacement.evaluate;
  s.host.playFrame(5);  // newTime has prepared the link for this frame
  LWMeshInfo* mesh = host.objectInfo().open(item);
  const auto& points = item.mesh.points;
  LWDisplacementAccess access{};
  access.info = mesh;
  const auto newTime = deformer->server->rend.newTime;
  for (auto _ : state) {
    // newTime starts the point cursor again and refreshes the current spline.
    newTime(deformer->instance, 5, host.time());
    for (std::size_t i = 0; i < points.size(); ++i) {
      access.oPos[0] = access.source[0] = points[i][0];
      access.oPos[1] = access.source[1] = points[i][1];
      access.oPos[2] = access.source[2] = points[i][2];
      access.point = simhost::pointIdFor(static_cast<int>(i));
      evaluate(deformer->instance, &access);
    }
    benchmark::DoNotOptimize(access.source[0]);
  }
  simhost::ObjectInfoService::release(mesh);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(points.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ModuleEvaluateOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ObjText(benchmark::State& state) {
  BenchScene& s = scene();
  s.host.playFrame(5);
  Mesh mesh = s.meshes.front().mesh;
  s.host.worldPoints(s.tube, mesh.points);
  for (auto _ : state) {
    std::string text = objText(mesh, "Tube");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mesh.points.size()));
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(mesh.points.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ObjText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
