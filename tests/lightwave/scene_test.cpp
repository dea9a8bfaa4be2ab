// LWSC reading against every sample scene, the line-for-line save with only
// chosen plug-in blocks replaced, composed scenes read back, content paths,
// and malformed scenes refused with their line.

#include <fstream>

#include <gtest/gtest.h>

#include "samples.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/scene.h"

namespace lightwave {
namespace {

using test::samples;
using test::textOf;

// Maps a sample's base name to its file in the LWS folder, so "move_x" becomes
// samples()/LWS/move_x.lws.
std::filesystem::path sampleScene(const std::string& name) { return samples() / "LWS" / (name + ".lws"); }

// Every sample describes the same small scene, so each file must give the same three items. The
// frame range is checked against each file's own text rather than a constant, so the samples may
// differ there.
TEST(SceneSamples, EverySceneReadsWithItsItems) {
  const auto files = test::sampleFiles(samples() / "LWS", ".lws");
  // Pins the number of samples, so a lost or extra file fails here instead of quietly changing
  // what the loop covers.
  ASSERT_EQ(files.size(), 14u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const Scene scene = readScene(file);
    const std::string text = textOf(file);
    // The offset skips the searched key itself: a newline, the ten letters of FirstFrame and a
    // space make 12, and stoi then reads the digits and stops at the line end. For LastFrame the
    // same count gives 11.
    EXPECT_EQ(scene.firstFrame, std::stoi(text.substr(text.find("\nFirstFrame ") + 12)));
    EXPECT_EQ(scene.lastFrame, std::stoi(text.substr(text.find("\nLastFrame ") + 11)));
    EXPECT_GE(scene.lastFrame, 60);
    EXPECT_EQ(scene.framesPerSecond, 30.0);
    // Items come in file order: the object, then the light, then the camera.
    ASSERT_EQ(scene.items.size(), 3u);
    EXPECT_EQ(scene.items[0].kind, ItemKind::Object);
    EXPECT_EQ(scene.items[0].objectFile, "simple_cube.lwo");
    EXPECT_EQ(scene.items[0].layer, 1);
    EXPECT_EQ(scene.items[0].name, "simple_cube");
    EXPECT_EQ(scene.items[1].kind, ItemKind::Light);
    EXPECT_EQ(scene.items[1].name, "Light");
    EXPECT_EQ(scene.items[2].kind, ItemKind::Camera);
    // Written ids (version 4 and later) and ordinal ids (before) agree here.
    EXPECT_EQ(scene.items[0].id, 0x10000000u);
    EXPECT_EQ(scene.items[1].id, 0x20000000u);
    EXPECT_EQ(scene.items[2].id, 0x30000000u);
    // The light's angles are radians whatever the version: 45 and 35 degrees.
    EXPECT_NEAR(evaluate(scene.items[1].channels[3], 0.0), 0.78539814, 1e-6);
    EXPECT_NEAR(evaluate(scene.items[1].channels[4], 0.0), 0.61086522, 1e-6);
    // The camera carries exactly one plug-in block in every sample.
    EXPECT_EQ(scene.items[2].plugins.size(), 1u);
    // The object path is resolved from the scene file's own folder, where the sample cube sits
    // beside the scenes.
    EXPECT_EQ(resolveContent(scene.items[0].objectFile, file), samples() / "LWS" / "simple_cube.lwo");
  }
}

// One motion saved in three file versions must evaluate alike. Frames run from -10 to 70 in steps
// of 2.5, which gives 33 instants, including times before the first key and after the last. Each
// frame is turned into seconds at 30 per second, so frame 15 is 0.5.
TEST(SceneSamples, VersionsTwoThreeAndFiveOfOneScenePlayAlike) {
  const Scene v5 = readScene(sampleScene("move_x"));
  const Scene v3 = readScene(sampleScene("move_x_oldformat_6"));
  const Scene v2 = readScene(sampleScene("move_x_oldformat_56"));
  EXPECT_EQ(v3.version, 3);
  EXPECT_EQ(v2.version, 2);
  // Reading the oldest version is expected to leave at least one warning.
  EXPECT_FALSE(v2.warnings.empty());
  for (double frame = -10; frame <= 70; frame += 2.5) {
    const double time = frame / 30.0;
    for (std::size_t c = 0; c < kChannels; ++c) {
      const double value = evaluate(v5.items[0].channels[c], time);
      // Version 3 must match version 5 to within 1e-9 on every channel at every instant.
      EXPECT_NEAR(evaluate(v3.items[0].channels[c], time), value, 1e-9) << c << " " << frame;
      // Version 2 keeps 7 digits and no tangents: only its keys agree.
      EXPECT_NEAR(evaluate(v2.items[0].channels[c], v5.items[0].channels[c].keys.back().time), 
                  v5.items[0].channels[c].keys.back().value, 1e-6) << c;
    }
  }
}

// With an empty edit, formatting the parsed scene must give back every sample byte for byte.
TEST(SceneSamples, SavedWithoutEditIsTheFileItself) {
  for (const auto& file : test::sampleFiles(samples() / "LWS", ".lws")) {
    const std::string text = textOf(file);
    EXPECT_EQ(formatScene(parseScene(text, file.string()), {}), text) << file;
  }
  // Line ends and a missing final line end are kept as well.
  const std::string crlf = "LWSC\r\n3\r\n\r\nFirstFrame 0\r\nAddNullObject A b\r\nPivotPosition 1 2 3";
  const Scene scene = parseScene(crlf, "crlf.lws");
  EXPECT_EQ(scene.items[0].name, "A b");
  EXPECT_EQ(scene.items[0].pivot, (Vector{1, 2, 3}));
  EXPECT_EQ(formatScene(scene, {}), crlf);
}

// A scene with the module's blocks on two items, an other plug-in, a block
// whose lines look like scene keywords, and an item without any block.
const char* kModuleScene = R"(LWSC
5

FirstFrame 0
LastFrame 10
FramesPerSecond 24
Plugin MasterHandler 1 SomeMaster
EndPlugin

AddNullObject 10000000 Rail
ShowObject 6 3
ObjectMotion
NumChannels 9
Channel 0
{ Envelope
  2
  Key 0 0 0 0 0 0 0 0 0
  Key 1 1 3 0 0 0 0 0 0
  Behaviors 1 1
}
Plugin CustomObjHandler 1 Tavik_Bendrail
{ Anchors
  Key 1 2 3
}
LoadObjectLayer 1 10000003 other.lwo
"quoted text"
EndPlugin
Plugin CustomObjHandler 2 OtherServer
keep me
EndPlugin

AddNullObject 10000001 Anchor One
ParentItem 10000000
ShadowOptions 7

LoadObjectLayer 1 10000002 Objects/tube.lwo
ObjectMotion
NumChannels 9
Channel 1
{ Envelope
  1
  Key 2 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Plugin DisplacementHandler 1 Tavik_Flexwarp
version 1
EndPlugin
ShadowOptions 7

AddLight 20000000
LightName Sun
Plugin LightHandler 1 DistantLight
EndPlugin
)";

// The MasterHandler block comes before any item, so it belongs to the scene and lands in
// scenePlugins. The four items are Rail, Anchor One, the object loaded from Objects/tube.lwo and
// the light Sun.
TEST(SceneModuleBlocks, CapturedLineByLineWithTheirItem) {
  const Scene scene = parseScene(kModuleScene, "module.lws");
  ASSERT_EQ(scene.items.size(), 4u);
  EXPECT_EQ(scene.scenePlugins.size(), 1u);
  const Item& rail = scene.items[0];
  ASSERT_EQ(rail.plugins.size(), 2u);
  EXPECT_EQ(rail.plugins[0].handlerClass, "CustomObjHandler");
  EXPECT_EQ(rail.plugins[0].index, 1);
  EXPECT_EQ(rail.plugins[0].server, "Tavik_Bendrail");
  // A block's lines are kept verbatim up to EndPlugin. So a LoadObjectLayer line inside it starts
  // no new item, and braces inside it are not read as an envelope. The header and EndPlugin lines
  // are not among the kept lines.
  EXPECT_EQ(rail.plugins[0].lines,
            (std::vector<std::string>{"{ Anchors", "  Key 1 2 3", "}", "LoadObjectLayer 1 10000003 other.lwo", "\"quoted text\""}));
  EXPECT_EQ(scene.items[1].name, "Anchor One");
  // ParentItem ids are hexadecimal text, so 10000000 reads as 0x10000000.
  EXPECT_EQ(scene.items[1].parent, 0x10000000u);
  EXPECT_EQ(scene.items[2].objectFile, "Objects/tube.lwo");
  // For LoadObjectLayer the item id is the field after the layer number.
  EXPECT_EQ(scene.items[2].id, 0x10000002u);
  // Channel 1 has a single key of value 2, so it holds 2 at any time, here 5 seconds.
  EXPECT_EQ(evaluate(scene.items[2].channels[1], 5.0), 2.0);
  EXPECT_EQ(evaluate(scene.items[2].channels[6], 5.0), 1.0);  // absent scale channels are 1
  // Rail's channel 0 runs from value 0 at time 0 to value 1 at time 1; midway, at 0.5, the test
  // expects 0.5.
  EXPECT_EQ(evaluate(rail.channels[0], 0.5), 0.5);
  ASSERT_EQ(scene.items[2].plugins.size(), 1u);
  EXPECT_EQ(scene.items[2].plugins[0].lines, std::vector<std::string>{"version 1"});
  EXPECT_EQ(scene.items[3].name, "Sun");
}

// servers names the blocks the save may touch. Item 0's Bendrail block is replaced, and item 1,
// which had no block, gains one. Item 2's Flexwarp block is dropped because its server is listed
// but no block is given for index 2. OtherServer and the scene-level block are not listed, so they
// stay as they were.
TEST(SceneModuleBlocks, SaveReplacesOnlyTheModulesBlocks) {
  const Scene scene = parseScene(kModuleScene, "module.lws");
  SceneEdit edit;
  edit.servers = {"Tavik_Bendrail", "Tavik_Flexwarp"};
  edit.itemBlocks[0] = {"Plugin CustomObjHandler 1 Tavik_Bendrail", "new rail", "EndPlugin"};
  edit.itemBlocks[1] = {"Plugin DisplacementHandler 1 Tavik_Flexwarp", "new warp", "EndPlugin"};
  // Item 2 loses its Flexwarp.
  const std::string saved = formatScene(scene, edit);
  std::string expected = kModuleScene;
  // Edits the expected text in place. The assertion makes a piece missing from the expectation
  // fail with its text, instead of leaving the expectation silently unchanged.
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("Plugin CustomObjHandler 1 Tavik_Bendrail\n{ Anchors\n  Key 1 2 3\n}\nLoadObjectLayer 1 10000003 other.lwo\n\"quoted text\"\nEndPlugin\n",
          "Plugin CustomObjHandler 1 Tavik_Bendrail\nnew rail\nEndPlugin\n");
  // A new block goes after the item's parent line, before its other settings.
  replace("ParentItem 10000000\n", "ParentItem 10000000\nPlugin DisplacementHandler 1 Tavik_Flexwarp\nnew warp\nEndPlugin\n");
  replace("Plugin DisplacementHandler 1 Tavik_Flexwarp\nversion 1\nEndPlugin\n", "");
  EXPECT_EQ(saved, expected);

  // New items go after the last object, before the lights.
  SceneEdit add;
  // The added item's lines, the trailing empty string among them.
  add.addedItems = {"AddNullObject 10000004 Added", ""};
  const std::string withItem = formatScene(scene, add);
  EXPECT_LT(withItem.find("AddNullObject 10000004 Added"), withItem.find("AddLight"));
  EXPECT_GT(withItem.find("AddNullObject 10000004 Added"), withItem.find("Objects/tube.lwo"));
  // The added item reads back as a fifth item.
  EXPECT_EQ(parseScene(withItem, "added.lws").items.size(), 5u);

  // A changed motion replaces the item's motion lines and nothing else.
  Item moved = scene.items[2];
  // Key takes the value first, then the time. The new channel runs from value 0 at time 0 to value
  // 3 at time 2, so at time 1 it gives 0 + 3 × 1/2 = 1.5.
  moved.channels[0] = Envelope{{Key{0, 0, Shape::Linear}, Key{3, 2, Shape::Linear}}};
  SceneEdit motion;
  // motionLines renders the item's whole motion as text; the map key 2 is the item's index in the
  // scene.
  motion.itemMotions[2] = motionLines(moved);
  const Scene withMotion = parseScene(formatScene(scene, motion), "motion.lws");
  EXPECT_EQ(evaluate(withMotion.items[2].channels[0], 1.0), 1.5);
  // Channel 1 is also read from the new lines, yet it still holds its single value 2.
  EXPECT_EQ(evaluate(withMotion.items[2].channels[1], 1.0), 2.0);
  EXPECT_EQ(withMotion.items[2].plugins.size(), 1u);
  // Items without an entry in itemMotions keep their channels.
  EXPECT_EQ(withMotion.items[0].channels, scene.items[0].channels);
  // Item 2's old motion took 8 lines: ObjectMotion, NumChannels, Channel, the opening brace, the
  // key count, one Key, Behaviors and the closing brace. The new lines take the place of those 8.
  EXPECT_EQ(withMotion.lines.size(), scene.lines.size() - 8 + motion.itemMotions[2].size());
}

// A scene built in memory, with no source text, must survive composeScene and then parseScene. It
// holds mixed key shapes, a Hermite key with six extra values, two behaviours, a name with spaces,
// a parent, and plug-in lines that look like an open and a closing brace.
TEST(SceneCompose, ReadsBackAsComposed) {
  Scene scene;
  scene.firstFrame = 1;
  scene.lastFrame = 48;
  scene.previewFirstFrame = 1;
  scene.previewLastFrame = 48;
  scene.framesPerSecond = 24;
  Item tube;
  tube.kind = ItemKind::Object;
  tube.id = 0x10000000;
  tube.objectFile = "Objects/tube.lwo";
  tube.name = "tube";
  tube.pivot = {0.5, 0, -1.25};
  tube.channels[0] = Envelope{{Key{0, 0, Shape::TCB}, Key{1.5, 1, Shape::Hermite, {0, 0, 0, 0.25, -0.5, 0}},
                               Key{-2, 2, Shape::Linear}, Key{3, 2.5, Shape::Stepped}},
                              Behavior::Repeat, Behavior::OffsetRepeat};
  tube.plugins.push_back({"DisplacementHandler", 1, "Tavik_Flexwarp", {"a b", "{ c", "}"}});
  Item anchor;
  anchor.kind = ItemKind::Null;
  anchor.id = 0x10000001;
  anchor.name = "Anchor with spaces";
  anchor.parent = 0x10000000;
  anchor.channels[4] = Envelope::constant(0.1);
  Item camera;
  camera.kind = ItemKind::Camera;
  camera.id = 0x30000000;
  camera.name = "Camera";
  scene.items = {tube, anchor, camera};

  // The composed text reads back as version 5.
  const Scene read = parseScene(composeScene(scene), "composed.lws");
  EXPECT_EQ(read.version, 5);
  EXPECT_EQ(read.firstFrame, 1);
  EXPECT_EQ(read.lastFrame, 48);
  EXPECT_EQ(read.framesPerSecond, 24.0);
  ASSERT_EQ(read.items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.items[i].kind, scene.items[i].kind);
    EXPECT_EQ(read.items[i].id, scene.items[i].id);
    EXPECT_EQ(read.items[i].name, scene.items[i].name);
    EXPECT_EQ(read.items[i].parent, scene.items[i].parent);
    EXPECT_EQ(read.items[i].pivot, scene.items[i].pivot);
    // For the camera only the first 6 channels are compared; the other items compare all
    // kChannels.
    const std::size_t channels = scene.items[i].kind == ItemKind::Camera ? 6 : kChannels;
    for (std::size_t c = 0; c < channels; ++c) EXPECT_EQ(read.items[i].channels[c], scene.items[i].channels[c]) << c;
  }
  EXPECT_EQ(read.items[0].objectFile, "Objects/tube.lwo");
  ASSERT_EQ(read.items[0].plugins.size(), 1u);
  EXPECT_EQ(read.items[0].plugins[0].lines, scene.items[0].plugins[0].lines);
}

// Builds a small content tree in the temporary folder. The tree is removed first, so files left by
// an earlier run cannot satisfy a lookup.
TEST(SceneContent, ObjectsAreFoundAsLightWaveFindsContent) {
  const auto root = std::filesystem::temp_directory_path() / "lightwave_content_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Scenes" / "Shots");
  std::filesystem::create_directories(root / "Objects");
  std::ofstream(root / "Objects" / "tube.lwo") << "x";
  std::ofstream(root / "Scenes" / "Shots" / "near.lwo") << "x";
  const auto scene = root / "Scenes" / "Shots" / "shot.lws";
  // Objects/tube.lwo lies neither in the scene's folder nor in its parent, but two levels up, and
  // is still found.
  EXPECT_EQ(resolveContent("Objects/tube.lwo", scene), root / "Objects" / "tube.lwo");
  // A backslash separator finds the same file.
  EXPECT_EQ(resolveContent("Objects\\tube.lwo", scene), root / "Objects" / "tube.lwo");
  EXPECT_EQ(resolveContent("near.lwo", scene), root / "Scenes" / "Shots" / "near.lwo");
  // A third argument names a folder to look in, so a bare name is found there.
  EXPECT_EQ(resolveContent("tube.lwo", scene, root / "Objects"), root / "Objects" / "tube.lwo");
  // An absolute path comes back as it is.
  EXPECT_EQ(resolveContent((root / "Objects" / "tube.lwo").string(), scene), root / "Objects" / "tube.lwo");
  try {
    resolveContent("Objects/missing.lwo", scene);
    ADD_FAILURE() << "found a missing file";
  } catch (const FileError& error) {
    // The error must name the path as it was written in the scene.
    EXPECT_NE(std::string(error.what()).find("Objects/missing.lwo"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(root);
}

TEST(SceneReader, BlocksLeftOpenAreClosedBeforeTheNextItemWithAWarning) {
  const std::string text =
      "LWSC\r\n5\n\nAddNullObject 10000000 A\nPlugin CustomObjHandler 1 Tavik_Bendrail\nx\n\n"
      "AddNullObject 10000001 B\r\n{ Open\n  y\nAddNullObject 10000002 C\nPlugin DisplacementHandler 1 Other\nz\nEndPlugin\n"
      "Plugin DisplacementHandler 2 Last\nw";
  const Scene scene = parseScene(text, "open.lws");
  ASSERT_EQ(scene.items.size(), 3u);
  ASSERT_EQ(scene.items[0].plugins.size(), 1u);
  EXPECT_EQ(scene.items[0].plugins[0].lines, std::vector<std::string>{"x"});
  // closedByReader marks a block whose close the reader supplied; the unchanged save below still
  // writes no EndPlugin for it.
  EXPECT_TRUE(scene.items[0].plugins[0].closedByReader);
  // C's first block is properly closed; its second runs to the end of the file.
  ASSERT_EQ(scene.items[2].plugins.size(), 2u);
  EXPECT_EQ(scene.items[2].plugins[0].lines, std::vector<std::string>{"z"});
  EXPECT_EQ(scene.items[2].plugins[1].lines, std::vector<std::string>{"w"});
  EXPECT_EQ(scene.warnings,
            (std::vector<std::string>{
                "line 5 (null A): plug-in block Tavik_Bendrail has no EndPlugin; closed by the reader before line 8",
                "line 9 (null B): block \"{ Open\" is never closed; closed by the reader before line 11",
                "line 15 (null C): plug-in block Last has no EndPlugin; closed by the reader before the end of the file (line 16)"}));
  // Nothing changed: the file comes back as it was, line ends and all.
  EXPECT_EQ(formatScene(scene, {}), text);
}

// Each bad text must throw FileError with a message that starts "bad.lws: line N: " and contains
// the problem words.
TEST(SceneReader, MalformedScenesNameTheFileTheLineAndTheProblem) {
  const std::string head = "LWSC\n5\n\nFirstFrame 0\nLastFrame 10\n";
  struct Case {
    const char* name;
    std::string text;
    const char* place;
    const char* problem;
  };
  const Case cases[] = {
      {"not a scene", "LWOB\n3\n", "line 1", "not a LightWave scene"},
      {"version 1", "LWSC\n1\n", "line 2", "version 1"},
      {"version 9", "LWSC\n9\n", "line 2", "version 9"},
      {"unclosed envelope", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  1\n", "line 8", "never closed"},
      {"binary bytes", head + "Last\x01" "Frame 3\n", "line 6", "byte 0x01 at column 5 is not text"},
      {"integer out of range", head + "LastFrame 2000000000\n", "line 6", "\"2000000000\" is out of range"},
      {"integer past 64 bits", head + "LastFrame 99999999999999999999\n", "line 6", "is out of range"},
      {"too many keys", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  99\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n",
       "line 9", "key count 99"},
      {"fewer keys", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  2\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n",
       "line 12", "its count says 2"},
      {"keys out of order", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  2\n  Key 0 1 0 0 0 0 0 0 0\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n",
       "line 11", "before the previous key"},
      {"bad shape", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  1\n  Key 0 0 9 0 0 0 0 0 0\n  Behaviors 1 1\n}\n",
       "line 10", "shape 9"},
      {"bad behaviour", head + "AddNullObject 10000000 A\nChannel 0\n{ Envelope\n  1\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 7\n}\n",
       "line 11", "behaviours"},
      {"no envelope", head + "AddNullObject 10000000 A\nChannel 0\nKey 0\n", "line 8", "{ Envelope"},
      {"missing parent", head + "AddNullObject 10000000 A\nParentItem 10000007\n", "line 7", "names no item"},
      {"parent loop", head + "AddNullObject 10000000 A\nParentItem 10000001\nAddNullObject 10000001 B\nParentItem 10000000\n",
       "line 7", "own ancestor"},
      {"same id twice", head + "AddNullObject 10000000 A\nAddNullObject 10000000 B\n", "line 7", "used twice"},
      {"bad number", head + "FramesPerSecond fast\n", "line 6", "\"fast\" is not a number"},
      {"zero fps", head + "FramesPerSecond 0\n", "line 6", "greater than 0"},
      {"layer 0", head + "LoadObjectLayer 0 10000000 a.lwo\n", "line 6", "layer 0"},
      {"keyword before items", head + "PivotPosition 0 0 0\n", "line 6", "before any item"},
      {"short pivot", head + "AddNullObject 10000000 A\nPivotPosition 1 2\n", "line 7", "needs 3 values"},
  };
  // Reaching ADD_FAILURE means the parser accepted the text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parseScene(c.text, "bad.lws");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("bad.lws: " + std::string(c.place) + ": ")) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

TEST(SceneReader, WarnsOfWhatItCannotPlay) {
  const Scene scene = parseScene(
      "LWSC\n5\nAddNullObject 10000000 A\nPivotRotation 0.5 0 0\nTargetItem 10000000\nHController 1\n"
      "Plugin ItemMotionHandler 1 Oscillator\nEndPlugin\n",
      "warn.lws");
  ASSERT_EQ(scene.warnings.size(), 4u);
  EXPECT_NE(scene.warnings[0].find("line 4 (null A): pivot rotation"), std::string::npos) << scene.warnings[0];
  EXPECT_NE(scene.warnings[3].find("Oscillator"), std::string::npos) << scene.warnings[3];
}

}  // namespace
}  // namespace lightwave
