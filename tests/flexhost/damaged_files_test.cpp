// Damaged and extreme files by class: every one stops the command with exit
// status 2 and one line naming the file, the place and the cause, and nothing
// is written. Files the reader can recover (blocks left open) play with a
// warning naming both lines, and the save keeps every line of the file.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scene/lightwave/scene.h"
#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

const std::filesystem::path kSamples = "/usr/share/assimp/models/LWS";

// IFF pieces, big-endian as LightWave writes them.
std::string u2(std::uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string u4(std::uint32_t v) { return u2(static_cast<std::uint16_t>(v >> 16)) + u2(static_cast<std::uint16_t>(v)); }
std::string f4(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return u4(bits);
}
std::string chunk(const std::string& id, const std::string& data) {
  return id + u4(static_cast<std::uint32_t>(data.size())) + data + (data.size() % 2 != 0 ? std::string(1, '\0') : "");
}
std::string form(const std::string& type, const std::string& chunks) {
  return "FORM" + u4(static_cast<std::uint32_t>(chunks.size() + 4)) + type + chunks;
}
std::string points(const std::vector<std::array<float, 3>>& list) {
  std::string data;
  for (const auto& p : list) data += f4(p[0]) + f4(p[1]) + f4(p[2]);
  return data;
}
const std::vector<std::array<float, 3>> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A sparse file of `size` bytes: as large as asked without taking the disk.
std::filesystem::path sparse(const std::filesystem::path& file, std::uintmax_t size, const std::string& head = "") {
  std::ofstream(file, std::ios::binary) << head;
  std::filesystem::resize_file(file, size);
  return file;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// move_x.lws with its object line pointing at `object`.
std::string sceneNaming(const std::string& object) {
  return replaced(readText(kSamples / "move_x.lws"), "simple_cube.lwo", object);
}

struct DamagedCase {
  const char* kind;  // the class
  const char* what;
  // Writes the case's files into the folder; returns the scene to run.
  std::function<std::filesystem::path(const TempFolder&)> prepare;
  std::string file;     // the file the message names (its name)
  std::string problem;  // the cause, as the message says it
};

std::vector<DamagedCase> damagedCases() {
  const std::string cube = readText(kSamples / "simple_cube.lwo");
  const std::string moveX = readText(kSamples / "move_x.lws");
  auto lws = [](std::string name, std::string text) {
    return [name, text](const TempFolder& t) { return t.write(name, text); };
  };
  auto withObject = [&](std::string objectName, std::string bytes) {
    return [=](const TempFolder& t) {
      t.write(objectName, bytes);
      return t.write("scene.lws", sceneNaming(objectName));
    };
  };
  // Made when the case runs: the big texts cost nothing to the other tests of the suite.
  auto manyLines = [](const TempFolder& t) {
    std::string text = "LWSC\n3\n";
    text.append(lightwave::kMaxSceneLines, '\n');
    return t.write("lines.lws", text);
  };
  auto manyItems = [](const TempFolder& t) {
    std::string text = "LWSC\n3\n\n";
    for (std::size_t i = 0; i <= lightwave::kMaxSceneItems; ++i) text += "AddNullObject N\n";
    return t.write("items.lws", text);
  };
  std::string garbage = "LWSC\n3\n";
  std::uint32_t state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1664525u + 1013904223u;
    garbage += static_cast<char>(state >> 24);
  }
  return {
      {"size", "scene past the limit (1.5 GB of zeros)",
       [](const TempFolder& t) { return sparse(t / "zeros.lws", std::uintmax_t{1536} << 20); }, "zeros.lws",
       "is larger than the limit of 256 MiB"},
      {"size", "JSON scene past the limit",
       [](const TempFolder& t) { return sparse(t / "big.json", std::uintmax_t{300} << 20, "{"); }, "big.json",
       "larger than the limit of 256 MiB"},
      {"size", "object past the limit",
       [&](const TempFolder& t) {
         sparse(t / "big.lwo", (std::uintmax_t{1} << 30) + 2, "FORM");
         return t.write("scene.lws", sceneNaming("big.lwo"));
       },
       "big.lwo", "is larger than the limit of 1024 MiB"},
      {"size", "more lines than a scene may hold", manyLines, "lines.lws",
       "more than the limit of 8000000"},
      {"size", "more items than a scene may hold", manyItems, "items.lws: line 200004",
       "more than 200000 items"},
      {"device", "scene that never ends (/dev/zero)",
       [](const TempFolder& t) {
         std::filesystem::create_symlink("/dev/zero", t / "zero.lws");
         return t / "zero.lws";
       },
       "zero.lws", "not a regular file"},
      {"folder", "scene that is a folder",
       [](const TempFolder& t) {
         std::filesystem::create_directories(t / "folder.lws");
         return t / "folder.lws";
       },
       "folder.lws", "is a folder"},
      {"folder", "object that is a folder",
       [&](const TempFolder& t) {
         std::filesystem::create_directories(t / "Objects" / "cube.lwo");
         return t.write("scene.lws", sceneNaming("Objects/cube.lwo"));
       },
       "scene.lws", "object file \"Objects/cube.lwo\" is a folder"},
      {"truncation", "object cut short", withObject("cut.lwo", cube.substr(0, 200)), "cut.lwo: byte 4",
       "does not fit the file of 200 bytes"},
      {"truncation", "scene cut inside an envelope", lws("cut.lws", moveX.substr(0, moveX.find("  Key 0 0 0"))),
       "cut.lws: line 24", "is never closed"},
      {"counts", "polygon naming a point past the layer",
       withObject("index.lwo", form("LWO2", chunk("PNTS", points(kTriangle)) +
                                                chunk("POLS", "FACE" + u2(3) + u2(0) + u2(1) + u2(7)))),
       "index.lwo: chunk POLS", "point index 7 is beyond the 3 points"},
      {"counts", "LWOB detail polygons that do not fit",
       withObject("detail.lwo", form("LWOB", chunk("PNTS", points(kTriangle)) +
                                                 chunk("POLS", u2(3) + u2(0) + u2(1) + u2(2) + u2(0xFFFF) + u2(50)))),
       "detail.lwo: chunk POLS", "detail polygon count 50 does not fit"},
      {"counts", "key count larger than the envelope", lws("keys.lws", replaced(moveX, "{ Envelope\n  3\n", "{ Envelope\n  30\n")),
       "keys.lws: line 25", "key count 30 does not fit"},
      {"counts", "frame number out of range", lws("range.lws", replaced(moveX, "LastFrame 60", "LastFrame 2000000000")),
       "range.lws: line 6", "\"2000000000\" is out of range"},
      {"non-finite", "object point that is not a number",
       withObject("nan.lwo", form("LWO2", chunk("PNTS", points({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 0}, {0, std::numeric_limits<float>::infinity(), 0}})))),
       "nan.lwo: chunk PNTS", "point 1 is not finite (nan, 1, 0)"},
      {"non-finite", "key value that is not a number", lws("nan.lws", replaced(moveX, "Key 0 0 0", "Key nan 0 0")),
       "nan.lws: line 26", "key value \"nan\" is not a number"},
      {"garbage", "random bytes after a scene header", lws("random.lws", garbage), "random.lws: line 3",
       "is not text (binary data where a scene line is expected)"},
      {"garbage", "random bytes as an object", withObject("random.lwo", garbage), "random.lwo: byte 0",
       "not an IFF file"},
  };
}

