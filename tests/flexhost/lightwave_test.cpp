// flexhost on LightWave's own files: the sample scenes play their cube along
// its channels, a converted example survives play and save byte for byte,
// a saved scene keeps every line the module did not write, MDD caches hold
// the deformed points in object coordinates, and bad files stop everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/obj_reader.h"
#include "player/output_names.h"
#include "scene/lightwave/object.h"
#include "scene/lightwave/point_cache.h"
#include "scene/lightwave/scene.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

const std::filesystem::path kSamples = "/usr/share/assimp/models/LWS";

using Matrix = std::array<Vec3, 3>;

// Multiplies a row vector by a matrix, r[c] = v[0]*m[0][c] + v[1]*m[1][c] + v[2]*m[2][c]. For
// example, v = {1, 0, 0} returns row 0 of m. Because vectors are rows, transforms apply left to
// right.
Vec3 times(const Vec3& v, const Matrix& m) {
  Vec3 r{};
  for (std::size_t c = 0; c < 3; ++c) r[c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c];
  return r;
}

// Each row of a is transformed by b. Applying the product to a row vector is therefore the same as
// applying a first and then b.
Matrix product(const Matrix& a, const Matrix& b) { return {times(a[0], b), times(a[1], b), times(a[2], b)}; }

// Where a point of an unparented item lands: (p - pivot) * S * R + T, with
// R = bank, then pitch, then heading (row vectors).
Vec3 placed(const lightwave::Item& item, const lightwave::Vector& pivot, const Vec3& p, double time) {
  // Reads the first nine channels at the given time in seconds. Slots 0 to 2 become the
  // translation, 3 to 5 are heading, pitch and bank angles in radians, and 6 to 8 are the scale
  // factors.
  double c[9];
  for (std::size_t i = 0; i < 9; ++i) c[i] = lightwave::evaluate(item.channels[i], time);
  const double h = c[3], pt = c[4], b = c[5];
  // Heading turns about Y, pitch about X and bank about Z. With heading pi/2, times({1,0,0},
  // heading) gives row 0, which is {0, 0, -1}.
  const Matrix heading{Vec3{std::cos(h), 0, -std::sin(h)}, Vec3{0, 1, 0}, Vec3{std::sin(h), 0, std::cos(h)}};
  const Matrix pitch{Vec3{1, 0, 0}, Vec3{0, std::cos(pt), std::sin(pt)}, Vec3{0, -std::sin(pt), std::cos(pt)}};
  const Matrix bank{Vec3{std::cos(b), std::sin(b), 0}, Vec3{-std::sin(b), std::cos(b), 0}, Vec3{0, 0, 1}};
  const Matrix scale{Vec3{c[6], 0, 0}, Vec3{0, c[7], 0}, Vec3{0, 0, c[8]}};
  // m = S·B·P·H, so a point is scaled, then banked, pitched and headed. The rotations do not
  // commute, so swapping any two of them changes every expected point.
  const Matrix m = product(scale, product(product(bank, pitch), heading));
  // Subtracting the pivot first keeps the pivot fixed under scale and rotation. Only the
  // translation is added back, so the pivot is not added back.
  const Vec3 q = times({p[0] - pivot[0], p[1] - pivot[1], p[2] - pivot[2]}, m);
  return {q[0] + c[0], q[1] + c[1], q[2] + c[2]};
}

