/*
 * Tests the settings lines written for the Flexwarp and Bendrail modules. Each function turns its
 * options into the module's own text lines, taking item identifiers from a lookup passed in. It
 * refuses any line the module could not take back whole. The expected lines must match exactly,
 * including the trailing blanks of "}    ".
 */
#include <gtest/gtest.h>

#include <map>

#include "scene/module_settings.h"

namespace flexhost {
namespace {

// A1's identifier, 0xF0000001, does not fit in a signed 32-bit integer.
const std::map<std::string, std::uint32_t> kIds{
    {"Null", 268435460u}, {"A0", 268435457u}, {"A1", 0xF0000001u}, {"Rail", 268435456u}};

// map::at throws std::out_of_range for any name that is not in the table.
std::uint32_t idOf(const std::string& name) { return kIds.at(name); }

TEST(ModuleSettings, FlexwarpLinesAreTheModulesOwnBlock) {
  FlexwarpOptions options;
  options.splines = {"Null"};
  EXPECT_EQ(flexwarpSettingsLines(options, idOf),
            (std::vector<std::string>{"version : 0.100000", "activeFlg : 1", "beforeBoneFlg : 0", "{ Spline List : ",
                                      "  itemID : 268435460", "  itemID_Subname : Null", "}    ", "End All"}));
  // With no splines the whole spline block is left out, and the two flags follow the options.
  options.splines.clear();
  options.active = false;
  options.beforeBones = true;
  EXPECT_EQ(flexwarpSettingsLines(options, idOf),
            (std::vector<std::string>{"version : 0.100000", "activeFlg : 0", "beforeBoneFlg : 1", "End All"}));
}

TEST(ModuleSettings, BendrailLinesListTheAnchorsWithSignedIdentifiers) {
  BendrailOptions options;
  options.anchors = {"A0", "A1"};
  options.transformQuality = 64;
  options.weightMap = "Hold";
  options.fixLength.enabled = true;
  // 0xF0000001 is 4026531841 and is written as its signed 32-bit value, 4026531841 - 4294967296 =
  // -268435455. displayQuality keeps its default of 32, while transformQuality follows the option.
  EXPECT_EQ(bendrailSettingsLines(options, idOf),
            (std::vector<std::string>{"version : 0.100000", "spType : 0", "spList.Count : 2", "{ spList : ",
                                      "  itemID : 268435457", "  name : A0", "}    ", "{ spList : ",
                                      "  itemID : -268435455", "  name : A1", "}    ", "displayQuality : 32",
                                      "active : 1", "vmapName : Hold", "fixLengthFlg : 1", "transformQuality : 64",
                                      "restSpList.Count : 0", "End All"}));
  options.anchors.clear();
  options.weightMap.clear();
  // With no anchors no block lines appear, so vmapName moves up to index 5, and its value is
  // empty.
  const std::vector<std::string> lines = bendrailSettingsLines(options, idOf);
  EXPECT_EQ(lines[2], "spList.Count : 0");
  EXPECT_EQ(lines[5], "vmapName : ");
}

TEST(ModuleSettings, RefusesLinesTheModuleWouldCut) {
  FlexwarpOptions options;
  const std::string longName(250, 'n');
  options.splines = {longName};
  EXPECT_THROW(flexwarpSettingsLines(options, [](const std::string&) { return 1u; }), SceneError);
  // A line break inside the name would split its line and add "activeFlg : 0" as a line of its
  // own.
  options.splines = {"Rail\nactiveFlg : 0"};
  EXPECT_THROW(flexwarpSettingsLines(options, [](const std::string&) { return 1u; }), SceneError);
}

}  // namespace
}  // namespace flexhost