class DamagedFiles : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFiles, StopWithStatusTwoAndOneLineNamingFilePlaceAndCause) {
  const DamagedCase& c = GetParam();
  TempFolder t;
  const std::filesystem::path scene = c.prepare(t);
  const ProcessResult result = runFlexhost(
      {"run", scene.string(), "--out", (t / "out").string(), "--mdd", (t / "out/mdd").string(), "--no-png"}, t.path());
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("flexhost: ")) << result.err;
  EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(c.problem), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty()) << result.out;
  EXPECT_FALSE(std::filesystem::exists(t / "out"));
}

INSTANTIATE_TEST_SUITE_P(ByClass, DamagedFiles, ::testing::ValuesIn(damagedCases()), [](const auto& info) {
  std::string name = std::string(info.param.kind) + "_" + info.param.what;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});


std::size_t lineAt(const std::string& text, std::size_t offset);

std::size_t lineOf(const std::string& text, const std::string& piece) {
  const std::size_t at = text.find(piece);
  EXPECT_NE(at, std::string::npos) << piece;
  return lineAt(text, at);
}

// The line (from 1) that holds the byte at `offset`.
std::size_t lineAt(const std::string& text, std::size_t offset) {
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) + 1;
}

std::string removed(std::string text, std::size_t at, std::size_t length) { return text.erase(at, length); }

