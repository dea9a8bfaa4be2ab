#include "cli/run_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/lightwave_scene.h"
#include "cli/output_names.h"
#include "cli/point_cache_output.h"
#include "cli/progress_bar.h"
#include "cli/scene_host.h"
#include "host/lw_custom_obj.h"
#include "render/drawn_lines.h"
#include "render/line_raster.h"
#include "render/png_file.h"
#include "render/wireframe.h"
#include "scene/obj_writer.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"

namespace flexhost {
namespace {

constexpr int kPanelSize = 360;
// Meshes at least this large show a bar while their points are bound.
constexpr std::size_t kBindingBarPoints = 100000;
const Color kMeshColor{240, 190, 110};  // apart from the splines' own colours

// One object whose mesh is written every frame; the faces and edges are the
// same at every frame, only the points change.
struct ObjectOutput {
  std::string name;
  std::string stem;
  LWItemID id = nullptr;
  Mesh mesh;  // points overwritten at each frame
  std::vector<MeshEdge> edges;
  std::unique_ptr<PointCacheOutput> cache;  // with --mdd, for a deformed object
};

std::filesystem::path savedScenePath(const RunOptions& options) {
  return flexhost::savedScenePath(options.outDir, options.scene);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

int runScene(const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Everything that can be wrong with the input is found before any output is written.
  SceneSource source;
  const SceneDescription* scene = &source.description;
  std::vector<ObjectMesh> meshes;
  std::unique_ptr<SceneHost> sceneHost;
  FrameRange frames;
  try {
    std::optional<FrameSpan> asked;
    if (options.frames) asked = FrameSpan{options.frames->first, options.frames->last};
    source = readSceneSource(options.scene, asked);
    frames = options.frames.value_or(FrameRange{scene->firstFrame, scene->lastFrame});
    meshes = loadSceneMeshes(*scene);
    if (sameFile(options.scene, savedScenePath(options))) {
      throw SceneError(options.scene.string() + ": the run would overwrite its own scene file; choose another --out");
    }
    sceneHost = std::make_unique<SceneHost>(*scene, meshes, modulePath(options.module),
                                            FrameSpan{frames.first, frames.last});
  } catch (const SceneError& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitBadInput;
  }
  for (const std::string& warning : source.warnings) err << "flexhost: warning: " << options.scene.string() << ": " << warning << '\n';

  std::vector<ObjectOutput> objects;
  {
    std::vector<std::string> names;
    for (const ObjectMesh& m : meshes) names.push_back(m.item);
    const std::vector<std::string> stems = uniqueFileStems(names, {"frame"});
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      ObjectOutput o;
      o.name = meshes[i].item;
      o.stem = stems[i];
      o.id = sceneHost->itemId(o.name);
      o.mesh = meshes[i].mesh;
      if (options.writePng) o.edges = meshEdges(o.mesh);
      objects.push_back(std::move(o));
    }
    meshes.clear();  // the outputs hold their own copies now
  }

  try {
    std::filesystem::create_directories(options.outDir);
    if (options.mddDir) std::filesystem::create_directories(*options.mddDir);
  } catch (const std::filesystem::filesystem_error& e) {
    err << "flexhost: " << e.path1().string() << ": cannot create the folder: " << e.code().message() << '\n';
    return kExitFailure;
  }

  const auto frameCount = static_cast<std::uint64_t>(frames.last - frames.first + 1);
  try {
    if (options.mddDir) {
      for (ObjectOutput& o : objects) {
        const bool deformed = std::any_of(scene->servers.begin(), scene->servers.end(), [&](const ServerDescription& s) {
          return s.kind == ServerKind::Flexwarp && s.item == o.name;
        });
        if (!deformed) continue;
        o.cache = std::make_unique<PointCacheOutput>(*options.mddDir / (o.stem + ".mdd"), o.id, o.mesh.points.size(),
                                                     static_cast<int>(frameCount), scene->framesPerSecond);
      }
    }
    ProgressBar progress("frames", frameCount);
    std::vector<LineSegment> lines;
    const Bounds view = pictureFrame(sceneHost->sceneBounds(frames.first, frames.last));
    double extent = 0.0;
    if (!view.empty()) {
      for (std::size_t k = 0; k < 3; ++k) extent = std::max(extent, view.max[k] - view.min[k]);
    }
    const double worldPerPixel = extent > 0.0 ? extent / kPanelSize : 1.0 / kPanelSize;
    sceneHost->setViewScale(worldPerPixel);
    for (int frame = frames.first; frame <= frames.last; ++frame) {
      if (frame == frames.first) {
        // The first frame binds every point of every deformed mesh.
        std::unique_ptr<ProgressBar> binding;
        sceneHost->host().setPointProgress([&binding](std::size_t done, std::size_t total) {
          if (total < kBindingBarPoints) return;
          if (!binding || done == 0) binding = std::make_unique<ProgressBar>("binding", total);
          binding->update(done);
        });
        sceneHost->playFrame(frame);
        sceneHost->host().setPointProgress(nullptr);
      } else {
        sceneHost->playFrame(frame);
      }
      lines.clear();
      for (ObjectOutput& o : objects) {
        if (o.cache) o.cache->addFrame(sceneHost->host());
        sceneHost->worldPoints(o.id, o.mesh.points);
        if (options.writeObj) {
          writeObjFile(frameOutputPath(options.outDir, o.stem, frame, frames.first, frames.last, "obj"), o.mesh,
                       o.name);
        }
        if (options.writePng) appendWireframe(lines, o.edges, o.mesh.points, kMeshColor);
      }
      if (options.writePng) {
        appendDrawnLines(lines, sceneHost->host(), worldPerPixel);
        writePngFile(frameOutputPath(options.outDir, "frame", frame, frames.first, frames.last, "png"),
                     renderViews(lines, view, ViewLayout::threePanels(kPanelSize)));
      }
      progress.update(static_cast<std::uint64_t>(frame - frames.first + 1));
    }
    progress.finish();
    for (ObjectOutput& o : objects) {
      if (o.cache) o.cache->commit();
    }
    saveScene(savedScenePath(options), source, sceneHost->host(), [&] { return sceneHost->savedDescription(); });
  } catch (const std::exception& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitFailure;
  }

  for (const simhost::LogEntry& entry : sceneHost->host().logEntries()) {
    if (entry.kind == "module" || entry.kind == "error") err << "flexhost: module: " << entry.text << '\n';
  }

  const auto first = [&](const std::string& stem, const char* extension) {
    return frameOutputPath(options.outDir, stem, frames.first, frames.first, frames.last, extension).string();
  };
  out << "Played frames " << frames.first << " to " << frames.last << " of " << options.scene.string() << '\n';
  if (options.writeObj) {
    for (const ObjectOutput& o : objects) {
      out << "  meshes:   " << first(o.stem, "obj") << " ... (" << frameCount << " files)\n";
    }
  }
  if (options.writePng) out << "  pictures: " << first("frame", "png") << " ... (" << frameCount << " files)\n";
  for (const ObjectOutput& o : objects) {
    if (o.cache) out << "  MDD:      " << o.cache->path().string() << " (" << frameCount << " frames, object coordinates)\n";
  }
  out << "  scene:    " << savedScenePath(options).string() << '\n';
  return kExitOk;
}

}  // namespace flexhost
