/*
 * Tests reading and writing scene descriptions in JSON. readSceneText and readSceneFile fill a
 * SceneDescription with items, their channels and meshes, and with servers and their options,
 * checking names, links and ranges along the way. sceneToJson and writeSceneFile turn a
 * description back into JSON, and reading that JSON must give back an equal description. Most
 * tests start from baseScene and change a copy, so each error case differs from a valid scene by
 * one edit. Errors are one-line SceneError messages giving the file, the place in the JSON and the
 * problem.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kExamples = std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples";

// This is the smallest valid scene the tests use: a Rail null with two child anchors and a tube
// object, plus a Bendrail on Rail using both anchors and a Flexwarp on Tube linking Rail.
Json baseScene() {
  return Json::parse(R"({
    "frames": {"first": 0, "last": 10},
    "items": [
      {"name": "Rail", "type": "null"},
      {"name": "A0", "type": "null", "parent": "Rail"},
      {"name": "A1", "type": "null", "parent": "Rail", "position": [0, 0, 1]},
      {"name": "Tube", "type": "object",
       "mesh": {"tube": {"length": 1, "radius": 0.1, "rings": 2, "segments": 3}}}
    ],
    "servers": [
      {"server": "Bendrail", "item": "Rail", "anchors": ["A0", "A1"]},
      {"server": "Flexwarp", "item": "Tube", "splines": ["Rail"]}
    ]})");
}

// Returns the reader's message, or "(no error)" when reading succeeds, so that cases can compare
// plain strings.
std::string errorOf(const std::string& text) {
  try {
    readSceneText(text, "scene.json");
  } catch (const SceneError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SceneReader, ReadsTheBaseSceneWithItsDefaults) {
  // The file name does not need to exist; it only shapes messages and paths.
  const SceneDescription scene = readSceneText(baseScene().dump(), "dir/scene.json");
  EXPECT_EQ(scene.firstFrame, 0);
  EXPECT_EQ(scene.lastFrame, 10);
  // Unset values take their defaults: 30 frames per second, a scale of 1, no identifier and a tube
  // along Z.
  EXPECT_EQ(scene.framesPerSecond, 30.0);
  ASSERT_EQ(scene.items.size(), 4u);
  const ItemDescription& a1 = scene.items[2];
  EXPECT_EQ(a1.parent, "Rail");
  // A position given as a plain array becomes a constant channel, with the same value at every
  // frame.
  EXPECT_EQ(evaluateChannel(a1.position, 3.0), (Vec3{0, 0, 1}));
  EXPECT_EQ(evaluateChannel(a1.scale, 3.0), (Vec3{1, 1, 1}));
  EXPECT_FALSE(a1.id.has_value());
  ASSERT_TRUE(scene.items[3].mesh.has_value());
  EXPECT_EQ(std::get<TubeShape>(*scene.items[3].mesh), (TubeShape{1.0, 0.1, 2, 3, Axis::Z}));

  ASSERT_EQ(scene.servers.size(), 2u);
  const auto& bendrail = std::get<BendrailOptions>(scene.servers[0].configuration);
  EXPECT_EQ(bendrail.anchors, (std::vector<std::string>{"A0", "A1"}));
  // Bendrail defaults to both qualities at 32, active, fix length off with a scale of 1, and no
  // rest frame.
  EXPECT_EQ(bendrail.displayQuality, 32);
  EXPECT_EQ(bendrail.transformQuality, 32);
  EXPECT_TRUE(bendrail.active);
  EXPECT_FALSE(bendrail.fixLength.enabled);
  EXPECT_EQ(evaluateChannel(bendrail.fixLength.scale, 5.0), 1.0);
  EXPECT_FALSE(bendrail.restFrame.has_value());
  const auto& flexwarp = std::get<FlexwarpOptions>(scene.servers[1].configuration);
  EXPECT_EQ(flexwarp.splines, std::vector<std::string>{"Rail"});
  EXPECT_TRUE(flexwarp.active);
  EXPECT_FALSE(flexwarp.beforeBones);
}

TEST(SceneReader, ReadsHighLevelOptionsAndRawSettings) {
  Json scene = baseScene();
  scene["items"][0]["id"] = 268435457;
  // A linear rotation from (0, 0, 0) at frame 0 to (90, 0, 180) at frame 10 reads (45, 0, 90) at
  // frame 5.
  scene["items"][2]["rotation"] = Json::parse(
      R"({"interpolation": "linear", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [90, 0, 180]}]})");
  // A weight map either lists its values or gives a ramp. The ramp's weights default to 0 at
  // "from" and 1 at "to", as the WeightRamp check below shows.
  scene["items"][3]["weightMaps"] = Json::parse(
      R"([{"name": "W", "values": [0, 0, 0, 1, 1, 1]}, {"name": "R", "ramp": {"axis": "z", "from": 0, "to": 1}}])");
  // Giving only an offset channel under fixLength is enough to turn fix length on.
  scene["servers"][0]["fixLength"] = Json::parse(R"({"offset": {"keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 2}]}})");
  scene["servers"][0]["transformQuality"] = 64;
  scene["servers"][0]["weightMap"] = "W";
  scene["servers"][0]["restFrame"] = 5;
  // "settings" gives the module's lines as they stand, and the prefixed server name still reads as
  // Flexwarp.
  scene["servers"][1] = Json::parse(R"({"server": "Tavik_Flexwarp", "item": "Tube",
      "settings": ["version : 0.100000", "activeFlg : 1", "End All"]})");

  const SceneDescription read = readSceneText(scene.dump(), "scene.json");
  EXPECT_EQ(read.items[0].id, 268435457u);
  EXPECT_EQ(evaluateChannel(read.items[2].rotation, 5.0), (Vec3{45, 0, 90}));
  ASSERT_EQ(read.items[3].weightMaps.size(), 2u);
  EXPECT_EQ(std::get<WeightRamp>(read.items[3].weightMaps[1].source), (WeightRamp{Axis::Z, 0.0, 1.0, 0.0, 1.0}));
  const auto& bendrail = std::get<BendrailOptions>(read.servers[0].configuration);
  EXPECT_TRUE(bendrail.fixLength.enabled);
  EXPECT_DOUBLE_EQ(evaluateChannel(bendrail.fixLength.offset, 10.0), 2.0);
  EXPECT_EQ(bendrail.transformQuality, 64);
  EXPECT_EQ(bendrail.weightMap, "W");
  EXPECT_EQ(bendrail.restFrame, 5.0);
  EXPECT_EQ(read.servers[1].kind, ServerKind::Flexwarp);
  EXPECT_EQ(std::get<SettingsLines>(read.servers[1].configuration).lines,
            (std::vector<std::string>{"version : 0.100000", "activeFlg : 1", "End All"}));
}

TEST(SceneReader, ResolvesObjPathsFromTheSceneFolder) {
  Json scene = baseScene();
  scene["items"][3]["mesh"] = Json{{"obj", "../meshes/./a.obj"}};
  const SceneDescription read = readSceneText(scene.dump(), "/data/scenes/scene.json");
  // "../meshes/./a.obj" read against /data/scenes gives /data/meshes/a.obj, with "." and ".."
  // removed.
  EXPECT_EQ(std::get<ObjFile>(*read.items[3].mesh).path, std::filesystem::path("/data/meshes/a.obj"));
}

TEST(SceneReader, ServersMayLinkSplinesDeclaredAfterThem) {
  Json scene = baseScene();
  // The Flexwarp now comes before the Bendrail it links, so links are checked only once every
  // server has been read.
  std::swap(scene["servers"][0], scene["servers"][1]);
  EXPECT_NO_THROW(readSceneText(scene.dump(), "scene.json"));
}

// Each bad-scene case holds a label for failures, an edit to the base scene and the exact message
// expected.
struct BadScene {
  const char* what;
  std::function<void(Json&)> change;
  const char* message;
};

TEST(SceneReader, BadScenesGiveOneLineNamingFileAndPlace) {
  // The place is given as a path into the JSON, such as items[2].position.keys[1].frame, and is
  // left out when the whole scene is at fault. Frames must lie within -1000000 to 1000000, and
  // "last" must not come before "first".
  const BadScene cases[] = {
      {"unknown parent", [](Json& s) { s["items"][1]["parent"] = "Rial"; },
       "scene.json: items[1].parent: unknown item \"Rial\""},
      {"unknown grandparent", [](Json& s) { s["items"][1]["parent"] = "A1"; s["items"][2]["parent"] = "Nope"; },
       "scene.json: items[2].parent: unknown item \"Nope\""},
      {"unknown anchor", [](Json& s) { s["servers"][0]["anchors"][1] = "A9"; },
       "scene.json: servers[0].anchors[1]: unknown item \"A9\""},
      {"unknown server item", [](Json& s) { s["servers"][1]["item"] = "Pipe"; },
       "scene.json: servers[1].item: unknown item \"Pipe\""},
      {"unknown linked spline", [](Json& s) { s["servers"][1]["splines"][0] = "Nope"; },
       "scene.json: servers[1].splines[0]: unknown item \"Nope\""},
      {"linked item without Bendrail", [](Json& s) { s["servers"][1]["splines"][0] = "A0"; },
       "scene.json: servers[1].splines[0]: item \"A0\" carries no Bendrail"},
      {"Flexwarp without mesh", [](Json& s) { s["servers"][1]["item"] = "A0"; },
       "scene.json: servers[1].item: Flexwarp needs an object with a mesh, and \"A0\" has none"},
      {"second Bendrail on one item", [](Json& s) { s["servers"].push_back(s["servers"][0]); },
       "scene.json: servers[2].item: item \"Rail\" already carries a Bendrail"},
      {"misspelt key", [](Json& s) { s["items"][2]["postion"] = Json::array({0, 0, 1}); },
       "scene.json: items[2]: unknown key \"postion\""},
      {"missing frames", [](Json& s) { s.erase("frames"); }, "scene.json: missing key \"frames\""},
      {"range backwards", [](Json& s) { s["frames"]["last"] = -1; },
       "scene.json: frames.last: expected a frame from \"first\" up to 1000000"},
      {"fractional frame", [](Json& s) { s["frames"]["first"] = 0.5; }, "scene.json: frames.first: expected an integer"},
      {"zero fps", [](Json& s) { s["frames"]["fps"] = 0; }, "scene.json: frames.fps: expected a number greater than 0"},
      {"duplicate name", [](Json& s) { s["items"][2]["name"] = "A0"; },
       "scene.json: items[2].name: duplicate item name \"A0\""},
      {"duplicate id", [](Json& s) { s["items"][0]["id"] = 7; s["items"][1]["id"] = 7; },
       "scene.json: items[1].id: duplicate item id 7"},
      {"id zero", [](Json& s) { s["items"][0]["id"] = 0; },
       "scene.json: items[0].id: expected an identifier from 1 to 4294967295"},
      {"parent loop", [](Json& s) { s["items"][0]["parent"] = "A0"; },
       "scene.json: items[0].parent: item \"Rail\" is its own ancestor"},
      {"loop above an item",
       [](Json& s) {
         // Rail leads into the loop without being on it. The error is therefore reported at A0,
         // the first listed item that is its own ancestor.
         s["items"][0]["parent"] = "A1";  // Rail -> A1 -> A0 -> A1
         s["items"][1]["parent"] = "A1";
         s["items"][2]["parent"] = "A0";
       },
       "scene.json: items[1].parent: item \"A0\" is its own ancestor"},
      {"own parent", [](Json& s) { s["items"][1]["parent"] = "A0"; },
       "scene.json: items[1].parent: item \"A0\" is its own ancestor"},
      {"unknown type", [](Json& s) { s["items"][0]["type"] = "locator"; },
       "scene.json: items[0].type: expected \"object\", \"null\", \"light\", \"camera\" or \"bone\", not \"locator\""},
      {"mesh on a null", [](Json& s) { s["items"][0]["mesh"] = s["items"][3]["mesh"]; },
       "scene.json: items[0].mesh: only items of type \"object\" carry a mesh"},
      {"short vector", [](Json& s) { s["items"][2]["scale"] = Json::array({1, 1}); },
       "scene.json: items[2].scale: expected an array of 3 numbers"},
      {"keys out of order",
       [](Json& s) {
         // Two keys at the same frame are refused, so frames must strictly increase.
         s["items"][2]["position"] = Json::parse(
             R"({"keys": [{"frame": 5, "value": [0, 0, 0]}, {"frame": 5, "value": [1, 0, 0]}]})");
       },
       "scene.json: items[2].position.keys[1].frame: keys must be in increasing frame order"},
      {"no keys", [](Json& s) { s["items"][2]["position"] = Json::parse(R"({"keys": []})"); },
       "scene.json: items[2].position.keys: expected at least one key"},
      {"unknown interpolation",
       [](Json& s) {
         s["items"][2]["position"] = Json::parse(R"({"interpolation": "tcb", "keys": [{"frame": 0, "value": [0, 0, 0]}]})");
       },
       "scene.json: items[2].position.interpolation: expected \"smooth\", \"linear\" or \"step\", not \"tcb\""},
      {"tube of one ring", [](Json& s) { s["items"][3]["mesh"]["tube"]["rings"] = 1; },
       "scene.json: items[3].mesh.tube.rings: expected an integer from 2 to 1000000000"},
      {"flat tube", [](Json& s) { s["items"][3]["mesh"]["tube"]["radius"] = 0; },
       "scene.json: items[3].mesh.tube.radius: expected a number greater than 0"},
      {"huge tube",
       [](Json& s) {
         // 100000 rings times 100000 segments makes 10000000000 points, a hundred times the cap of
         // 100000000. The message gives the full product.
         s["items"][3]["mesh"]["tube"]["rings"] = 100000;
         s["items"][3]["mesh"]["tube"]["segments"] = 100000;
       },
       "scene.json: items[3].mesh.tube: too many points (10000000000; at most 100000000)"},
      {"mesh of two kinds", [](Json& s) { s["items"][3]["mesh"]["obj"] = "a.obj"; },
       "scene.json: items[3].mesh: expected exactly one of \"obj\", \"tube\" or \"lwo\""},
      {"bad axis", [](Json& s) { s["items"][3]["mesh"]["tube"]["axis"] = "w"; },
       "scene.json: items[3].mesh.tube.axis: expected \"x\", \"y\" or \"z\", not \"w\""},
      {"weight map without mesh", [](Json& s) { s["items"][0]["weightMaps"] = Json::array(); },
       "scene.json: items[0].weightMaps: weight maps need a mesh on the same item"},
      {"duplicate weight map",
       [](Json& s) {
         // A repeated map name is refused even when both maps are empty.
         s["items"][3]["weightMaps"] =
             Json::parse(R"([{"name": "W", "values": []}, {"name": "W", "values": []}])");
       },
       "scene.json: items[3].weightMaps[1]: duplicate weight map \"W\""},
      {"unknown server", [](Json& s) { s["servers"][0]["server"] = "Bender"; },
       "scene.json: servers[0].server: expected \"Bendrail\" or \"Flexwarp\", not \"Bender\""},
      {"quality zero", [](Json& s) { s["servers"][0]["transformQuality"] = 0; },
       "scene.json: servers[0].transformQuality: expected an integer from 1 to 1000000000"},
      {"Flexwarp option on Bendrail", [](Json& s) { s["servers"][0]["splines"] = Json::array(); },
       "scene.json: servers[0]: unknown key \"splines\""},
      {"settings and options",
       [](Json& s) { s["servers"][0]["settings"] = Json::array({"End All"}); },
       "scene.json: servers[0]: \"settings\" replaces the options; remove \"anchors\" or \"settings\""},
      {"settings line with a line break",
       [](Json& s) { s["servers"][1] = Json::parse(R"({"server": "Flexwarp", "item": "Tube", "settings": ["activeFlg : 1\nEnd All"]})"); },
       "scene.json: servers[1].settings[0]: must be a single line"},
      {"settings line too long",
       [](Json& s) {
         // 256 characters is one byte over the 255-byte limit.
         s["servers"][1] = Json{{"server", "Flexwarp"}, {"item", "Tube"}, {"settings", {std::string(256, 'x')}}};
       },
       "scene.json: servers[1].settings[0]: longer than 255 bytes"},
      {"fix length of the wrong kind", [](Json& s) { s["servers"][0]["fixLength"] = 1; },
       "scene.json: servers[0].fixLength: expected an object"},
      {"item name with a line break", [](Json& s) { s["items"][0]["name"] = "Rail\nEnd All"; },
       "scene.json: items[0].name: must be a single line"},
      {"first frame far out", [](Json& s) { s["frames"]["first"] = -2000000; },
       "scene.json: frames.first: expected a frame from -1000000 to 1000000"},
      {"anchors not a list", [](Json& s) { s["servers"][0]["anchors"] = "A0"; },
       "scene.json: servers[0].anchors: expected an array"},
  };
  // Each case starts from a fresh base scene. The text is dumped with indenting so it spans many
  // lines, yet the message must stay on a single line.
  for (const BadScene& c : cases) {
    Json scene = baseScene();
    c.change(scene);
    const std::string message = errorOf(scene.dump(2));
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
  }
}

// Syntax errors carry the parser's line and column after the file name; other problems found at
// the top level carry no position.
TEST(SceneReader, JsonSyntaxErrorsGiveLineAndColumn) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\n  \"frames\": ,\n}",
       "scene.json:2:13: invalid JSON: syntax error while parsing value - unexpected ','; expected '[', '{', or a "
       "literal"},
      {"", "scene.json:1:1: invalid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
           "'{', or a literal"},
      {"{\"items\": [\n\n   {\"name\": \"A\"}\n",
       "scene.json:4:1: invalid JSON: syntax error while parsing array - unexpected end of input; expected ']'"},
      {"[1, 2]", "scene.json: expected an object"},
      {"{\"frames\": {\"first\": 0, \"last\": 3, \"first\": 2}}",
       "scene.json: key \"first\" appears twice in one object"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

TEST(SceneReader, UnreadableFilesAreNamed) {
  test::TempFolder folder;
  const std::filesystem::path missing = folder / "missing.json";
  try {
    readSceneFile(missing);
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot read: No such file or directory");
  }
  try {
    // Passing the folder itself gives its own reason instead of the system's error text.
    readSceneFile(folder.path());
    FAIL() << "no error";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), folder.path().string() + ": cannot read: is a folder, not a file");
  }
}

// Runs the same test on each example file named in the instantiation below.
class ExampleScene : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleScene, ParsesAndSurvivesARoundTrip) {
  const std::filesystem::path file = kExamples / GetParam();
  const SceneDescription scene = readSceneFile(file);
  EXPECT_FALSE(scene.items.empty());
  EXPECT_FALSE(scene.servers.empty());
  EXPECT_LT(scene.firstFrame, scene.lastFrame);

  // Written elsewhere, the scene still finds its meshes and reads back the same.
  test::TempFolder folder;
  // The copy sits in a different folder from the example, so any mesh path it holds has to lead to
  // the same file from there.
  const std::filesystem::path copy = folder / "saved" / "scene.json";
  std::filesystem::create_directories(copy.parent_path());
  writeSceneFile(copy, scene);
  SceneDescription again = readSceneFile(copy);
  // file records where the scene was read from, so it is set back before the rest is compared.
  EXPECT_EQ(again.file, copy);
  again.file = scene.file;
  EXPECT_EQ(again, scene);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleScene,
                         ::testing::Values("bend.json", "twist.json", "slide.json", "weightmap.json",
                                           "two_splines.json"),
                         [](const auto& info) {
                           // Test names take the part before the first dot, so "two_splines.json"
                           // becomes "two_splines", because googletest accepts only letters,
                           // digits and underscores in them.
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(SceneWriter, KeepsRawSettingsIdsAndChannelKinds) {
  Json source = baseScene();
  // 4026531841 is larger than the largest signed 32-bit value and must come back unchanged as an
  // unsigned identifier.
  source["items"][0]["id"] = 4026531841u;
  source["items"][2]["scale"] = Json::parse(
      R"({"interpolation": "step", "keys": [{"frame": 0, "value": [1, 1, 1]}, {"frame": 4, "value": [2, 2, 2]}]})");
  // Raw settings lines are kept as written, including the trailing blanks of "}    ".
  source["servers"][0] = Json::parse(R"({"server": "Bendrail", "item": "Rail",
      "settings": ["version : 0.100000", "{ spList : ", "  itemID : -268435455", "}    ", "End All"]})");
  const SceneDescription scene = readSceneText(source.dump(), "scene.json");
  const Json written = sceneToJson(scene, std::filesystem::current_path());
  EXPECT_EQ(written["items"][0]["id"], 4026531841u);
  EXPECT_EQ(written["items"][2]["scale"]["interpolation"], "step");
  EXPECT_EQ(written["servers"][0]["settings"][3], "}    ");
  // Reading the written JSON back must give a description equal to the first.
  SceneDescription again = readSceneText(written.dump(), "scene.json");
  EXPECT_EQ(again, scene);
}

TEST(SceneWriter, KeepsServersOfOtherModulesWithTheirClass) {
  Json source = baseScene();
  // Beside a Flexwarp on the same item: another module's rules are its own.
  source["servers"].push_back(Json::parse(R"({"server": "Probe_Warp", "class": "DisplacementHandler", "item": "Tube",
      "settings": ["{ Probe", "lift 0.25", "}"]})"));
  // A server name other than Bendrail or Flexwarp, given with a class, becomes a Plugin server
  // that holds its class, name and lines. A server written without settings gets an empty settings
  // list.
  source["servers"].push_back(Json::parse(R"({"server": "Probe_Plain", "class": "CustomObjHandler", "item": "Rail"})"));
  const SceneDescription scene = readSceneText(source.dump(), "scene.json");
  ASSERT_EQ(scene.servers.size(), 4u);
  EXPECT_EQ(scene.servers[2].kind, ServerKind::Plugin);
  EXPECT_EQ(scene.servers[2].configuration,
            (decltype(scene.servers[2].configuration)(PluginSettings{"DisplacementHandler", "Probe_Warp", {"{ Probe", "lift 0.25", "}"}})));
  const Json written = sceneToJson(scene, std::filesystem::current_path());
  EXPECT_EQ(written["servers"][3], Json::parse(R"({"server": "Probe_Plain", "class": "CustomObjHandler", "item": "Rail",
      "settings": []})"));
  EXPECT_EQ(readSceneText(written.dump(), "scene.json"), scene);
  // A class needs a name beside it, and nothing of Flexmorph's options.
  Json bad = baseScene();
  bad["servers"].push_back(Json::parse(R"({"server": "Probe_Warp", "class": "DisplacementHandler", "item": "Tube",
      "splines": ["Rail"]})"));
  // The message must mention the Flexmorph option that the plugin server may not carry.
  EXPECT_NE(errorOf(bad.dump()).find("splines"), std::string::npos) << errorOf(bad.dump());
}

TEST(SceneWriter, FailsWithoutLeavingAFile) {
  test::TempFolder folder;
  SceneDescription scene = readSceneText(baseScene().dump(), "scene.json");
  scene.items[0].name = "\xff\xfe";  // not UTF-8: JSON cannot hold it
  const std::filesystem::path target = folder / "out.json";
  try {
    writeSceneFile(target, scene);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The failure is caught as std::runtime_error, and its message names the target file.
    EXPECT_EQ(std::string(e.what()), target.string() + ": cannot write: a name or settings line is not UTF-8 text");
  }
  // The folder stays empty, holding neither the target nor a partial file.
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace flexhost