// The lines of a scene outside the module's blocks, as the reader sees them.
std::vector<std::string> linesBesideModuleBlocks(const std::string& text) {
  const lightwave::Scene scene = lightwave::parseScene(text, "scene.lws");
  std::vector<bool> module(scene.lines.size(), false);
  for (const lightwave::Item& item : scene.items) {
    for (const lightwave::PluginBlock& block : item.plugins) {
      if (!block.server.starts_with("Tavik_")) continue;
      for (std::size_t i = block.line; i <= block.endLine; ++i) module[i] = true;
    }
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < scene.lines.size(); ++i) {
    if (!module[i]) kept.push_back(scene.lines[i]);
  }
  return kept;
}

// A module block without EndPlugin used to swallow the next items and their
// blocks: the mesh was not deformed and the save lost their lines.
TEST(RecoveredFiles, AModuleBlockWithoutEndPluginEndsBeforeTheNextItem) {
  TempFolder t;
  ASSERT_EQ(runFlexhost({"convert", examplePath("bend.json").string(), (t / "bend.lws").string()}, t.path()).status, 0);
  const std::string whole = readText(t / "bend.lws");
  const std::size_t end = whole.find("EndPlugin\n", whole.find("Tavik_Bendrail"));
  const std::string open = removed(whole, end, 10);
  t.write("open.lws", open);
  const std::size_t pluginLine = lineOf(open, "Plugin CustomObjHandler 1 Tavik_Bendrail");
  const std::size_t nextItem = lineAt(open, std::min(open.find("\nAddNullObject", end), open.find("\nLoadObjectLayer", end)) + 1);

  const std::vector<std::string> quiet{"--no-png", "--no-preview"};
  auto run = [&](const std::string& scene, const std::string& out) {
    std::vector<std::string> arguments{"run", (t / scene).string(), "--out", (t / out).string()};
    arguments.insert(arguments.end(), quiet.begin(), quiet.end());
    return runFlexhost(arguments, t.path());
  };
  const ProcessResult intact = run("bend.lws", "intact");
  ASSERT_EQ(intact.status, 0) << intact.err;
  const ProcessResult recovered = run("open.lws", "recovered");
  ASSERT_EQ(recovered.status, 0) << recovered.err;
  EXPECT_NE(recovered.err.find("warning: " + (t / "open.lws").string() + ": line " + std::to_string(pluginLine) +
                               " (null Rail): plug-in block Tavik_Bendrail has no EndPlugin; closed by the reader before line " +
                               std::to_string(nextItem)),
            std::string::npos)
      << recovered.err;
  // Played as the intact scene plays: the tube bends.
  EXPECT_EQ(readText(t / "recovered/Tube_0048.obj"), readText(t / "intact/Tube_0048.obj"));
  // Saved with every line of the file; the module's block now ends.
  const std::string saved = readText(t / "recovered/open.lws");
  EXPECT_EQ(linesBesideModuleBlocks(saved), linesBesideModuleBlocks(open));
  EXPECT_EQ(saved, whole);
}

