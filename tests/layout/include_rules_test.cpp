// The layers of the tree, checked on the sources: which folder may include
// which. Each rule names a folder and the folders none of its files may
// include; a file that breaks a rule is listed with the include.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;    // relative to the top of the sources
  std::string target;  // as written between the quotes
};

// Every quoted include of every source under the folder, its subfolders too.
std::vector<Include> includesUnder(const std::string& folder) {
  const fs::path top = FLEXMORPH_SOURCE_DIR;
  static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    std::ifstream in(path);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, includeLine)) {
        found.push_back({fs::relative(path, top).generic_string(), match[1].str()});
      }
    }
  }
  return found;
}

// "file: include" for every include of the folder that starts with one of the forbidden folders.
std::vector<std::string> breaches(const std::string& folder, const std::vector<std::string>& forbidden) {
  std::vector<std::string> broken;
  for (const Include& include : includesUnder(folder)) {
    for (const std::string& other : forbidden) {
      if (include.target.rfind(other + "/", 0) == 0) broken.push_back(include.file + ": " + include.target);
    }
  }
  return broken;
}

// The host's published interface: the records both sides are held to.
const std::string kInterface = "lwsdk";
// The module's folders, lowest first; each may use the interface.
const std::vector<std::string> kModule{"settings", "host", "geometry", "deform", "curveobject", "deformer", "panel"};
// The tools, lowest first.
const std::vector<std::string> kTools{"scene", "simhost", "render", "player", "validator", "viewer", "cli"};
// Every folder of the project's own code (tests, benchmarks and fuzz targets
// stand beside it and may use anything).
const std::vector<std::string> kEverything{"lwsdk",  "settings", "host",     "geometry",  "deform", "curveobject",
                                           "deformer", "panel",  "scene",    "simhost",   "render", "player",
                                           "validator", "viewer", "cli",     "portable"};

std::vector<std::string> plus(std::vector<std::string> folders, const std::vector<std::string>& more) {
  folders.insert(folders.end(), more.begin(), more.end());
  return folders;
}

TEST(IncludeRules, EveryFolderKeepsToItsLayer) {
  const struct {
    const char* folder;
    std::vector<std::string> forbidden;
  } rules[] = {
      // The interface holds the host's records and nothing of ours.
      {"lwsdk", plus(kModule, kTools)},
      // The spline object reaches the links that follow it only through its own LinkObserver.
      {"curveobject", {"deformer"}},
      // The module never uses the tools.
      {"settings", kTools},
      {"host", kTools},
      {"geometry", kTools},
      {"deform", kTools},
      {"curveobject", kTools},
      {"deformer", kTools},
      {"panel", kTools},
      // The simulated host knows the module by the interface only.
      {"simhost", plus(kModule, {"scene", "render", "player", "validator", "viewer", "cli"})},
      // The scene library stands alone: no module, no host, no pictures, no commands.
      {"scene", plus(kModule, {"lwsdk", "simhost", "render", "player", "validator", "viewer", "cli"})},
      // The picture library: scenes and the simulated host, never the module or what is built on pictures.
      {"render", plus(kModule, {"player", "validator", "viewer", "cli"})},
      // The scene played on the simulated host, shared by the validator, the viewer and the commands.
      {"player", plus(kModule, {"validator", "viewer", "cli"})},
      {"validator", plus(kModule, {"viewer", "cli"})},
      {"viewer", plus(kModule, {"validator", "cli"})},
      // Our test plug-ins are written as any other module is: from the host's headers alone.
      {"tests/plugins", plus(plus(kModule, kTools), {"portable"})},
  };
  for (const auto& rule : rules) {
    EXPECT_EQ(breaches(rule.folder, rule.forbidden), std::vector<std::string>{}) << rule.folder;
  }
  // The commands (and the control gallery beside them) use everything; nothing uses them.
  for (const std::string& folder : kEverything) {
    if (folder == "cli") continue;
    EXPECT_EQ(breaches(folder, {"cli"}), std::vector<std::string>{}) << folder;
  }
}

// The interface is the host's published headers: they include each other
// and the standard library, nothing else.
TEST(IncludeRules, InterfaceIncludesOnlyItselfAndTheStandardLibrary) {
  std::vector<std::string> foreign;
  for (const Include& include : includesUnder(kInterface)) {
    if (include.target.rfind(kInterface + "/", 0) != 0) foreign.push_back(include.file + ": " + include.target);
  }
  EXPECT_EQ(foreign, std::vector<std::string>{});
}

// The scan sees the includes it judges: the uses that the layers allow are found.
TEST(IncludeRules, ScanFindsTheAllowedUses) {
  const struct {
    const char* folder;
    const char* used;
  } uses[] = {{"deformer", "curveobject"}, {"render", "scene"}, {"cli", "player"},   {"viewer", "scene"},
              {"simhost", "lwsdk"},        {"host", "lwsdk"},   {"validator", "player"}};
  for (const auto& use : uses) {
    EXPECT_FALSE(breaches(use.folder, {use.used}).empty()) << use.folder << " uses " << use.used;
  }
}

}  // namespace
