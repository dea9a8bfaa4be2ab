/*
 * Opens a server's panel on one scene item, plays an optional event script on it and saves the
 * scene as the panel left it. runPanel first reads the scene, script and meshes, refuses an output
 * that would overwrite the scene, builds the SceneHost and picks the instance with chooseInstance.
 * Any of these failures returns kExitBadInput before anything is written. It then shows the first
 * frame, runs a PanelSession (open, play, close) and saves, a folder or save failure giving
 * kExitFailure. Session problems and module errors are printed last, and any session problem alone
 * makes the status a failure.
 */
#include "cli/panel_command.h"

#include <memory>
#include <new>
#include <vector>

#include "cli/command_line.h"
#include "player/host_scene.h"
#include "player/lightwave_scene.h"
#include "player/module_texts.h"
#include "player/panel_script.h"
#include "player/panel_session.h"
#include "cli/run_command.h"
#include "player/scene_host.h"
#include "scene/json_node.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "scene/server_names.h"

namespace flexhost {
namespace {

// Uses the same helper that the run command uses, so both commands name their saved scene alike.
std::filesystem::path savedScenePath(const PanelOptions& options) {
  return flexhost::savedScenePath(options.outDir, options.scene);
}

// A missing b gives false at once. The error_code overloads report errors instead of throwing, so
// any filesystem error also reads as "not the same file".
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

// The handler instance on the item whose panel opens: the only one, or the one named.
LWInstance chooseInstance(SceneHost& sceneHost, const SceneDescription& scene, const PanelOptions& options) {
  const std::string where = options.scene.string() + ": ";
  // An unknown item is reported before instances are looked up.
  if (scene.findItem(options.item) == nullptr) throw SceneError(where + "no item " + inQuotes(options.item));
  std::vector<simhost::AppliedServer*> found;
  for (simhost::AppliedServer* applied : sceneHost.host().instancesOn(sceneHost.itemId(options.item))) {
    const std::string& name = applied->server->name;
    // An instance whose server name is the Bendrail name counts as "Bendrail"; every other one
    // counts as "Flexwarp" when matched against --server.
    const bool bendrail = name == std::string(kBendrailNames.serverName);
    // With no --server, every instance on the item is a candidate.
    if (options.server.empty() || options.server == (bendrail ? "Bendrail" : "Flexwarp")) found.push_back(applied);
  }
  if (found.empty()) {
    throw SceneError(where + "item " + inQuotes(options.item) + " carries no " +
                     (options.server.empty() ? std::string("Bendrail or Flexwarp") : options.server));
  }
  // More than one match can only mean no --server was given and the item carries several
  // instances, so the message asks for --server.
  if (found.size() > 1) {
    throw SceneError(where + "item " + inQuotes(options.item) +
                     " carries both Bendrail and Flexwarp; choose one with --server");
  }
  return found.front()->instance;
}

}  // namespace

int runPanel(const PanelOptions& options, std::ostream& out, std::ostream& err) {
  SceneSource source;
  // scene points into source and so sees the description once source is assigned below.
  const SceneDescription* scene = &source.description;
  std::optional<PanelScript> script;
  std::unique_ptr<SceneHost> sceneHost;
  LWInstance instance = nullptr;
  try {
    source = readSceneSource(options.scene);
    if (options.script) script = readPanelScript(*options.script);
    const std::vector<ObjectMesh> meshes = loadSceneMeshes(*scene);
    // This is checked before the host is built, so a clash is reported as bad input and nothing is
    // written.
    if (sameFile(options.scene, savedScenePath(options))) {
      throw SceneError(options.scene.string() + ": saving would overwrite the scene file itself; choose another --out");
    }
    sceneHost = std::make_unique<SceneHost>(*scene, meshes, modulePath(options.module),
                                            FrameSpan{scene->firstFrame, scene->lastFrame});
    instance = chooseInstance(*sceneHost, *scene, options);
  } catch (const SceneError& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::bad_alloc&) {
    err << "flexhost: " << options.scene.string() << ": out of memory while reading the scene and its objects\n";
    return kExitBadInput;
  }

  try {
    // The folder is created only after all input checks have passed; its failure is a run failure,
    // not bad input.
    std::filesystem::create_directories(options.outDir);
  } catch (const std::filesystem::filesystem_error& e) {
    err << "flexhost: " << options.outDir.string() << ": cannot create the folder: " << e.code().message() << '\n';
    return kExitFailure;
  }

  simhost::Host& host = sceneHost->host();
  host.limitRecords(0);  // a session is short, and its problems are read from the log by position
  // The host shows the scene at its first frame when the user opens the panel.
  sceneHost->playFrame(scene->firstFrame);
  PanelSession session(host, instance, options.outDir);
  // The script plays only on a panel that opened, and close is called only after a successful
  // open.
  bool opened = session.open();
  if (opened && script) session.play(*script);
  if (opened) session.close();

  try {
    // The description saved comes from the host as the session left it, so what the panel changed
    // reaches the saved scene.
    saveScene(savedScenePath(options), source, host, [&] { return describeHostScene(host, *scene); });
  } catch (const std::exception& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitFailure;
  }

  // Session problems are prefixed with the script's path when there is a script, so each one
  // points at the script that caused it.
  for (const std::string& problem : session.problems()) {
    err << "flexhost: " << (options.script ? options.script->string() + ": " : std::string()) << problem << '\n';
  }
  for (const simhost::LogEntry& entry : host.logEntries()) {
    // Only log entries of kind "error" are shown here, with an English rendering added by
    // withEnglish.
    if (entry.kind == "error") err << "flexhost: module: " << withEnglish(entry.text) << '\n';
  }
  out << "Panel \"" << session.title() << "\" of " << options.item << " in " << options.scene.string();
  if (script) out << ", " << script->steps.size() << " steps of " << options.script->string();
  out << '\n';
  // Only the first picture is named, followed by the count, since the session writes one or more
  // pictures per step.
  if (!session.pictures().empty()) {
    out << "  pictures: " << session.pictures().front().string() << " ... (" << session.pictures().size()
        << " files)\n";
  }
  out << "  scene:    " << savedScenePath(options).string() << '\n';
  // The scene is saved either way; only session problems turn the status into a failure.
  return session.problems().empty() ? kExitOk : kExitFailure;
}

}  // namespace flexhost