// Blocks of other servers, and blocks flexhost skips, are closed the same
// way and saved exactly as they were, the missing closer still missing.
TEST(RecoveredFiles, OtherBlocksLeftOpenPlayWithAWarningAndSaveAsTheyWere) {
  TempFolder t;
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");
  const std::string moveX = readText(kSamples / "move_x.lws");
  struct Case {
    const char* what;
    std::string text;
    std::string warning;
  } cases[] = {
      {"camera plug-in at the end of the file", replaced(moveX, "Perspective\nEndPlugin\n", "Perspective\n"),
       "line 395 (camera Camera): plug-in block Perspective has no EndPlugin; closed by the reader before the end of the "
       "file (line 471)"},
      {"unknown block before the next item",
       replaced(moveX, "AddLight 20000000\n", "{ Unclosed\n  stuff\nAddLight 20000000\n"),
       "(object simple_cube): block \"{ Unclosed\" is never closed; closed by the reader before line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.write("scene.lws", c.text);
    std::filesystem::remove_all(t / "out");
    const ProcessResult result =
        runFlexhost({"run", (t / "scene.lws").string(), "--out", (t / "out").string(), "--no-png", "--no-preview"}, t.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    EXPECT_EQ(readText(t / "out/scene.lws"), c.text);
  }
}

// Line ends stay as each line had them, also in a file that mixes them.
TEST(RecoveredFiles, MixedLineEndsAreKeptLineByLine) {
  TempFolder t;
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");
  std::string text = readText(kSamples / "move_x.lws");
  for (std::size_t at = text.find('\n'), n = 0; at != std::string::npos; at = text.find('\n', at + 2), ++n) {
    if (n % 3 == 1) text.insert(at, "\r");
  }
  t.write("mixed.lws", text);
  const ProcessResult result =
      runFlexhost({"run", (t / "mixed.lws").string(), "--out", (t / "out").string(), "--no-png", "--no-preview"}, t.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readText(t / "out/mixed.lws"), text);
}

#if defined(__SANITIZE_ADDRESS__)
#define FLEXMORPH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLEXMORPH_ASAN 1
#endif
#endif

// flexhost under a 3 GB address-space limit, as on a small machine: a file
// whose contents do not fit ends in a message and status 2, never an abort.
TEST(AddressSpaceLimit, FilesThatDoNotFitEndInAMessageNotAnAbort) {
#ifdef FLEXMORPH_ASAN
  GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory and cannot start under a 3 GB address-space limit";
#else
  TempFolder t;
  const std::vector<std::string> limit{"prlimit", "--as=" + std::to_string(std::uint64_t{3} << 30), "--"};
  // Just under the object limit of 1 GiB: about 89 million points at zero,
  // which take twice as many bytes again once read: more than the limit allows.
  const std::uint32_t pointBytes = ((1023u << 20) - 20) / 12 * 12;
  sparse(t / "huge.lwo", 20 + std::uintmax_t{pointBytes}, "FORM" + u4(pointBytes + 12) + "LWO2PNTS" + u4(pointBytes));
  t.write("huge.lws", sceneNaming("huge.lwo"));
  sparse(t / "zeros.lws", std::uintmax_t{1536} << 20);
  struct Case {
    std::string scene;
    int status;
    std::string message;
  } cases[] = {
      {"huge.lws", 2, "out of memory"},
      {"zeros.lws", 2, "is larger than the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const ProcessResult result =
        runFlexhost({"run", (t / c.scene).string(), "--out", (t / "out").string(), "--no-png"}, t.path(), limit);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(t / "out"));
  }
  // The limit itself leaves room for a scene that fits.
  std::filesystem::copy_file(kSamples / "simple_cube.lwo", t / "simple_cube.lwo");
  t.write("move_x.lws", readText(kSamples / "move_x.lws"));
  const ProcessResult played =
      runFlexhost({"run", (t / "move_x.lws").string(), "--out", (t / "played").string(), "--no-png", "--no-preview"},
                  t.path(), limit);
  EXPECT_EQ(played.status, 0) << played.err;
#endif
}

}  // namespace
}  // namespace flexhost::test
