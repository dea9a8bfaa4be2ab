/*
 * Carries out `flexhost convert`. It requires exactly one of IN and OUT to be a LightWave scene
 * and OUT not to be IN itself. In the LightWave direction, the scene is read, played through the
 * module's setup and composed into .lws text and object bytes entirely in memory, and only after
 * that succeeds are folders made and files written. Bad input returns kExitBadInput, a failed
 * write kExitFailure, success kExitOk.
 */
#include "cli/convert_command.h"

#include <memory>
#include <new>

#include "scene/atomic_file.h"
#include "player/lightwave_scene.h"
#include "cli/run_command.h"
#include "player/scene_host.h"
#include "scene/scene_meshes.h"
#include "scene/scene_writer.h"

namespace flexhost {

int runConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const bool toLightWave = isLightWaveScene(options.out);
  // The same kind on both sides, JSON to JSON or .lws to .lws, is refused.
  if (toLightWave == isLightWaveScene(options.in)) {
    err << "flexhost: convert goes from a JSON scene to a LightWave scene (.lws) or back, not "
        << options.in.string() << " to " << options.out.string() << '\n';
    return kExitBadInput;
  }
  std::error_code ec;
  // The error_code overloads keep this from throwing; when OUT does not exist, equivalent is never
  // asked, and an error there reads as false.
  if (std::filesystem::exists(options.out, ec) && std::filesystem::equivalent(options.in, options.out, ec)) {
    err << "flexhost: " << options.in.string() << ": convert would overwrite its own input\n";
    return kExitBadInput;
  }

  // Everything is read, played through the module's setup and composed before anything is written.
  SceneSource source;
  ComposedScene composed;
  try {
    source = readSceneSource(options.in);
    if (toLightWave) {
      const std::vector<ObjectMesh> meshes = loadSceneMeshes(source.description);
      // The host plays the scene over its own first to last frame; savedDescription is the scene
      // as the module leaves it after setup.
      const SceneHost sceneHost(source.description, meshes, modulePath(options.module),
                                FrameSpan{source.description.firstFrame, source.description.lastFrame});
      composed = composeLightWaveScene(sceneHost.savedDescription(), meshes, options.out);
    }
  } catch (const SceneError& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::bad_alloc&) {
    err << "flexhost: " << options.in.string() << ": out of memory while reading the scene and its objects\n";
    return kExitBadInput;
  }
  // Warnings are printed only once reading succeeded, before anything is written.
  for (const std::string& warning : source.warnings) err << "flexhost: warning: " << options.in.string() << ": " << warning << '\n';

  try {
    // Missing folders are made, whichever way the scene goes.
    if (const std::filesystem::path folder = options.out.parent_path(); !folder.empty()) {
      std::filesystem::create_directories(folder);
    }
    if (!toLightWave) {
      writeSceneFile(options.out, source.description);
    } else {
      // Objects are written before the .lws, so a scene file on disk only appears once the objects
      // it refers to are in place.
      for (const auto& [path, bytes] : composed.objects) {
        std::filesystem::create_directories(path.parent_path());
        AtomicFile file(path);
        file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        file.commit();
      }
      AtomicFile file(options.out);
      file.write(composed.text);
      file.commit();
    }
  } catch (const std::exception& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitFailure;
  }
  out << "Converted " << options.in.string() << " to " << options.out.string() << '\n';
  // composed.objects is empty in the JSON direction, so only the summary line is printed.
  for (const auto& object : composed.objects) out << "  object:   " << object.first.string() << '\n';
  return kExitOk;
}

}  // namespace flexhost
