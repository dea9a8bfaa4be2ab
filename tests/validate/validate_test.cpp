// The validator against the real module, against a module whose save loses a
// line, and against a file that is not a module.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "validator/check.h"
#include "validator/validate.h"

namespace {

// The validator's exit status and its full report text from one run.
struct Outcome {
  int status;
  std::string out;
};

// Runs the validator at strictness 1 with the given seed; a non-empty `only` is passed on
// unchanged as the selection of checks.
Outcome validate(const std::string& module, std::uint64_t seed, std::vector<std::string> only = {}) {
  flexhost::ValidateOptions options;
  options.module = module;
  options.seed = seed;
  options.strictness = 1;
  options.only = std::move(only);
  std::ostringstream out;
  const int status = flexhost::runValidate(options, out);
  return {status, out.str()};
}

// The summary's count of failed checks.
int failedCount(const std::string& out) {
  // rfind takes the last summary in the report, and the 9 characters of " passed, " are skipped so
  // stoi reads the failed count: "3 passed, 0 failed" gives 0. A report without a summary gives
  // -1.
  const std::size_t at = out.rfind(" passed, ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 9));
}

// The families of checks (what a check's name says before its first dot), in
// the order they run: one test each, so that no test runs them all at once.
std::vector<std::string> checkFamilies() {
  std::vector<std::string> families;
  for (const flexhost::validate::Check& check : flexhost::validate::allChecks()) {
    // A name without a dot counts as a family of its own, because find returns npos and substr
    // then keeps the whole name.
    const std::string family = check.name.substr(0, check.name.find('.'));
    // The linear search drops repeats and keeps the families in the order their first check
    // appears.
    if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
  }
  return families;
}

class EveryCheckFamily : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCheckFamily, TheModulePassesEveryCheck) {
  const Outcome run = validate(FLEXMORPH_MODULE_PATH, 7, {GetParam() + "."});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(failedCount(run.out), 0) << run.out;
  EXPECT_NE(run.out.find("  PASS  " + GetParam() + "."), std::string::npos) << run.out;
}

// The generator names each instance after its family, so one failing family shows up under its own
// name.
INSTANTIATE_TEST_SUITE_P(Validate, EveryCheckFamily, ::testing::ValuesIn(checkFamilies()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The checks that draw on the seed.
TEST(Validate, SameSeedSameReport) {
  const std::vector<std::string> seeded = {"scene.random-operations", "panels.event-storm", "services.withheld"};
  const Outcome first = validate(FLEXMORPH_MODULE_PATH, 11, seeded);
  const Outcome second = validate(FLEXMORPH_MODULE_PATH, 11, seeded);
  // Only the seed varies the seeded checks, so two runs with seed 11 must give byte-identical
  // reports.
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("3 passed, 0 failed"), std::string::npos) << first.out;
}

TEST(Validate, ASaveThatLosesALineFailsTheStateCheckByName) {
  // The broken module is checked only for the loading and state checks, so the failures can come
  // only from those.
  const Outcome run = validate(FLEXMORPH_BROKEN_MODULE_PATH, 7, {"loading", "state"});
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_GT(failedCount(run.out), 0) << run.out;
  EXPECT_NE(run.out.find("  FAIL  state.round-trip.bendrail\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  FAIL  state.round-trip.flexwarp\n"), std::string::npos) << run.out;
  // Loading is not what is broken.
  EXPECT_NE(run.out.find("  PASS  loading.activation-versions\n"), std::string::npos) << run.out;
}

TEST(Validate, AFileThatIsNoModuleFailsWithTheReason) {
  // The build's own CMakeLists.txt is a file that exists but is not a module; the report must name
  // it.
  const Outcome run = validate(std::string(FLEXMORPH_SOURCE_DIR) + "/CMakeLists.txt", 1);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("  FAIL  loading.descriptor\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CMakeLists.txt"), std::string::npos) << run.out;
}

}  // namespace

namespace {

TEST(ValidateCommandLine, OptionsReachTheValidator) {
  const flexhost::ParseOutcome parsed = flexhost::parseCommandLine(
      {"validate", "--module", "m.p", "--seed", "9", "--strictness", "3", "--repeat", "2"});
  ASSERT_TRUE(parsed.commandLine.has_value()) << parsed.err;
  EXPECT_EQ(parsed.commandLine->command, flexhost::Command::Validate);
  const flexhost::ValidateOptions& options = parsed.commandLine->validate;
  EXPECT_EQ(options.module, std::filesystem::path("m.p"));
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.strictness, 3);
  EXPECT_EQ(options.repeat, 2);
}

TEST(ValidateCommandLine, StrictnessOutsideOneToTenIsAUsageError) {
  // "0" and "11" lie just outside 1 to 10, and "high" is not a number. Each must give no command
  // line and exit status 2.
  for (const char* strictness : {"0", "11", "high"}) {
    const flexhost::ParseOutcome parsed = flexhost::parseCommandLine({"validate", "--strictness", strictness});
    EXPECT_FALSE(parsed.commandLine.has_value()) << strictness;
    EXPECT_EQ(parsed.exitStatus, 2) << strictness;
  }
}

}  // namespace
