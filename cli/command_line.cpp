/*
 * Builds the flexhost command line on CLI11, with one subcommand per job. Each add*Command
 * function registers its options and callbacks against one CommandLine captured by reference, so
 * that struct must outlive app.parse. parseCommandLine adds the global --host option and the
 * failure message, then registers the subcommands. It turns away an unknown first word before
 * CLI11 sees it, then parses and returns either the filled CommandLine or an exit status with the
 * text to print. parseFrameRange and parseEvaluationOrder serve both as checks and as option
 * callbacks, so a bad value fails in the check before the callback could throw.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <CLI/CLI.hpp>

namespace flexhost {
namespace {

// Status for every usage error; parseCommandLine folds each nonzero CLI11 status into it, so
// parsing yields only 0 or 2.
constexpr int kUsageError = 2;

// The option only assigns when given, so `module` stays empty when --module is absent; the lambda
// holds a reference, so the optional must live through app.parse.
void addModuleOption(CLI::App& command, std::optional<std::filesystem::path>& module) {
  command.add_option_function<std::string>(
      "--module", [&module](const std::string& path) { module = path; },
      "Module file to load (default: Flexmorph.p next to flexhost)");
}

void addRunCommand(CLI::App& app, CommandLine& result) {
  CLI::App* run = app.add_subcommand("run", "Play a scene and write meshes and pictures for every frame");
  RunOptions& options = result.run;
  run->add_option("SCENE", options.scene, "Scene file (JSON, or LightWave .lws)")->required();
  // The check runs parseFrameRange only to turn its std::invalid_argument into CLI11's error text
  // (an empty string means valid); the callback then parses again to store it, e.g. "0-48" gives
  // first 0, last 48.
  run->add_option_function<std::string>(
         "--frames", [&options](const std::string& text) { options.frames = parseFrameRange(text); },
         "Frames to play, A-B (default: the scene's range)")
      ->check(
          [](const std::string& text) {
            try {
              parseFrameRange(text);
              return std::string();
            } catch (const std::invalid_argument& e) {
              return std::string(e.what());
            }
          },
          "A-B");
  run->add_option("--out", options.outDir, "Folder for the output (default: out)");
  addModuleOption(*run, options.module);
  run->add_flag_callback("--no-obj", [&options] { options.writeObj = false; }, "Do not write OBJ meshes");
  run->add_flag_callback("--no-png", [&options] { options.writePng = false; }, "Do not write pictures");
  run->add_option_function<std::string>(
      "--mdd", [&options](const std::string& path) { options.mddDir = path; },
      "Also write an MDD point cache per deformed object into this folder");
  // Same check-then-store pattern as --frames: "shuffled:7" stores Kind::Shuffled with seed 7,
  // "in" leaves the struct's defaults.
  run->add_option_function<std::string>(
         "--eval-order", [&options](const std::string& text) { options.evaluationOrder = parseEvaluationOrder(text); },
         "Order in which the host evaluates each mesh's points: in (default), reversed, shuffled[:SEED]")
      ->check(
          [](const std::string& text) {
            try {
              parseEvaluationOrder(text);
              return std::string();
            } catch (const std::invalid_argument& e) {
              return std::string(e.what());
            }
          },
          "in|reversed|shuffled[:SEED]");
  run->add_flag_callback(
      "--render", [&options] { options.render = true; },
      "Bake as a render node would: render mode, no command, panel or interface services (the scene is set up, saved "
      "and rendered from its saved settings)");
  run->add_flag_callback("--no-preview", [&options] { options.writePreview = false; },
                         "Do not write preview.gif, the animated preview of the run");
  // Runs only when this subcommand was given, so `command` tells which options struct was filled;
  // the other structs keep their defaults.
  run->callback([&result] { result.command = Command::Run; });
}

void addPanelCommand(CLI::App& app, CommandLine& result) {
  CLI::App* panel = app.add_subcommand("panel", "Open a server's panel, play a script of user actions on it, save the scene");
  PanelOptions& options = result.panel;
  panel->add_option("SCENE", options.scene, "Scene file (JSON, or LightWave .lws)")->required();
  panel->add_option("ITEM", options.item, "Item whose server's panel opens")->required();
  panel->add_option_function<std::string>(
      "--script", [&options](const std::string& path) { options.script = path; },
      "User actions (JSON, see docs/panel-script.md); without it the panel only opens");
  panel->add_option("--out", options.outDir, "Folder for the pictures and the saved scene (default: out)");
  panel->add_option("--server", options.server, "Bendrail or Flexwarp, when the item carries both")
      ->check(CLI::IsMember({"Bendrail", "Flexwarp"}));
  addModuleOption(*panel, options.module);
  panel->callback([&result] { result.command = Command::Panel; });
}

void addInfoCommand(CLI::App& app, CommandLine& result) {
  CLI::App* info = app.add_subcommand(
      "info", "Show the servers, classes and versions the module declares, or what an MDD point cache holds");
  // CACHE is optional; when absent, info.cache stays empty.
  info->add_option_function<std::string>(
          "CACHE", [&result](const std::string& path) { result.info.cache = path; },
          "MDD point cache: its frames, points, times and bounds (instead of the module)")
      ->check([](const std::string& path) {
        std::string extension = std::filesystem::path(path).extension().string();
        // Lower-cases the extension so "a.MDD" passes as well as "a.mdd"; the unsigned char cast
        // keeps std::tolower defined for bytes above 127. A path with no extension fails the
        // check.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return extension == ".mdd" ? std::string() : "\"" + path + "\" is not an .mdd point cache";
      });
  addModuleOption(*info, result.info.module);
  info->callback([&result] { result.command = Command::Info; });
}

void addValidateCommand(CLI::App& app, CommandLine& result) {
  CLI::App* validate = app.add_subcommand("validate", "Load the module into the simulated host and try to break it");
  ValidateOptions& options = result.validate;
  addModuleOption(*validate, options.module);
  validate->add_option("--seed", options.seed, "Seed of the random checks (default 1)");
  // CLI::Range bounds are inclusive: 1 and 10 pass, 0 and 11 fail.
  validate->add_option("--strictness", options.strictness, "1 (quick) to 10 (long checks), default 5")
      ->check(CLI::Range(1, 10));
  validate->add_option("--repeat", options.repeat, "Whole runs, each with the next seed (default 1)")
      ->check(CLI::Range(1, 1000));
  validate->add_option("--check", options.only, "Run only the checks whose names begin with this (repeatable)");
  validate->callback([&result] { result.command = Command::Validate; });
}

void addViewCommand(CLI::App& app, CommandLine& result) {
  CLI::App* view = app.add_subcommand("view", "Show a scene in a window with its timeline and the module's panels");
  ViewOptions& options = result.view;
  view->add_option("SCENE", options.scene, "Scene file (JSON, or LightWave .lws); Ctrl+S saves it")->required();
  addModuleOption(*view, options.module);
  // add_flag sets the bool to true when --trace is present and leaves it false otherwise.
  view->add_flag("--trace", options.trace, "Print what the window shows, for scripts that drive it");
  view->callback([&result] { result.command = Command::View; });
}

void addConvertCommand(CLI::App& app, CommandLine& result) {
  CLI::App* convert = app.add_subcommand("convert", "Write a JSON scene as a LightWave scene with LWO2 objects, or back");
  ConvertOptions& options = result.convert;
  convert->add_option("IN", options.in, "Scene to read (.json or .lws)")->required();
  convert->add_option("OUT", options.out, "Scene to write (.lws or .json); objects go to Objects/ beside an .lws")
      ->required();
  addModuleOption(*convert, options.module);
  convert->callback([&result] { result.command = Command::Convert; });
}

}  // namespace

// The regex lets a seed follow any kind, and the second test rejects it unless the kind is
// shuffled, so "reversed:3" throws. "shuffled" alone keeps the default seed 1. At most 18 digits
// means the seed stays below 10^18, so std::stoull cannot overflow.
EvaluationOrderOption parseEvaluationOrder(const std::string& text) {
  // Static, so the pattern is compiled once; regex_match must cover the whole text, so "in " or
  // "inx" fails.
  static const std::regex pattern(R"((in|reversed|shuffled)(?::(\d{1,18}))?)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern) || (match[1] != "shuffled" && match[2].matched)) {
    throw std::invalid_argument("expected in, reversed or shuffled[:SEED], not \"" + text + "\"");
  }
  EvaluationOrderOption order;
  if (match[1] == "reversed") {
    order.kind = EvaluationOrderOption::Kind::Reversed;
  } else if (match[1] == "shuffled") {
    order.kind = EvaluationOrderOption::Kind::Shuffled;
    if (match[2].matched) order.seed = std::stoull(match[2].str());
  }
  return order;
}

FrameRange parseFrameRange(const std::string& text) {
  // Surrounding spaces are allowed, and at most 7 digits keeps std::stoi in range. "-5-10" gives
  // -5 to 10, "7" gives 7 to 7, and "5--3" matches but then fails the order test below.
  static const std::regex pattern(R"(\s*(-?\d{1,7})\s*(?:-\s*(-?\d{1,7})\s*)?)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) {
    throw std::invalid_argument("expected a frame range A-B such as 0-48, not \"" + text + "\"");
  }
  FrameRange range;
  range.first = std::stoi(match[1].str());
  range.last = match[2].matched ? std::stoi(match[2].str()) : range.first;
  if (range.last < range.first) {
    throw std::invalid_argument("frame range " + text + " ends before it starts");
  }
  return range;
}

ParseOutcome parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  CLI::App app("Runs scenes through the Flexmorph module without LightWave", "flexhost");
  app.require_subcommand(1);
  // On Windows CLI11 would take "/tmp/scene.json" for a switch "/tmp"; an
  // absolute path beginning with '/' is a path on every platform here.
  app.allow_windows_style_options(false);
  // Given before or after the command.
  app.fallthrough();
  // Comma-separated labels of every host generation, used both in the --host help text and in its
  // error message.
  std::string generations;
  for (const simhost::HostGeneration& generation : simhost::allHostGenerations()) {
    generations += (generations.empty() ? "" : ", ") + generation.label();
  }
  // --host sits on the top-level app and keeps result.host's default when absent.
  app.add_option_function<std::string>(
         "--host",
         [&result, generations](const std::string& text) {
           const std::optional<simhost::HostGeneration> generation = simhost::parseHostGeneration(text);
           if (!generation) {
             // Raised as a ValidationError so CLI11 reports it like any other bad value, through
             // failure_message and with a nonzero status.
             throw CLI::ValidationError("--host", "\"" + text + "\" is no host generation; one of " + generations);
           }
           result.host = *generation;
         },
         "Host generation the simulated host plays (default 7.5): " + generations)
      ->type_name("G");
  // Prefixes every parse error with the program name and a pointer to --help; the text goes to the
  // err stream given to app.exit.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string("flexhost: ") + e.what() + " (see flexhost --help)\n";
  });
  // One add*Command per subcommand, each filling its own options struct of
  // CommandLine and setting `command`; main() hands each to its own function.
  addRunCommand(app, result);
  addPanelCommand(app, result);
  addInfoCommand(app, result);
  addValidateCommand(app, result);
  addViewCommand(app, result);
  addConvertCommand(app, result);

  ParseOutcome outcome;
  // Without this, a misspelt command reads as a missing one.
  if (!arguments.empty() && !arguments[0].empty() && arguments[0][0] != '-') {
    std::string names;
    bool known = false;
    // The always-true filter makes get_subcommands return every registered subcommand, not only
    // those parsed. "rn" is then reported with the full list of command names. A first argument
    // starting with '-' skips this test and is left to CLI11.
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
      known = known || command->get_name() == arguments[0];
      names += (names.empty() ? "" : ", ") + command->get_name();
    }
    if (!known) {
      outcome.exitStatus = kUsageError;
      outcome.err = "flexhost: unknown command \"" + arguments[0] + "\"; the commands are " + names +
                    " (see flexhost --help)\n";
      return outcome;
    }
  }

  // CLI11 parses a reversed argument list.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    // app.exit writes help to `out` with status 0, or the failure message to `err` with a nonzero
    // status; commandLine stays empty either way.
    const int status = app.exit(e, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    outcome.exitStatus = status == 0 ? 0 : kUsageError;
    return outcome;
  }
  // `result` is local and the callbacks referred to it, so it is copied out here, after parsing
  // has finished.
  outcome.commandLine = result;
  return outcome;
}

}  // namespace flexhost
