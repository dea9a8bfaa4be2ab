/*
 * Plays a scene's frames through the module and writes, as asked, per-object OBJ meshes, PNG
 * pictures, a GIF preview and MDD point caches, then saves the scene. runScene checks all input
 * first (scene, frame range, meshes, output clash, host), rebuilding the host from the saved
 * description for --render; failures there return kExitBadInput before any output. It then builds
 * one ObjectOutput per mesh, creates folders and plays each frame in order. The first frame also
 * binds the points and re-frames the views. Point caches are committed only after every frame; any
 * exception in the loop returns kExitFailure and skips later commits.
 */
#include "cli/run_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/lightwave_scene.h"
#include "player/module_texts.h"
#include "player/output_names.h"
#include "cli/point_cache_output.h"
#include "player/progress_bar.h"
#include "player/scene_drawing.h"
#include "player/scene_host.h"
#include "lwsdk/lw_custom_obj.h"
#include "render/drawn_lines.h"
#include "render/gif_file.h"
#include "render/line_raster.h"
#include "render/png_file.h"
#include "render/scene_views.h"
#include "render/wireframe.h"
#include "scene/obj_writer.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"

namespace flexhost {
namespace {

// The frames' pictures; the preview is drawn smaller, its text as sharp.
constexpr int kPictureWidth = 1024;
// Both picture sizes share the 4:3 aspect ratio: 1024/768 = 640/480.
constexpr int kPictureHeight = 768;
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;
// Meshes at least this large show a bar while their points are bound.
constexpr std::size_t kBindingBarPoints = 100000;

// One object whose mesh is written every frame; the faces and edges are the
// same at every frame, only the points change.
struct ObjectOutput {
  // The scene item's name, used to find its id, colour and deformer.
  std::string name;
  // A file stem unique among all the objects; it names the OBJ and MDD files.
  std::string stem;
  LWItemID id = nullptr;
  Mesh mesh;  // points overwritten at each frame
  // Computed only when pictures or a preview are drawn; otherwise it stays empty.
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

// Maps the command-line order onto the host's point order. The seed is passed along for every
// kind, including InOrder.
simhost::Host::EvaluationOrder hostOrder(const EvaluationOrderOption& option) {
  using Order = simhost::Host::PointOrder;
  switch (option.kind) {
    case EvaluationOrderOption::Kind::Reversed: return {Order::Reversed, option.seed};
    case EvaluationOrderOption::Kind::Shuffled: return {Order::Shuffled, option.seed};
    case EvaluationOrderOption::Kind::InOrder: break;
  }
  return {Order::InOrder, option.seed};
}

}  // namespace

int runScene(const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Everything that can be wrong with the input is found before any output is written.
  SceneSource source;
  SceneDescription rendered;  // with --render: the scene as set up and saved
  const SceneDescription* scene = &source.description;
  std::vector<ObjectMesh> meshes;
  std::unique_ptr<SceneHost> sceneHost;
  FrameRange frames;
  try {
    std::optional<FrameSpan> asked;
    // The asked-for span goes to the reader with the scene, so a bad range is found while reading.
    if (options.frames) asked = FrameSpan{options.frames->first, options.frames->last};
    source = readSceneSource(options.scene, asked);
    // Without --frames, the scene's own first and last frames are played.
    frames = options.frames.value_or(FrameRange{scene->firstFrame, scene->lastFrame});
    meshes = loadSceneMeshes(*scene);
    if (sameFile(options.scene, savedScenePath(options))) {
      throw SceneError(options.scene.string() + ": the run would overwrite its own scene file; choose another --out");
    }
    sceneHost = std::make_unique<SceneHost>(*scene, meshes, modulePath(options.module),
                                            FrameSpan{frames.first, frames.last});
    if (options.render) {
      // A render node gets the scene as the workstation saved it: set up
      // (through the panels) here, saved, and loaded from its settings there.
      rendered = sceneHost->savedDescription();
      scene = &rendered;
      sceneHost.reset();  // one host at a time: the module is unloaded from the first before the second loads it
      // The second host reads only the saved description. The meshes loaded for the first host are
      // reused.
      sceneHost = std::make_unique<SceneHost>(*scene, meshes, modulePath(options.module),
                                              FrameSpan{frames.first, frames.last}, true);
    }
  } catch (const SceneError& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::bad_alloc&) {
    err << "flexhost: " << options.scene.string() << ": out of memory while reading the scene and its objects\n";
    return kExitBadInput;
  }
  // Set only on the final host, since with --render the first one is gone.
  sceneHost->host().setEvaluationOrder(hostOrder(options.evaluationOrder));
  for (const std::string& warning : source.warnings) err << "flexhost: warning: " << options.scene.string() << ": " << warning << '\n';

  std::vector<ObjectOutput> objects;
  {
    std::vector<std::string> names;
    for (const ObjectMesh& m : meshes) names.push_back(m.item);
    // "frame" is reserved because PNG pictures use that stem. An object named "frame" therefore
    // gets a different stem and cannot clash with them.
    const std::vector<std::string> stems = uniqueFileStems(names, {"frame"});
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      ObjectOutput o;
      o.name = meshes[i].item;
      o.stem = stems[i];
      o.id = sceneHost->itemId(o.name);
      o.mesh = meshes[i].mesh;
      // Edges are built once and reused every frame, since only the points change.
      if (options.writePng || options.writePreview) o.edges = meshEdges(o.mesh);
      if (o.mesh.points.empty()) {
        err << "flexhost: warning: " << options.scene.string() << ": object " << o.name << " has no points"
            << (options.mddDir ? "; no point cache is written for it" : "") << '\n';
      }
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

  // The range is inclusive: frames 1 to 48 give 48.
  const auto frameCount = static_cast<std::uint64_t>(frames.last - frames.first + 1);
  const bool drawing = options.writePng || options.writePreview;
  const std::filesystem::path previewPath = options.outDir / "preview.gif";
  try {
    if (options.mddDir) {
      for (ObjectOutput& o : objects) {
        // Only items carrying a Flexwarp server get a point cache. An object deformed only by
        // another server gets none.
        const bool deformed = std::any_of(scene->servers.begin(), scene->servers.end(), [&](const ServerDescription& s) {
          return s.kind == ServerKind::Flexwarp && s.item == o.name;
        });
        if (!deformed || o.mesh.points.empty()) continue;  // an empty object was warned about above
        // The cache is named after the object's unique stem in the MDD folder, with one sample per
        // frame of the range.
        o.cache = std::make_unique<PointCacheOutput>(*options.mddDir / (o.stem + ".mdd"), o.id, o.mesh.points.size(),
                                                     static_cast<int>(frameCount), scene->framesPerSecond);
      }
    }
    ProgressBar progress("frames", frameCount);
    std::unique_ptr<GifWriter> preview;
    if (options.writePreview) {
      // The GIF plays at the host's frame rate.
      preview = std::make_unique<GifWriter>(previewPath, kPreviewWidth, kPreviewHeight,
                                            sceneHost->host().framesPerSecond());
    }
    const FrameSpan span{frames.first, frames.last};
    ViewFrame view;
    // The first framing spans the scene over the whole range; the first frame refines it once the
    // splines have drawn.
    view.bounds = sceneHost->sceneBounds(frames.first, frames.last);
    double worldPerPixel = flatWorldPerPixel(view.bounds, kPictureWidth, kPictureHeight);
    sceneHost->setViewScale(worldPerPixel);
    SceneDrawing picture;
    // Rebuilds the picture for the current frame. Each object's world points overwrite its mesh
    // points (which the OBJ writer then uses), and the host's drawn lines and item marks are added
    // at the current scale.
    const auto drawScene = [&](int frame) {
      picture.lines.clear();
      picture.marks.clear();
      for (ObjectOutput& o : objects) {
        sceneHost->worldPoints(o.id, o.mesh.points);
        appendWireframe(picture.lines, o.edges, o.mesh.points, meshColor(o.name, {}));
      }
      appendDrawnLines(picture.lines, sceneHost->host(), worldPerPixel);
      appendItemMarks(picture.marks, *sceneHost, {});
      picture.caption = frameCaption(frame, sceneHost->host().time());
    };
    for (int frame = frames.first; frame <= frames.last; ++frame) {
      if (frame == frames.first) {
        // The first frame binds every point of every deformed mesh.
        std::unique_ptr<ProgressBar> binding;
        // A bar appears only for meshes of at least kBindingBarPoints points. A report with done 0
        // starts a new bar, so each binding pass gets its own.
        sceneHost->host().setPointProgress([&binding](std::size_t done, std::size_t total) {
          if (total < kBindingBarPoints) return;
          if (!binding || done == 0) binding = std::make_unique<ProgressBar>("binding", total);
          binding->update(done);
        });
        sceneHost->playFrame(frame);
        // The callback captures binding by reference, and binding ends with this block, so the
        // callback is removed before the host can call it again.
        sceneHost->host().setPointProgress(nullptr);
        if (drawing) {
          // The spline curves swing out between their anchors: the views
          // frame what the first frame drew too, and the splines draw again
          // at the scale of that frame, as the host redraws a changed view
          // (no second pass of the frame).
          drawScene(frame);
          view.bounds = viewBounds(*sceneHost, span, picture.lines);
          worldPerPixel = flatWorldPerPixel(view.bounds, kPictureWidth, kPictureHeight);
          sceneHost->setViewScale(worldPerPixel);
          sceneHost->host().redrawViews();
        }
      } else {
        sceneHost->playFrame(frame);
      }
      // Drawn after the first frame's re-framing, so even the first picture uses the final view
      // and scale.
      if (drawing) drawScene(frame);
      for (ObjectOutput& o : objects) {
        // The cache reads the host's points itself and does not depend on o.mesh, so its order
        // relative to the world-point update does not matter.
        if (o.cache) o.cache->addFrame(sceneHost->host());
        // When nothing is drawn, drawScene has not filled the world points, so they are fetched
        // here for the OBJ file.
        if (!drawing) sceneHost->worldPoints(o.id, o.mesh.points);
        if (options.writeObj) {
          writeObjFile(frameOutputPath(options.outDir, o.stem, frame, frames.first, frames.last, "obj"), o.mesh,
                       o.name);
        }
      }
      if (options.writePng) {
        writePngFile(frameOutputPath(options.outDir, "frame", frame, frames.first, frames.last, "png"),
                     renderSceneViews(picture, view, kPictureWidth, kPictureHeight));
      }
      if (preview) preview->addFrame(renderSceneViews(picture, view, kPreviewWidth, kPreviewHeight));
      // Counts frames done from the start of the range: frame 5 of a range starting at 1 reports
      // 5.
      progress.update(static_cast<std::uint64_t>(frame - frames.first + 1));
    }
    progress.finish();
    for (ObjectOutput& o : objects) {
      // Commit happens only after every frame was added. An exception earlier skips it, so no
      // partial cache appears.
      if (o.cache) o.cache->commit();
    }
    if (preview) preview->finish();
    // The scene is saved last and only when every frame's output succeeded.
    saveScene(savedScenePath(options), source, sceneHost->host(), [&] { return sceneHost->savedDescription(); });
  } catch (const std::exception& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitFailure;
  }

  for (const simhost::LogEntry& entry : sceneHost->host().logEntries()) {
    // Both module messages and errors are shown, after the outputs have been written.
    if (entry.kind == "module" || entry.kind == "error") err << "flexhost: module: " << withEnglish(entry.text) << '\n';
  }

  // Gives the path of the first frame's file for a stem, used to name each series in the summary.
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
  if (options.writePreview) out << "  preview:  " << previewPath.string() << " (" << frameCount << " frames)\n";
  out << "  scene:    " << savedScenePath(options).string() << '\n';
  // Module log entries are printed but do not change the status; a run that reaches here reports
  // success.
  return kExitOk;
}

}  // namespace flexhost