TEST(LightWaveScenes, EveryMoveSamplePlaysTheCubeAlongItsChannels) {
  // One cube object serves every scene. Its first layer's points are matched index by index
  // against each OBJ, so the module must keep the point order.
  const lightwave::Object cube = lightwave::readObject(kSamples / "simple_cube.lwo");
  const lightwave::Layer& layer = cube.layers.at(0);
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    const std::filesystem::path file = entry.path();
    // Only entries named move_*.lws count as scenes; everything else in the folder is skipped.
    if (!file.filename().string().starts_with("move_") || file.extension() != ".lws") continue;
    SCOPED_TRACE(file.string());
    ++scenes;
    // Each scene gets a fresh output folder, so a frame file left by one scene cannot satisfy the
    // checks of another.
    TempFolder out;
    // Skipping pictures and previews leaves only the per-frame meshes and the saved scene in the
    // output folder.
    const ProcessResult run = runFlexhost({"run", file.string(), "--out", out.path().string(), "--no-png", "--no-preview"}, out.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const lightwave::Scene scene = lightwave::readScene(file);
    const lightwave::Item& item = scene.items.at(0);
    // A pivot stated on the item takes precedence over the pivot of the object's layer.
    const lightwave::Vector pivot = item.pivotGiven ? item.pivot : layer.pivot;
    // Four frames are checked: first, middle (integer division), seven before the last, and last.
    // With first 0 and last 60 these are 0, 30, 53 and 60.
    for (int frame : {scene.firstFrame, (scene.firstFrame + scene.lastFrame) / 2, scene.lastFrame - 7, scene.lastFrame}) {
      const Mesh mesh = readObjFile(frameOutputPath(out.path(), "simple_cube", frame, scene.firstFrame, scene.lastFrame, "obj"));
      ASSERT_EQ(mesh.points.size(), layer.points.size());
      for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        // The expected point uses time in seconds, frame / framesPerSecond, so frame 12 at 24 fps
        // is evaluated at 0.5 s.
        const Vec3 expected = placed(item, pivot, layer.points[i], frame / scene.framesPerSecond);
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(mesh.points[i][c], expected[c], 1e-9) << frame << " point " << i;
      }
    }
    // Nothing of the module in the scene: it is saved as it was.
    EXPECT_EQ(readText(out / file.filename().string()), readText(file));
  }
  // The count pins the exact number of move_ samples, so adding or removing a sample file fails
  // this line.
  EXPECT_EQ(scenes, 14);
}

