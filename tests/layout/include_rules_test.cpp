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

// The module's folders, lowest first.
const std::vector<std::string> kModule{"settings", "host", "geometry", "deform", "curveobject", "deformer", "panel"};
// The module's folders without host/: its plug-in declarations (lw_*.h) are
// what a host implements, so the simulated host and the pictures of what the
// module drew may use them.
const std::vector<std::string> kModuleCode{"settings", "geometry", "deform", "curveobject", "deformer", "panel"};

std::vector<std::string> plus(std::vector<std::string> folders, const std::vector<std::string>& more) {
  folders.insert(folders.end(), more.begin(), more.end());
  return folders;
}

TEST(IncludeRules, EveryFolderKeepsToItsLayer) {
  const struct {
    const char* folder;
    std::vector<std::string> forbidden;
  } rules[] = {
      // The spline object reaches the links that follow it only through its own LinkObserver.
      {"curveobject", {"deformer"}},
      // The module never uses the tools.
      {"settings", {"cli", "scene", "render", "simhost"}},
      {"host", {"cli", "scene", "render", "simhost"}},
      {"geometry", {"cli", "scene", "render", "simhost"}},
      {"deform", {"cli", "scene", "render", "simhost"}},
      {"curveobject", {"cli", "scene", "render", "simhost"}},
      {"deformer", {"cli", "scene", "render", "simhost"}},
      {"panel", {"cli", "scene", "render", "simhost"}},
      // The simulated host knows the module by its declarations only.
      {"simhost", plus(kModuleCode, {"cli", "scene", "render"})},
      // The scene library stands alone: no module, no host, no pictures, no commands.
      {"scene", plus(kModule, {"simhost", "render", "cli"})},
      // The picture library: scenes and the simulated host, never the module's code or the commands.
      {"render", plus(kModuleCode, {"cli"})},
  };
  for (const auto& rule : rules) {
    EXPECT_EQ(breaches(rule.folder, rule.forbidden), std::vector<std::string>{}) << rule.folder;
  }
}

// The scan sees the includes it judges: the uses that the layers allow are found.
TEST(IncludeRules, ScanFindsTheAllowedUses) {
  const struct {
    const char* folder;
    const char* used;
  } uses[] = {{"deformer", "curveobject"}, {"render", "scene"}, {"cli", "render"}, {"cli/view", "scene"}};
  for (const auto& use : uses) {
    EXPECT_FALSE(breaches(use.folder, {use.used}).empty()) << use.folder << " uses " << use.used;
  }
}

}  // namespace
