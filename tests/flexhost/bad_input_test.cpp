// Bad input stops a run before anything is written: one line on standard
// error naming the file and the problem, exit status 2, no output folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flexhost/flexhost_process.h"

namespace flexhost::test {
namespace {

// Drops one final newline, so any newline left in the message means it ran over more than one
// line.
std::string withoutNewline(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A fragment, not a document: the "items" member with its trailing comma, spliced in by scene().
// Rail is a null with anchor children A0 and A1; Tube is a meshed object.
const char* const kGoodItems = R"(
  "items": [
    {"name": "Rail", "type": "null"},
    {"name": "A0", "type": "null", "parent": "Rail", "position": [0, 0, 0]},
    {"name": "A1", "type": "null", "parent": "Rail", "position": [0, 0, 2]},
    {"name": "Tube", "type": "object", "mesh": {"tube": {"length": 2, "radius": 0.1, "rings": 3, "segments": 4}}}
  ],)";

struct BadInputCase {
  const char* what;
  // Files written into the test folder first (name, text).
  std::vector<std::pair<std::string, std::string>> files;
  // Arguments after "run"; "@" stands for the test folder.
  std::vector<std::string> arguments;
  // The file named in the message (relative to the test folder) and the problem.
  std::string namedFile;
  std::string problem;
};

// Builds a whole scene: frames 0 to 2, the items fragment, then the servers array, so items must
// end in a comma; scene(items, "") gives an empty servers array.
std::string scene(const std::string& items, const std::string& servers) {
  return "{\"frames\": {\"first\": 0, \"last\": 2}," + items + "\n  \"servers\": [" + servers + "]}\n";
}

// Servers that match kGoodItems, so the module cases that use them fail only on the module.
const std::string kGoodServers =
    R"({"server": "Bendrail", "item": "Rail", "anchors": ["A0", "A1"]},
       {"server": "Flexwarp", "item": "Tube", "splines": ["Rail"]})";

std::vector<BadInputCase> badInputCases() {
  return {
      {"missing scene file", {}, {"@/absent.json"}, "absent.json", "cannot read"},
      {"scene that is a folder", {{"folder.json/x", ""}}, {"@/folder.json"}, "folder.json", "cannot read"},
      {"JSON that does not parse",
       {{"broken.json", "{\n  \"frames\": {\"first\": 0,, \"last\": 2}\n}\n"}},
       {"@/broken.json"},
       "broken.json:2:",
       "invalid JSON"},
      {"unknown anchor item",
       {{"unknown.json",
         scene(kGoodItems, R"({"server": "Bendrail", "item": "Rail", "anchors": ["A0", "A9"]})")}},
       {"@/unknown.json"},
       "unknown.json",
       "unknown item \"A9\""},
      {"unknown server item",
       {{"unknown_server.json", scene(kGoodItems, R"({"server": "Flexwarp", "item": "Pipe", "splines": ["Rail"]})")}},
       {"@/unknown_server.json"},
       "unknown_server.json",
       "unknown item \"Pipe\""},
      {"missing module file",
       {{"good.json", scene(kGoodItems, kGoodServers)}},
       {"@/good.json", "--module", "@/nowhere/Flexmorph.p"},
       "nowhere/Flexmorph.p",
       "module file not found"},
      {"module file that is no module",
       {{"good.json", scene(kGoodItems, kGoodServers)}, {"fake.p", "not a library\n"}},
       {"@/good.json", "--module", "@/fake.p"},
       "fake.p",
       "not a loadable module"},
      {"mesh without points",
       {{"empty.obj", "# nothing here\n"},
        {"hollow.json",
         scene(R"(
  "items": [{"name": "Hollow", "type": "object", "mesh": {"obj": "empty.obj"}}],)",
               "")}},
       {"@/hollow.json"},
       "empty.obj",
       "the mesh has no points"},
  };
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, OneLineNamingFileAndProblemExitTwoNothingWritten) {
  const BadInputCase& c = GetParam();
  TempFolder folder;
  for (const auto& [name, text] : c.files) folder.write(name, text);
  const std::string at = folder.path().string();
  std::vector<std::string> arguments{"run"};
  // "@" is swapped for the folder path: "@/absent.json" becomes the folder path plus
  // "/absent.json".
  for (std::string a : c.arguments) {
    if (a.starts_with("@")) a = at + a.substr(1);
    arguments.push_back(a);
  }
  // The output folder is always inside the test folder, so the last check can see whether the run
  // made it.
  arguments.push_back("--out");
  arguments.push_back(at + "/out");

  const ProcessResult result = runFlexhost(arguments, folder.path());
  EXPECT_EQ(result.status, 2) << c.what;
  const std::string message = withoutNewline(result.err);
  // With the final newline gone, any newline found means more than one line.
  EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": " << result.err;
  EXPECT_NE(message.find(c.namedFile), std::string::npos) << c.what << ": " << message;
  EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
  EXPECT_TRUE(result.out.empty()) << result.out;
  EXPECT_FALSE(std::filesystem::exists(folder / "out")) << c.what;
}

// Test names take only letters, digits and underscores, so "missing scene file" becomes
// "missing_scene_file".
INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(badInputCases()),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// With the output folder set to the folder holding the scene, the run must stop with status 2,
// leave the scene's text as it was and add no file next to it.
TEST(BadInputOutput, AnOutputFolderThatIsTheSceneFolderCannotOverwriteTheScene) {
  TempFolder folder;
  const std::string text = scene(kGoodItems, kGoodServers);
  const auto file = folder.write("same.json", text);
  const ProcessResult result =
      runFlexhost({"run", file.string(), "--out", folder.path().string(), "--no-png", "--no-preview"}, folder.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("overwrite"), std::string::npos) << result.err;
  EXPECT_EQ(readText(file), text);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"same.json"});
}

// info lists both server names and their handler classes and exits with status 0.
TEST(Info, ListsBothServersOfTheModule) {
  TempFolder folder;
  const ProcessResult result = runFlexhost({"info"}, folder.path());
  EXPECT_EQ(result.status, 0) << result.err;
  for (const char* expected : {"Tavik_Bendrail", "Tavik_Flexwarp", "CustomObjHandler", "DisplacementHandler"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
}

}  // namespace
}  // namespace flexhost::test
