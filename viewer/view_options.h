#pragma once
// `flexhost view SCENE [--module PATH] [--trace]`: the scene in a live window.

#include <filesystem>
#include <optional>
#include <ostream>

namespace flexhost {

struct ViewOptions {
  std::filesystem::path scene;
  std::optional<std::filesystem::path> module;  // absent: next to the executable
  // What the window shows (item rows, panels and their controls, frame, frames
  // per second) as lines on standard output, for scripts that drive the window.
  bool trace = false;
};

// Exit status 0, 1 when no window could be opened or saving failed at the end,
// 2 when the scene or the module could not be loaded (the window said why).
int runView(const ViewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flexhost
