#pragma once
// The flexhost command line: one subcommand per job, each with its options.
//
//   flexhost run SCENE [--frames A-B] [--out DIR] [--module PATH] [--no-obj] [--no-png] [--no-preview] [--mdd DIR]
//   flexhost panel SCENE ITEM [--script EVENTS.json] [--out DIR] [--server NAME] [--module PATH]
//   flexhost info [--module PATH]
//   flexhost validate [--module PATH] [--seed N] [--strictness 1-10] [--repeat N]
//   flexhost view SCENE [--module PATH] [--trace]
//   flexhost convert IN OUT [--module PATH]
//
// SCENE is a JSON scene or a LightWave scene (.lws). Every command takes
// --host G: the host generation the simulated host plays (7.0, 7.5, 8.0, 9.6,
// 11, 2015, 2018, 2020 or 2025, each from 11 on also as G-newest; 7.5 when not
// given).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/panel_command.h"
#include "player/module_path.h"
#include "simhost/host_generation.h"
#include "validator/validate.h"
#include "viewer/view_options.h"

namespace flexhost {

struct FrameRange {
  int first = 0;
  int last = 0;
  bool operator==(const FrameRange&) const = default;
};

// "A-B" or a single frame "A"; frames may be negative ("-5-10"). Throws
// std::invalid_argument with a one-line reason.
FrameRange parseFrameRange(const std::string& text);

// The order in which the host evaluates a mesh's points: "in", "reversed" or
// "shuffled[:SEED]" (a new shuffle at every pass, from the seed; default 1).
struct EvaluationOrderOption {
  enum class Kind { InOrder, Reversed, Shuffled } kind = Kind::InOrder;
  std::uint64_t seed = 1;
};
// Throws std::invalid_argument naming the text.
EvaluationOrderOption parseEvaluationOrder(const std::string& text);

struct RunOptions {
  std::filesystem::path scene;
  std::optional<FrameRange> frames;  // absent: the scene's own range
  std::filesystem::path outDir = "out";
  std::optional<std::filesystem::path> module;  // absent: next to the executable
  bool writeObj = true;
  std::optional<std::filesystem::path> mddDir;  // MDD point caches of the deformed objects go here
  EvaluationOrderOption evaluationOrder;
  bool render = false;  // bake as a render node: the scene set up and saved, then rendered without interface services
#ifdef FLEXMORPH_NO_PICTURES
  bool writePng = false;      // a build without libpng and giflib writes meshes only
  bool writePreview = false;
#else
  bool writePng = true;
  bool writePreview = true;  // preview.gif, the whole run animated
#endif
};

// `flexhost convert`: a JSON scene to a LightWave scene or back.
struct ConvertOptions {
  std::filesystem::path in;
  std::filesystem::path out;
  std::optional<std::filesystem::path> module;
};

// `flexhost info`: the module's declarations, or with a point cache what it holds.
struct InfoOptions {
  std::optional<std::filesystem::path> module;
  std::optional<std::filesystem::path> cache;  // an .mdd file
};

// A new subcommand (such as `validate`) adds its value here, its options
// struct to CommandLine, its add*Command in command_line.cpp and one case in main().
enum class Command { Run, Panel, Info, Validate, View, Convert };

struct CommandLine {
  Command command = Command::Run;
  RunOptions run;
  PanelOptions panel;
  InfoOptions info;
  ValidateOptions validate;
  ViewOptions view;
  ConvertOptions convert;
  simhost::HostGeneration host;  // --host
};

// What parsing gave: a command to carry out, or an exit status with the text
// to print (help on standard output, a usage error on standard error).
struct ParseOutcome {
  std::optional<CommandLine> commandLine;
  int exitStatus = 0;  // 0 after help, 2 after a usage error
  std::string out;
  std::string err;
};

// `arguments` without the program name.
ParseOutcome parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace flexhost
