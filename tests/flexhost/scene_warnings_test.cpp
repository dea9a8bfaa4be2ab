// Scenes that play but would play wrongly without a word: a Flexwarp link to
// an item without a Bendrail, a rest spline that is not finite, an object
// without points. Each is said once, in one warning naming the scene, and the
// run ends alike with and without point caches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// examples/bend.json as a LightWave scene (the tube "Tube" bent by the spline
// object on "Rail"), edited by `edit`.
std::filesystem::path bendScene(const TempFolder& t, const std::function<std::string(std::string)>& edit) {
  const ProcessResult converted =
      runFlexhost({"convert", examplePath("bend.json").string(), (t / "lw/bend.lws").string()}, t.path());
  EXPECT_EQ(converted.status, 0) << converted.err;
  return t.write("lw/scene.lws", edit(readText(t / "lw/bend.lws")));
}

struct WarningCase {
  const char* what;
  std::function<std::filesystem::path(const TempFolder&)> prepare;
  int status;            // the same with and without --mdd
  std::string message;   // the one line said (after "flexhost: "; @ is the case's folder)
  bool cacheWritten;     // whether --mdd writes Tube.mdd
};

std::vector<WarningCase> warningCases() {
  const auto lws = [](std::function<std::string(std::string)> edit) {
    return [edit](const TempFolder& t) { return bendScene(t, edit); };
  };
  // An LWO2 of one layer and no points.
  const std::string noPoints("FORM\0\0\0\x0cLWO2PNTS\0\0\0\0", 20);
  return {
      {"nothing wrong", lws([](std::string text) { return text; }), 0, "", true},
      {"link to an item without Bendrail", lws([](std::string text) {
         const std::size_t begin = text.find("Plugin CustomObjHandler 1 Tavik_Bendrail");
         const std::size_t end = text.find("EndPlugin\n", begin) + 10;
         return text.erase(begin, end - begin);
       }),
       0, "warning: @/lw/scene.lws: Flexwarp on Tube links item Rail, which carries no Bendrail: the mesh does not follow it", true},
      {"link to an id of no item",
       lws([](std::string text) { return replaced(text, "itemID : 268435456\n  itemID_Subname", "itemID : 268435999\n  itemID_Subname"); }),
       0, "warning: @/lw/scene.lws: Flexwarp on Tube links item id 268435999 (no item of the scene), which carries no Bendrail", true},
      {"rest spline not finite", lws([](std::string text) {
         const std::size_t rest = text.find("{ restSpList");
         const std::size_t at = text.find("pos : [3] : ", rest);
         return text.replace(at, text.find('\n', at) - at, "pos : [3] : 0.000000,-inf,4.000000,");
       }),
       0,
       "warning: @/lw/scene.lws: Bendrail on Rail: its rest spline holds a number that is not finite (line 47 of its settings, "
       "\"pos : [3] : 0.000000,-inf,4.000000,\"): points bound to it move wrongly; set the rest position again",
       true},
      {"object without points",
       [noPoints](const TempFolder& t) {
         const std::filesystem::path scene = bendScene(t, [](std::string text) { return text; });
         t.write("lw/Objects/Tube.lwo", noPoints);
         return scene;
       },
       0, "warning: @/lw/scene.lws: object Tube has no points", false},
      {"JSON mesh without points",
       [](const TempFolder& t) {
         t.write("empty.obj", "# nothing here\n");
         return t.write("scene.json", R"({"frames": {"first": 0, "last": 2},
  "items": [{"name": "Hollow", "type": "object", "mesh": {"obj": "empty.obj"}}], "servers": []})");
       },
       2, "@/empty.obj: the mesh has no points", false},
  };
}

class SceneWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(SceneWarnings, SaidOnceAndTheSameWithAndWithoutPointCaches) {
  const WarningCase& c = GetParam();
  TempFolder t;
  const std::filesystem::path scene = c.prepare(t);
  std::string message = c.message;
  if (const std::size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, t.path().string());
  for (const bool mdd : {false, true}) {
    SCOPED_TRACE(mdd ? "with --mdd" : "without --mdd");
    const std::string out = (t / (mdd ? "out-mdd" : "out")).string();
    std::vector<std::string> arguments{"run", scene.string(), "--out", out, "--frames", "0-2", "--no-png", "--no-preview"};
    if (mdd) arguments.insert(arguments.end(), {"--mdd", (t / "mdd").string()});
    const ProcessResult result = runFlexhost(arguments, t.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.message.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_TRUE(result.err.starts_with("flexhost: " + message)) << result.err;
    }
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(out) / "Tube_0002.obj"), c.status == 0);
    EXPECT_EQ(std::filesystem::exists(t / "mdd" / "Tube.mdd"), mdd && c.cacheWritten);
  }
}

INSTANTIATE_TEST_SUITE_P(ByCase, SceneWarnings, ::testing::ValuesIn(warningCases()), [](const auto& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace flexhost::test
