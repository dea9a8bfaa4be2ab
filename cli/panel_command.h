#pragma once
// `flexhost panel SCENE ITEM [--script EVENTS.json] [--out DIR] [--server NAME] [--module PATH]`:
// opens the panel of the server applied to ITEM, plays the script on it,
// writes a picture of the panel (and of any dialog) after each step, then
// saves the scene with what the panel changed.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace flexhost {

struct PanelOptions {
  std::filesystem::path scene;
  std::string item;
  std::optional<std::filesystem::path> script;  // absent: only the panel as it opens
  std::filesystem::path outDir = "out";
  std::string server;  // "Bendrail" or "Flexwarp"; needed only when the item carries both
  std::optional<std::filesystem::path> module;
};

// 0 when every step did what it says, 1 when a step could not be carried out
// (the pictures and the scene are still written), 2 for a bad scene, script,
// item or module, before anything is written.
int runPanel(const PanelOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flexhost
