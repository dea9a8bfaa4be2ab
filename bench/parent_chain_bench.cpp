// One frame as flexhost plays it (the frame pass, the world points of a mesh
// and the marks of every item) on a scene of N nulls, against how they hang:
//
//   ParentChainFrame/N   each null the child of the one before, a small tube
//                        at the bottom of the chain; the top null moves
//   FlatItemsFrame/N     the same nulls and tube, none parented
//
// Both grow linearly with N: each item's world transform is computed once
// per frame from its parent's.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "player/scene_drawing.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"

namespace {

using namespace flexhost;

SceneDescription nulls(int count, bool chained) {
  SceneDescription scene;
  scene.file = "chain.json";
  scene.firstFrame = 0;
  scene.lastFrame = 1;
  scene.framesPerSecond = 24;
  for (int i = 0; i < count; ++i) {
    ItemDescription null;
    null.name = "N" + std::to_string(i);
    if (chained && i > 0) null.parent = "N" + std::to_string(i - 1);
    null.position = VectorChannel::constant({0.001, 0.0, 0.0});
    null.rotation = VectorChannel::constant({0.01, 0.0, 0.0});
    if (i == 0) null.position = VectorChannel{{{0.0, {0.0, 0.0, 0.0}}, {1.0, {1.0, 0.0, 0.0}}}, Interpolation::Linear};
    scene.items.push_back(null);
  }
  ItemDescription tube;
  tube.name = "Tube";
  tube.type = ItemType::Object;
  if (chained) tube.parent = "N" + std::to_string(count - 1);
  tube.mesh = TubeShape{1.0, 0.1, 8, 8, Axis::Z};
  scene.items.push_back(tube);
  return scene;
}

void playFrames(benchmark::State& state, bool chained) {
  const int count = static_cast<int>(state.range(0));
  const SceneDescription scene = nulls(count, chained);
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  SceneHost host{scene, meshes, FLEXMORPH_MODULE_PATH, FrameSpan{0, 1}};
  const LWItemID tube = host.itemId("Tube");
  std::vector<Vec3> points;
  std::vector<ItemMark> marks;
  int frame = 0;
  for (auto _ : state) {
    frame ^= 1;
    host.playFrame(frame);
    host.worldPoints(tube, points);
    marks.clear();
    appendItemMarks(marks, host, {});
    benchmark::DoNotOptimize(points.data());
    benchmark::DoNotOptimize(marks.data());
  }
  state.counters["items"] = count + 1;
  state.counters["per_item"] =
      benchmark::Counter(count + 1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParentChainFrame(benchmark::State& state) { playFrames(state, true); }
void BM_FlatItemsFrame(benchmark::State& state) { playFrames(state, false); }

BENCHMARK(BM_ParentChainFrame)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatItemsFrame)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
