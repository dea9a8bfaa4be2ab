// The steady frame of a deformed mesh as flexhost plays it, with the places
// that points share evaluated once per frame, against every point carried on
// its own (the per-point path).
//
// A mesh lies along a straight rest spline of six anchors, 10 long; from frame 1
// on the spline is an S whose third anchor moves every frame, so every frame
// carries every point anew. The meshes (argument "mesh"): 0 and 1, tubes of
// radius 0.5 with 100k and 1M points, whose rings share places; 2 and 3, worst
// cases of 100k random points in a box, around the spline (where random points
// still share a place now and then) and beyond its end (every point with a
// place of its own, and the cheapest places to evaluate).
//
// Reported per run: ns per point per link (CPU time of the whole frame pass:
// newTime, one evaluate call per point, drawing), and for the shared runs how
// many times faster than the per-point run just before (with repetitions, the
// last one: compare the medians), the number of distinct places and the memory
// per point (binding and place index) and per place (key, frame, hash slots;
// without the frames where the places are not evaluated).

#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "player/panel_session.h"
#include "player/scene_host.h"
#include "deform/bind_point.h"
#include "deform/binding_pass.h"
#include "deform/worker_threads.h"
#include "curveobject/curve_object.h"
#include "curveobject/spline_panel.h"
#include "deformer/spline_deformer.h"
#include "lwsdk/lw_custom_obj.h"
#include "panel/controls/progress_bar_control.h"
#include "lwsdk/lw_displacement.h"
#include "scene/scene_meshes.h"
#include "scene/tube_generator.h"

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