// Collects bare file names, sorted because directory iteration order is unspecified. Two folders
// can then be compared as equal vectors.
std::vector<std::filesystem::path> objFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".obj") files.push_back(entry.path().filename());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A second Flexwarp block on one item: the module refuses it in Japanese, so
// the message says the cause in English and names the block's line.
TEST(LightWaveScenes, ASecondFlexwarpOnOneItemIsNamedByItsLine) {
  TempFolder t;
  ProcessResult result = runFlexhost({"convert", examplePath("bend.json").string(), (t / "bend.lws").string()}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  std::string text = readText(t / "bend.lws");
  // Takes the first DisplacementHandler block. Its end is just past "EndPlugin\n", which is 10
  // characters long.
  const std::size_t begin = text.find("Plugin DisplacementHandler");
  ASSERT_NE(begin, std::string::npos);
  const std::size_t end = text.find("EndPlugin\n", begin) + 10;
  // The copy is inserted right after the original, so the item now has two identical blocks in a
  // row.
  text.insert(end, text.substr(begin, end - begin));
  const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n')) + 1;
  t.write("twice.lws", text);
  result = runFlexhost({"run", (t / "twice.lws").string(), "--out", (t / "out").string(), "--no-png", "--no-preview"},
                       t.path());
  EXPECT_EQ(result.status, 2) << result.err;
  // The one message must name the file, the duplicate's line and the item, "Tube".
  EXPECT_NE(result.err.find("twice.lws: line " + std::to_string(line) + ": a second Flexwarp on \"Tube\": the module "
                            "takes one per item"),
            std::string::npos)
      << result.err;
}

TEST(LightWaveScenes, AConvertedExamplePlaysSavesAndPlaysAgainByteForByte) {
  TempFolder t;
  const std::string scene = (t / "bend.lws").string();
  ProcessResult result = runFlexhost({"convert", examplePath("bend.json").string(), scene}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  // Converting also writes the item's object under Objects/ beside the new scene.
  ASSERT_TRUE(std::filesystem::exists(t / "Objects/Tube.lwo"));
  // The first run saves its scene into first/, one folder below the objects. The second run
  // therefore only works if lookup climbs to parent folders.
  result = runFlexhost({"run", scene, "--out", (t / "first").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  // The saved scene finds its objects the way LightWave does: in the folders above it.
  result = runFlexhost({"run", (t / "first/bend.lws").string(), "--out", (t / "second").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const auto files = objFiles(t / "first");
  // The frame count of the example is pinned here. The second run must then produce exactly the
  // same names, each byte for byte.
  ASSERT_EQ(files.size(), 49u);
  EXPECT_EQ(objFiles(t / "second"), files);
  for (const auto& name : files) EXPECT_EQ(readText(t / "second" / name), readText(t / "first" / name)) << name;
  // Saving a scene that was itself saved must return identical text: a second save changes
  // nothing.
  EXPECT_EQ(readText(t / "second/bend.lws"), readText(t / "first/bend.lws"));

  // The LightWave scene plays as the JSON scene does (to the float precision of LWO points), and so
  // does the JSON scene converted back from it.
  result = runFlexhost({"run", examplePath("bend.json").string(), "--out", (t / "json").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  result = runFlexhost({"convert", scene, (t / "back.json").string()}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  result = runFlexhost({"run", (t / "back.json").string(), "--out", (t / "back").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  // The first LightWave run is the reference. The original JSON run must agree within 1e-6, and
  // the JSON converted back from the scene within the tighter 1e-9.
  for (const auto& name : files) {
    const Mesh a = readObjFile(t / "json" / name);
    const Mesh b = readObjFile(t / "first" / name);
    const Mesh c = readObjFile(t / "back" / name);
    ASSERT_EQ(a.points.size(), b.points.size());
    ASSERT_EQ(c.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
      for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_NEAR(a.points[i][k], b.points[i][k], 1e-6) << name;
        ASSERT_NEAR(c.points[i][k], b.points[i][k], 1e-9) << name;
      }
    }
  }
}

// The text with every block of the module's servers taken out.
std::string withoutModuleBlocks(const std::string& text) {
  // Scans the text line by line. A final line without a newline still gets one appended.
  std::string out;
  bool inside = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    // inside is raised before the copy and cleared after it, so both the Plugin line and its
    // EndPlugin are dropped. For example, "a\nPlugin X 1 Tavik_Flexwarp\nk\nEndPlugin\nb" becomes
    // "a\nb\n".
    if (line.starts_with("Plugin ") && (line.ends_with(" Tavik_Bendrail") || line.ends_with(" Tavik_Flexwarp"))) inside = true;
    if (!inside) out += line + "\n";
    if (line == "EndPlugin") inside = false;
    // When no newline remains, end is npos: the substr above took the rest of the text, and start
    // jumps to the size to stop the loop.
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

TEST(LightWaveScenes, ASavedSceneKeepsEveryLineTheModuleDidNotWrite) {
  TempFolder t;
  ASSERT_EQ(runFlexhost({"convert", examplePath("bend.json").string(), (t / "made.lws").string()}, t.path()).status, 0);
  std::string text = readText(t / "made.lws");
  // A user's scene: comments, keywords and blocks flexhost does not know, an
  // other plug-in beside the module's, and a first item whose id comes after
  // the others': the host numbers items in id order, so the module's lines
  // still name every item by the file's id.
  const auto insertAfter = [&text](const std::string& anchor, const std::string& lines) {
    const std::size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at + anchor.size(), lines);
  };
  insertAfter("FramesPerSecond 24\n", "// made by hand\nSomeFutureKeyword 1 2 3\n{ Foreign\n  { Nested\n  }\n}\n"
                                      "Plugin MasterHandler 1 SomeMaster\n  anything\nEndPlugin\n");
  // This uses the same anchor as the block above, so these lines land before it. The new null
  // follows the FramesPerSecond line directly, ahead of the hand-written comments.
  insertAfter("FramesPerSecond 24\n", "\nAddNullObject 10000020 Extra Null\nShowObject 6 3\n");
  // Inserting nothing only asserts that the converted scene holds a Flexwarp block with this exact
  // header.
  insertAfter("Plugin DisplacementHandler 1 Tavik_Flexwarp\n", "");
  const std::size_t flexwarp = text.find("EndPlugin\n", text.find("Tavik_Flexwarp"));
  // Adding 10 skips "EndPlugin\n", so the foreign deformer block and the unknown setting follow
  // the Flexwarp block directly.
  text.insert(flexwarp + 10, "Plugin DisplacementHandler 2 OtherDeformer\n\"quoted\" 1\nEndPlugin\nUnknownObjectSetting 4\n");
  // Written in binary so the text, including its line endings, reaches the file unchanged.
  std::ofstream(t / "user.lws", std::ios::binary) << text;

  // --no-obj leaves only the saved scene to compare.
  const ProcessResult result = runFlexhost({"run", (t / "user.lws").string(), "--out", (t / "out").string(), "--no-png", "--no-preview", "--no-obj"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string saved = readText(t / "out/user.lws");
  // Outside the module's own blocks, every hand-added line must survive in place.
  EXPECT_EQ(withoutModuleBlocks(saved), withoutModuleBlocks(text));
  // The module wrote its blocks again, naming anchors by the file's ids.
  EXPECT_EQ(saved, text);
}

TEST(LightWaveScenes, MddCachesHoldTheDeformedPointsInObjectCoordinates) {
  TempFolder t;
  nlohmann::json scene = nlohmann::json::parse(readText(examplePath("bend.json")));
  // Only the Tube item is moved, by (1, 2, 3); the cache check below subtracts exactly this
  // offset.
  for (auto& item : scene["items"]) {
    if (item["name"] == "Tube") item["position"] = {1.0, 2.0, 3.0};
  }
  std::ofstream(t / "moved.json") << scene.dump(2);
  const ProcessResult result = runFlexhost({"run", (t / "moved.json").string(), "--out", (t / "out").string(), "--no-png", "--no-preview",
                                            "--frames", "10-30", "--mdd", (t / "mdd").string()}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Tube.mdd"), std::string::npos) << result.out;
  const lightwave::PointCache cache = lightwave::readMdd(t / "mdd/Tube.mdd");
  // Frames 10 to 30 inclusive make 30 - 10 + 1 = 21 cached frames.
  ASSERT_EQ(cache.frameCount(), 21u);
  for (std::size_t f = 0; f < cache.frameCount(); ++f) {
    // Cache times count from the first exported frame, not from frame 0. Cache frame 20 is at
    // 20/24 ≈ 0.833 s, not 30/24.
    EXPECT_FLOAT_EQ(cache.times[f], static_cast<float>(f / 24.0));
    // Cache frame f holds scene frame f + 10.
    const Mesh mesh = readObjFile(frameOutputPath(t / "out", "Tube", static_cast<int>(f) + 10, 10, 30, "obj"));
    ASSERT_EQ(cache.pointCount, mesh.points.size());
    for (std::size_t p = 0; p < cache.pointCount; ++p) {
      const lightwave::Vector q = cache.point(f, p);
      const Vec3 offset{1.0, 2.0, 3.0};
      for (std::size_t c = 0; c < 3; ++c) {
        // The OBJ holds world points, which equal the cached object point plus the item's
        // position. The tolerance is 1e-5·(1 + |x|), so a coordinate near 100 may differ by
        // 1.01e-3.
        ASSERT_NEAR(q[c] + offset[c], mesh.points[p][c], 1e-5 * (1.0 + std::abs(mesh.points[p][c]))) << f << " " << p;
      }
    }
  }
}

TEST(LightWaveScenes, BadFilesStopWithStatusTwoAndWriteNothing) {
  TempFolder t;
  const std::string cube = readText(kSamples / "simple_cube.lwo");
  const std::string moveX = readText(kSamples / "move_x.lws");
  // The intact cube and a 200-byte prefix of it sit beside the generated scenes, which refer to
  // them by relative name.
  std::ofstream(t / "simple_cube.lwo", std::ios::binary) << cube;
  std::ofstream(t / "cut_cube.lwo", std::ios::binary) << cube.substr(0, 200);
  auto scene = [&](const std::string& name, const std::string& from, const std::string& to) {
    std::string text = moveX;
    // Only the first occurrence of from is replaced, and from must occur in move_x.lws or find
    // returns npos.
    text.replace(text.find(from), from.size(), to);
    std::ofstream(t / name, std::ios::binary) << text;
    return (t / name).string();
  };
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string out = (t / "out").string();
  // The "same kind" case replaces "x" with "x", leaving the scene intact. Its failure comes only
  // from converting a scene to a scene of the same format.
  const std::vector<Case> cases{
      {"missing object", {"run", scene("missing.lws", "simple_cube.lwo", "Objects/none.lwo"), "--out", out}, "Objects/none.lwo\" not found"},
      {"cut object", {"run", scene("cut.lws", "simple_cube.lwo", "cut_cube.lwo"), "--out", out, "--mdd", out + "/mdd"}, "cut_cube.lwo: byte 4: FORM size 552 does not fit"},
      {"missing layer", {"run", scene("layer.lws", "LoadObjectLayer 1", "LoadObjectLayer 4"), "--out", out}, "has no layer 4"},
      {"bad key", {"panel", scene("key.lws", "Key 0 0 0", "Key 0 0 9"), "simple_cube", "--out", out}, "key.lws: line 26: key shape 9"},
      {"convert bad scene", {"convert", scene("conv.lws", "Behaviors 1 1", "Behaviors 1"), (t / "out/x.json").string()}, "conv.lws: line 29: Behaviors needs 2 values"},
      {"convert to the same kind", {"convert", scene("same.lws", "x", "x"), (t / "out/x.lws").string()}, "from a JSON scene to a LightWave scene"},
  };
  // The output folder is never removed between cases. The existence check therefore fails this
  // case and every later one if any case writes output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = runFlexhost(c.arguments, t.path());
    EXPECT_EQ(result.status, 2);
    // Exactly one newline means the whole error is a single line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("flexhost: ")) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(t / "out"));
  }
}

TEST(LightWaveScenes, JsonScenesTakeALayerOfAnObjectFileWithItsWeightMaps) {
  TempFolder t;
  const lightwave::Object object = lightwave::readObject("/usr/share/assimp/models/LWO/LWO2/hierarchy.lwo");
  const lightwave::Layer* weighted = nullptr;
  // The loop keeps overwriting, so weighted ends up as the last layer that carries weight maps.
  for (const lightwave::Layer& layer : object.layers) {
    if (!layer.weightMaps.empty()) weighted = &layer;
  }
  ASSERT_NE(weighted, nullptr);
  // The scene's "layer" value is the layer's number plus one; a layer numbered 2 is written as 3.
  // Frames 0 to 0 give the single output Part_0000.obj.
  const nlohmann::json scene{
      {"frames", {{"first", 0}, {"last", 0}, {"fps", 24}}},
      {"items", {{{"name", "Part"}, {"type", "object"},
                  {"mesh", {{"lwo", "/usr/share/assimp/models/LWO/LWO2/hierarchy.lwo"}, {"layer", weighted->number + 1}}}}}},
      {"servers", nlohmann::json::array()}};
  std::ofstream(t / "layer.json") << scene.dump(2);
  const ProcessResult result = runFlexhost({"run", (t / "layer.json").string(), "--out", (t / "out").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readObjFile(t / "out/Part_0000.obj").points.size(), weighted->points.size());
  // The saved scene names the same layer.
  const nlohmann::json saved = nlohmann::json::parse(readText(t / "out/layer.json"));
  // The saved JSON must keep the same "layer" value it was given.
  EXPECT_EQ(saved["items"][0]["mesh"]["layer"], weighted->number + 1);
}

// The workflow of docs/workflow.md on a LightWave scene: the panels add a
// spline with two anchors (new items with their blocks) and key an anchor
// aside at frame 24 (a changed motion), each save read by the next step.
TEST(LightWaveScenes, TheWorkflowRunsOnALightWaveScene) {
  TempFolder t;
  // Builds the path to a panel script kept in the source tree's examples.
  const auto script = [](const std::string& name) {
    return (std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples/panels" / name).string();
  };
  // The LightWave and JSON scenes run as two parallel chains, each step reading the previous
  // step's saved scene. The JSON chain is the reference for the frames compared below.
  const std::vector<std::vector<std::string>> steps{
      {"convert", examplePath("workflow.json").string(), (t / "workflow.lws").string()},
      {"panel", (t / "workflow.lws").string(), "Tube", "--script", script("workflow_add_spline.json"), "--out", (t / "wf1").string()},
      {"panel", (t / "wf1/workflow.lws").string(), "Spline", "--script", script("workflow_bend.json"), "--out", (t / "wf2").string()},
      {"run", (t / "wf2/workflow.lws").string(), "--out", (t / "wf3").string(), "--no-png", "--no-preview"},
      {"panel", examplePath("workflow.json").string(), "Tube", "--script", script("workflow_add_spline.json"), "--out", (t / "json1").string()},
      {"panel", (t / "json1/workflow.json").string(), "Spline", "--script", script("workflow_bend.json"), "--out", (t / "json2").string()},
      {"run", (t / "json2/workflow.json").string(), "--out", (t / "json3").string(), "--no-png", "--no-preview"},
  };
  // Stops at the first failing step and names its command and input file.
  for (const auto& step : steps) {
    const ProcessResult result = runFlexhost(step, t.path());
    ASSERT_EQ(result.status, 0) << step[0] << " " << step[1] << ": " << result.err;
  }
  const lightwave::Scene wf2 = lightwave::readScene(t / "wf2/workflow.lws");
  // The panels added a spline and its two anchors, so the scene now has six items.
  ASSERT_EQ(wf2.items.size(), 6u);  // tube, spline, two anchors, light, camera
  EXPECT_EQ(wf2.items[1].name, "Spline");
  EXPECT_EQ(wf2.items[1].plugins.at(0).server, "Tavik_Bendrail");
  // The rest pose and the keyed pose agree with the JSON workflow's. (Between them the LightWave
  // anchor moves smoothly from its one key to the new one, where the JSON scene's keys at every
  // frame hold it until frame 24.)
  for (int frame : {0, 24}) {
    const Mesh lw = readObjFile(frameOutputPath(t / "wf3", "Tube", frame, 0, 24, "obj"));
    const Mesh json = readObjFile(frameOutputPath(t / "json3", "Tube", frame, 0, 24, "obj"));
    ASSERT_EQ(lw.points.size(), json.points.size());
    for (std::size_t i = 0; i < lw.points.size(); ++i) {
      for (std::size_t c = 0; c < 3; ++c) ASSERT_NEAR(lw.points[i][c], json.points[i][c], 1e-5) << frame << " " << i;
    }
  }
  // The rest and keyed meshes must differ, so the match above cannot come from both being unbent.
  EXPECT_NE(readText(frameOutputPath(t / "wf3", "Tube", 0, 0, 24, "obj")), readText(frameOutputPath(t / "wf3", "Tube", 24, 0, 24, "obj")));
}

// Opening a panel with no script and saving must write the scene back unchanged, in the same
// format.
TEST(LightWaveScenes, PanelSavesALightWaveSceneAsLightWave) {
  TempFolder t;
  ASSERT_EQ(runFlexhost({"convert", examplePath("bend.json").string(), (t / "bend.lws").string()}, t.path()).status, 0);
  const ProcessResult result = runFlexhost({"panel", (t / "bend.lws").string(), "Rail", "--out", (t / "out").string()}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readText(t / "out/bend.lws"), readText(t / "bend.lws"));
}

}  // namespace
}  // namespace flexhost::test
