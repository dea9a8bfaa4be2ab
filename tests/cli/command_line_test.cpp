/*
 * Tests the command-line parser, the frame-range parser and module-path resolution. A ParseOutcome
 * holds either a parsed CommandLine or an exit status with the text meant for standard output and
 * standard error. The tests check each command's options and defaults, the exact one-line usage
 * errors, and help output.
 */
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace flexhost {
namespace {

TEST(CommandLine, RunWithEveryOption) {
  const ParseOutcome outcome = parseCommandLine(
      {"run", "scene.json", "--frames", "5-20", "--out", "results", "--module", "/opt/Flexmorph.p", "--no-obj"});
  ASSERT_TRUE(outcome.commandLine.has_value()) << outcome.err;
  const CommandLine& line = *outcome.commandLine;
  EXPECT_EQ(line.command, Command::Run);
  EXPECT_EQ(line.run.scene, "scene.json");
  EXPECT_EQ(line.run.frames, (FrameRange{5, 20}));
  EXPECT_EQ(line.run.outDir, "results");
  EXPECT_EQ(line.run.module, std::filesystem::path("/opt/Flexmorph.p"));
  EXPECT_FALSE(line.run.writeObj);
  // writePng stays on because only --no-obj was given.
  EXPECT_TRUE(line.run.writePng);
}

// Without the options, frames and module stay unset, the output folder is "out", and each output
// is on unless switched off.
TEST(CommandLine, RunDefaults) {
  const ParseOutcome outcome = parseCommandLine({"run", "examples/bend.json", "--no-png"});
  ASSERT_TRUE(outcome.commandLine.has_value()) << outcome.err;
  const RunOptions& run = outcome.commandLine->run;
  EXPECT_FALSE(run.frames.has_value());
  EXPECT_EQ(run.outDir, "out");
  EXPECT_FALSE(run.module.has_value());
  EXPECT_TRUE(run.writeObj);
  EXPECT_FALSE(run.writePng);
}

TEST(CommandLine, PanelWithEveryOptionAndItsDefaults) {
  const ParseOutcome outcome = parseCommandLine({"panel", "scene.json", "Rail", "--script", "steps.json", "--out",
                                                 "pictures", "--server", "Bendrail", "--module", "m/Flexmorph.p"});
  ASSERT_TRUE(outcome.commandLine.has_value()) << outcome.err;
  const PanelOptions& panel = outcome.commandLine->panel;
  EXPECT_EQ(outcome.commandLine->command, Command::Panel);
  EXPECT_EQ(panel.scene, "scene.json");
  EXPECT_EQ(panel.item, "Rail");
  EXPECT_EQ(panel.script, std::filesystem::path("steps.json"));
  EXPECT_EQ(panel.outDir, "pictures");
  EXPECT_EQ(panel.server, "Bendrail");
  EXPECT_EQ(panel.module, std::filesystem::path("m/Flexmorph.p"));

  // With only the scene and item given, the panel defaults apply and the server name is empty.
  const ParseOutcome plain = parseCommandLine({"panel", "scene.json", "Tube"});
  ASSERT_TRUE(plain.commandLine.has_value()) << plain.err;
  EXPECT_FALSE(plain.commandLine->panel.script.has_value());
  EXPECT_EQ(plain.commandLine->panel.outDir, "out");
  EXPECT_TRUE(plain.commandLine->panel.server.empty());
}

TEST(CommandLine, Info) {
  const ParseOutcome outcome = parseCommandLine({"info", "--module", "x/Flexmorph.p"});
  ASSERT_TRUE(outcome.commandLine.has_value()) << outcome.err;
  EXPECT_EQ(outcome.commandLine->command, Command::Info);
  EXPECT_EQ(outcome.commandLine->info.module, std::filesystem::path("x/Flexmorph.p"));
  EXPECT_FALSE(outcome.commandLine->info.cache.has_value());
  // A cache is recognised by its .mdd extension in either letter case.
  for (const char* cache : {"out/Tube.mdd", "TUBE.MDD"}) {
    const ParseOutcome withCache = parseCommandLine({"info", cache});
    ASSERT_TRUE(withCache.commandLine.has_value()) << withCache.err;
    EXPECT_EQ(withCache.commandLine->info.cache, std::filesystem::path(cache));
  }
  // Anything else is a mistake, not a cache.
  EXPECT_EQ(parseCommandLine({"info", "scene.json"}).err,
            "flexhost: CACHE: \"scene.json\" is not an .mdd point cache (see flexhost --help)\n");
}

TEST(CommandLine, View) {
  const ParseOutcome outcome = parseCommandLine({"view", "scene.json", "--module", "m/Flexmorph.p", "--trace"});
  ASSERT_TRUE(outcome.commandLine.has_value()) << outcome.err;
  EXPECT_EQ(outcome.commandLine->command, Command::View);
  EXPECT_EQ(outcome.commandLine->view.scene, "scene.json");
  EXPECT_EQ(outcome.commandLine->view.module, std::filesystem::path("m/Flexmorph.p"));
  EXPECT_TRUE(outcome.commandLine->view.trace);
  const ParseOutcome plain = parseCommandLine({"view", "scene.json"});
  ASSERT_TRUE(plain.commandLine.has_value()) << plain.err;
  EXPECT_FALSE(plain.commandLine->view.trace);
  EXPECT_FALSE(plain.commandLine->view.module.has_value());
}

// Every usage error yields no command line, exit status 2, and a message that starts with
// "flexhost: " and ends at its only newline.
TEST(CommandLine, UsageErrorsExitWithStatusTwoAndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"render", "scene.json"},
      {"run"},
      {"run", "scene.json", "--frames", "10-5"},
      {"run", "scene.json", "--frames", "ten"},
      {"run", "scene.json", "--bogus"},
      {"info", "extra"},
      {"panel", "scene.json"},
      {"panel", "scene.json", "Rail", "--server", "Bendrails"},
      {"view"},
      {"view", "a.json", "b.json"},
  };
  for (const auto& arguments : cases) {
    const ParseOutcome outcome = parseCommandLine(arguments);
    const std::string shown = arguments.empty() ? "(none)" : arguments[0] + " ...";
    EXPECT_FALSE(outcome.commandLine.has_value()) << shown;
    EXPECT_EQ(outcome.exitStatus, 2) << shown;
    // An rfind starting at position 0 returning 0 means the message begins with the prefix.
    EXPECT_EQ(outcome.err.rfind("flexhost: ", 0), 0u) << outcome.err;
    // The first newline being the last character means the message is exactly one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
  EXPECT_EQ(parseCommandLine({"run", "s.json", "--frames", "10-5"}).err,
            "flexhost: --frames: frame range 10-5 ends before it starts (see flexhost --help)\n");
  EXPECT_EQ(parseCommandLine({"render", "scene.json"}).err,
            "flexhost: unknown command \"render\"; the commands are run, panel, info, validate, view, convert (see flexhost --help)\n");
}

// Help text goes to standard output with status 0 and nothing on standard error.
TEST(CommandLine, HelpGoesToStandardOutputWithStatusZero) {
  const ParseOutcome outcome = parseCommandLine({"run", "--help"});
  EXPECT_FALSE(outcome.commandLine.has_value());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_NE(outcome.out.find("--frames"), std::string::npos);
  EXPECT_NE(outcome.out.find("--no-obj"), std::string::npos);
  EXPECT_EQ(outcome.err, "");
}

TEST(FrameRanges, AcceptsRangesSingleFramesAndNegativeFrames) {
  // A single number gives a range that starts and ends at that frame, a leading minus marks a
  // negative frame, and spaces around the parts are ignored.
  EXPECT_EQ(parseFrameRange("0-48"), (FrameRange{0, 48}));
  EXPECT_EQ(parseFrameRange("12"), (FrameRange{12, 12}));
  EXPECT_EQ(parseFrameRange("-5-10"), (FrameRange{-5, 10}));
  EXPECT_EQ(parseFrameRange("-10--5"), (FrameRange{-10, -5}));
  EXPECT_EQ(parseFrameRange(" 3 - 4 "), (FrameRange{3, 4}));
  for (const char* bad : {"", "-", "1-", "a-b", "1-2-3", "1.5-2", "99999999-100000000"}) {
    EXPECT_THROW(parseFrameRange(bad), std::invalid_argument) << bad;
  }
}

// A given path is returned unchanged. Without one, the path is "Flexmorph.p" in the folder holding
// the test_cli executable.
TEST(ModulePath, GivenPathWinsOverTheOneBesideTheExecutable) {
  EXPECT_EQ(modulePath(std::filesystem::path("/x/y.p")), "/x/y.p");
  const std::filesystem::path beside = modulePath(std::nullopt);
  EXPECT_EQ(beside.filename(), "Flexmorph.p");
  EXPECT_TRUE(std::filesystem::exists(beside.parent_path() / "test_cli"));
}

}  // namespace
}  // namespace flexhost