// The scene of the curved rest spline (shared/perf/curve_scene.py): six
// anchors along Z displaced in X by sin(2 pi t), an S at rest as in every
// frame, its third anchor trembling by 0.001 from frame to frame.
SceneDescription curvedScene(bool fixLength) {
  SceneDescription scene;
  scene.file = "curved.json";
  scene.firstFrame = 0;
  scene.lastFrame = kLastFrame;
  scene.framesPerSecond = 24;
  ItemDescription rail;
  rail.name = "Rail";
  scene.items.push_back(rail);
  BendrailOptions bendrail;
  for (int i = 0; i < kAnchors; ++i) {
    const double t = static_cast<double>(i) / (kAnchors - 1);
    const Vec3 pos{std::sin(2.0 * std::numbers::pi * t), 0.0, kLength * t};
    ItemDescription anchor;
    anchor.name = "A" + std::to_string(i);
    anchor.parent = "Rail";
    anchor.scale = VectorChannel::constant({1, 1, kLength / (kAnchors - 1)});
    if (i == 2) {
      std::vector<VectorChannel::Key> keys;
      for (int f = 0; f <= kLastFrame; ++f) {
        keys.push_back({static_cast<double>(f), {pos[0] + (f % 2 != 0 ? 0.001 : -0.001), pos[1], pos[2]}});
      }
      anchor.position = VectorChannel{keys, Interpolation::Linear};
    } else {
      anchor.position = VectorChannel::constant(pos);
    }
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

  Played(bool fixLength, Mesh mesh, bool curvedRest)
      : description(curvedRest ? curvedScene(fixLength) : sCurveScene(fixLength)) {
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

// Meshes 0 to 3 lie along the straight rest spline, 4 and 5 along the curved one.
enum Shape : int { kTube100k, kTube1M, kBox100k, kBoxBeyond100k, kCurvedTube100k, kCurvedTube1M };

bool curvedRest(Shape shape) { return shape == kCurvedTube100k || shape == kCurvedTube1M; }

Mesh shapeMesh(Shape shape) {
  if (curvedRest(shape)) {
    // The tubes of curve_scene.py 1000 100 and 1000 1000.
    return generateTube({kLength, 0.5, 1000, shape == kCurvedTube100k ? 100 : 1000, Axis::Z});
  }
  if (shape == kTube100k || shape == kTube1M) {
    return shape == kTube100k ? generateTube({kLength, 0.5, 1000, 100, Axis::Z})
                              : generateTube({kLength, 0.5, 2000, 500, Axis::Z});
  }
  // Around the spline, random points still meet on the search's samples now
  // and then; beyond the end every point has a distance of its own.
  Mesh mesh;
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> across(-2.0, 2.0);
  std::uniform_real_distribution<double> along(shape == kBox100k ? -0.5 : kLength + 1.0,
                                               shape == kBox100k ? kLength + 0.5 : 2.0 * kLength);
  for (int i = 0; i < 100000; ++i) {
    const double x = across(rng);
    const double y = 0.5 * across(rng);
    mesh.points.push_back({x, y, along(rng)});
  }
  return mesh;
}

// One scene at a time: the simulated host built last serves every module call
// until it goes, so a second live host would answer for the first one's scene.
Played& scene(Shape shape, bool fixLength) {
  static std::pair<int, bool> key{-1, false};
  static std::unique_ptr<Played> played;
  if (!played || key != std::pair<int, bool>{shape, fixLength}) {
    played.reset();
    played = std::make_unique<Played>(fixLength, shapeMesh(shape), curvedRest(shape));
    key = {shape, fixLength};
  }
  return *played;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// ns per point of the per-point runs, by mesh and mapping, for the ratio.
std::map<std::pair<int, bool>, double>& perPointCost() {
  static std::map<std::pair<int, bool>, double> costs;
  return costs;
}

void SteadyFrame(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool fixLength = state.range(1) != 0;
  const bool shared = state.range(2) != 0;
  Played& s = scene(shape, fixLength);
  s.link().setSharedPlaces(shared);
  s.playNext();  // the places are evaluated from the next frame on
  s.playNext();
  const double begin = threadSeconds();
  for (auto _ : state) {
    s.playNext();
  }
  const double nsPerPoint =
      1e9 * (threadSeconds() - begin) / (static_cast<double>(state.iterations()) * static_cast<double>(s.points));
  state.counters["ns_per_point_per_link"] = nsPerPoint;
  if (!shared) {
    perPointCost()[{shape, fixLength}] = nsPerPoint;
    return;
  }
  // The same scene as the per-point run before it; its bindings were kept.
  if (auto it = perPointCost().find({shape, fixLength}); it != perPointCost().end()) {
    state.counters["times_faster"] = it->second / nsPerPoint;
  }
  const PlaceTable& places = s.link().deformLink().places;
  state.counters["places"] = static_cast<double>(places.placeCount());

  state.counters["bytes_per_point"] =
      static_cast<double>(sizeof(PointBinding) + PlaceTable::bytesPerPoint());
  state.counters["bytes_per_place"] = places.bytesPerPlace();
}
// Per mesh and mapping, the per-point run first, then the shared run on the
// same scene (bound once).
BENCHMARK(SteadyFrame)
    ->ArgNames({"mesh", "fixLength", "shared"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int mesh : {kTube100k, kTube1M, kBox100k, kBoxBeyond100k}) {
        for (int fixLength : {0, 1}) {
          b->Args({mesh, fixLength, 0});
          b->Args({mesh, fixLength, 1});
        }
      }
    })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The binding pass: every point of the mesh bound to the rest spline, as the
// first frame after "Set Rest Position" or a scene load does, at the default
// transform quality 32, with the module's own rest chain and placement, through
// the very function the deformer's preparation calls (bindingPass). Search 0
// is that pass on `threads` threads (0: every processor, as the module runs
// it); search 1 binds every point on its own with the literal nearest-place
// scan, the reference it must equal bit for bit (one thread). Meshes 0 to 2 lie
// along the straight rest spline (2, random points around it, is the worst
// case: nothing shared between neighbours), 4 and 5 along the curved one.
// Reported: CPU ns per point (all threads together) and wall ns per point.
double clockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BindingPass(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool fixLength = state.range(1) != 0;
  const bool literal = state.range(2) != 0;
  const int threads = state.range(3) > 0 ? static_cast<int>(state.range(3)) : bindingThreadCount();
  Played& s = scene(shape, fixLength);
  const DeformLink& bound = s.link().deformLink();
  std::vector<Vector3> positions;
  positions.reserve(bound.pointCache.size());
  for (const PointBinding& b : bound.pointCache) {
    positions.push_back(b.restPosition);
  }
  DeformLink pass;
  pass.spline = bound.spline;
  pass.placement = bound.placement;
  double cpu = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    resizePointCache(pass, 0);
    resizePointCache(pass, positions.size());
    const double cpuBegin = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wallBegin = clockSeconds(CLOCK_MONOTONIC);
    if (literal) {
      for (std::size_t i = 0; i < positions.size(); ++i) {
        bindPointLiteral(pass, positions[i], pass.pointCache[i]);
      }
    } else {
      bindingPass(pass, positions, threads);
    }
    benchmark::ClobberMemory();
    cpu += clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBegin;
    wall += clockSeconds(CLOCK_MONOTONIC) - wallBegin;
  }
  const double points = static_cast<double>(state.iterations()) * static_cast<double>(s.points);
  state.counters["cpu_ns_per_point"] = 1e9 * cpu / points;
  state.counters["wall_ns_per_point"] = 1e9 * wall / points;
  state.counters["threads"] = literal ? 1 : threads;
}
BENCHMARK(BindingPass)
    ->ArgNames({"mesh", "fixLength", "literal", "threads"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int mesh : {kTube100k, kTube1M, kBox100k, kCurvedTube100k, kCurvedTube1M}) {
        for (int fixLength : {0, 1}) {
          b->Args({mesh, fixLength, 0, 1});
          b->Args({mesh, fixLength, 0, 0});
          if (mesh != kTube1M && mesh != kCurvedTube1M) {
            b->Args({mesh, fixLength, 1, 1});  // the literal scan: 100k points tell its cost
          }
        }
      }
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

// The first frame through the host after the bindings were dropped (as "Set
// Rest Position" drops them): binding (on every processor, or as many threads
// as FLEXMORPH_BINDING_THREADS says), then carrying every point on its own.
void FirstFrame(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool fixLength = state.range(1) != 0;
  Played& s = scene(shape, fixLength);
  SplineLink& link = s.link();
  link.setSharedPlaces(true);
  const double cpuBegin = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wallBegin = clockSeconds(CLOCK_MONOTONIC);
  for (auto _ : state) {
    link.dropBindings();
    s.playNext();
  }
  const double points = static_cast<double>(state.iterations()) * static_cast<double>(s.points);
  state.counters["cpu_ns_per_point"] = 1e9 * (clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBegin) / points;
  state.counters["wall_ns_per_point"] = 1e9 * (clockSeconds(CLOCK_MONOTONIC) - wallBegin) / points;
}
BENCHMARK(FirstFrame)
    ->ArgNames({"mesh", "fixLength"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int mesh : {kTube100k, kTube1M, kBox100k, kCurvedTube100k, kCurvedTube1M}) {
        for (int fixLength : {0, 1}) {
          b->Args({mesh, fixLength});
        }
      }
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

// "Set Rest Position" pressed on the spline object's panel, as a user does, and
// the frame after it, which binds every point again while the panel's progress
// bar steps: the wait the user sees. The rest position is taken at frame 0 (the
// straight spline) each time. Reported: CPU ns per point, and where the bar
// stands after the frame against its maximum (one step per point).
void SetRestPosition(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const bool fixLength = state.range(1) != 0;
  Played& s = scene(shape, fixLength);
  simhost::Host& h = s.host->host();
  LWInstance rail = h.instancesOn(s.host->itemId("Rail"), LWCUSTOMOBJ_HCLASS).front()->instance;
  PanelSession session(h, rail);
  session.open();
  PanelScript tab;
  tab.steps.push_back(ScriptStep{});
  tab.steps.back().label = "Transform";
  session.play(tab);
  PanelScript script;
  ScriptStep press;
  press.label = "Set Rest Position";
  press.picture = false;
  script.steps.push_back(press);
  ScriptStep answer;
  answer.kind = StepKind::Answer;
  answer.picture = false;
  script.steps.push_back(answer);
  ScriptStep frame;
  frame.kind = StepKind::Frame;
  frame.number = 1;
  frame.picture = false;
  script.steps.push_back(frame);
  double seconds = 0.0;
  for (auto _ : state) {
    h.goToFrame(0);
    const double begin = threadSeconds();
    session.play(script);
    seconds += threadSeconds() - begin;
  }
  const auto* panel = dynamic_cast<SplinePanel*>(static_cast<CurveObject*>(static_cast<CustomObjectBase*>(rail))->panel());
  const ProgressBarControl* bar = panel != nullptr ? panel->progressBar() : nullptr;
  state.counters["ns_per_point"] =
      1e9 * seconds / (static_cast<double>(state.iterations()) * static_cast<double>(s.points));
  state.counters["bar_current"] = bar != nullptr ? bar->current() : -1;
  state.counters["bar_maximum"] = bar != nullptr ? bar->maximum() : -1;
  if (!session.problems().empty()) {
    state.SkipWithError(session.problems().front().c_str());
  }
  session.close();
  h.goToFrame(0);
}
BENCHMARK(SetRestPosition)
    ->ArgNames({"mesh", "fixLength"})
    ->Args({kTube1M, 0})
    ->Args({kTube1M, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

// The 100k tube with the deformer switched off: what the host's frame pass and
// the module's new time cost without any point being carried.
void HostOnlyFrame(benchmark::State& state) {
  Played& s = scene(kTube100k, false);
  s.link().owner().setActive(0);
  s.playNext();
  for (auto _ : state) {
    s.playNext();
  }
  s.link().owner().setActive(1);
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(s.points),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HostOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
