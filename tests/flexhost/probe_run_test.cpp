// flexhost with a plug-in module that is not Flexmorph: Probe.p
// (tests/plugins/probe) runs its scene through `flexhost run` and is listed by
// `flexhost info` as it declares itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

const std::filesystem::path kProbeScene =
    std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "tests" / "plugins" / "probe" / "probe_scene.json";

// The settings lines a server wrote into the saved scene.
std::vector<std::string> savedLines(const std::filesystem::path& scene, const std::string& server) {
  const nlohmann::json saved = nlohmann::json::parse(readText(scene));
  for (const auto& s : saved.at("servers"))
    if (s.at("server") == server) return s.at("settings").get<std::vector<std::string>>();
  return {};
}

std::string lineStarting(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines)
    if (line.rfind(key + " ", 0) == 0) return line;
  return {};
}

TEST(ProbeRun, EveryCheckHoldsAndEachFrameIsPassedOnce) {
  TempFolder folder;
  // An absolute scene path, as a user's shell completes it.
  const ProcessResult run = runFlexhost({"run", std::filesystem::absolute(kProbeScene).string(), "--module",
                                         PROBE_MODULE_PATH, "--no-preview", "--out", folder.path().string()},
                                        folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no check failed: each failure is shown as a module error
  const std::vector<std::string> warp = savedLines(folder.path() / "probe_scene.json", "Probe_Warp");
  ASSERT_FALSE(warp.empty());
  const std::string checks = lineStarting(warp, "checks");
  EXPECT_EQ(checks.substr(checks.rfind(' ')), " 0") << checks;
  EXPECT_EQ(lineStarting(warp, "frames"), "frames 0 1 2 3");
  EXPECT_EQ(lineStarting(warp, "used"), "used 2 0");
  // init and cleanup around each frame's pass, in the interactive mode.
  EXPECT_EQ(lineStarting(warp, "passes"), "passes 4 mode 0");
  // The typed settings came back as the scene gave them.
  EXPECT_EQ(lineStarting(warp, "counts"), "counts -7 -300 -70000 200 60000 4000000000");
  EXPECT_EQ(lineStarting(warp, "slide"), "slide \"Target\" 1");
  // A server without save stores nothing; the scene keeps it.
  const nlohmann::json saved = nlohmann::json::parse(readText(folder.path() / "probe_scene.json"));
  bool plain = false;
  for (const auto& s : saved.at("servers"))
    if (s.at("server") == "Probe_Plain") plain = s.at("class") == "CustomObjHandler" && s.at("settings").empty();
  EXPECT_TRUE(plain);
  // The lifted box: its second ring's first point (0.5, 0, 1) is 0.25 higher.
  EXPECT_NE(readText(folder.path() / "Box_0002.obj").find("v 0.5 0.25 1\n"), std::string::npos);
}

TEST(ProbeInfo, ListsTheModulesOwnDescriptorAndTrueClasses) {
  TempFolder folder;
  const ProcessResult info = runFlexhost({"info", "--module", PROBE_MODULE_PATH}, folder.path());
  ASSERT_EQ(info.status, 0) << info.err;
  // Probe.p carries the machine code of a Linux module, which is not the host's constant.
  EXPECT_NE(info.out.find("descriptor:  sync 0x04121994, layout version 3, machine 0x00000200\n"), std::string::npos)
      << info.out;
  for (const char* line : {
           "  Probe_Warp  DisplacementHandler  (handler, version 5, usable)\n",
           "  Probe_Warp  DisplacementInterface  (interface, version 4, usable)\n",
           "  Probe_Plain  CustomObjHandler  (handler, version 5, usable)\n",
           "  Probe_Master  MasterHandler  (unsupported class, not usable: class not supported by this host)\n",
           "  Probe_NeedsFog  DisplacementHandler  (handler, not usable: activation reports a missing global; "
           "this host does not offer \"LW Fog Info\")\n",
       }) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "in\n" << info.out;
  }
}

}  // namespace
}  // namespace flexhost::test
