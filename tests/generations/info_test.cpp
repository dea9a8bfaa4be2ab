// flexhost info --host G: per generation, the versions and global names the
// module took.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flexhost/flexhost_process.h"
#include "tests/temp_folder.h"

namespace {

using flexhost::test::runFlexhost;
using flexhost::test::TempFolder;

// Runs flexhost info for four host generations and checks stdout for the texts each must list and
// those it must not. The trailing newline in names such as "LW Item Info 3\n" stops them from
// matching a longer name.
TEST(InfoPerGeneration, ListsTheVersionsAndNamesTheModuleTook) {
  const struct {
    const char* host;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  } cases[] = {
      {"7.0",
       {"host:        7.0", "Tavik_Bendrail  CustomObjHandler  (handler, version 5, usable)",
        "Tavik_Bendrail  CustomObjInterface  (interface, version 4, usable)", "  LW Item Info 3\n",
        "  LW Object Info 4\n"},
       {"Viewport"}},
      {"9.6", {"host:        9.6", "  LW Item Info 5\n", "  LW Viewport Info 4\n"}, {"LW Item Info 3\n"}},
      {"2015", {"reads texts as UTF-8", "CustomObjHandler  (handler, version 6, usable)"}, {}},
      {"2025-newest",
       {"Tavik_Flexwarp  DisplacementHandler  (handler, version 6, usable)",
        "Tavik_Flexwarp  DisplacementInterface  (interface, version 5, usable)",
        "CustomObjHandler  (handler, version 8, usable)", "  LW Item Info 9\n", "  LWPanelServices 3\n",
        "  LW Viewport Info 9\n"},
       {"LW Item Info 3\n"}},
  };
  // One temporary folder serves as the working folder for every run.
  TempFolder folder;
  for (const auto& c : cases) {
    const auto result = runFlexhost({"info", "--host", c.host}, folder.path());
    // ASSERT stops the whole test at the first generation whose run fails, before its output is
    // searched.
    ASSERT_EQ(result.status, 0) << c.host << ": " << result.err;
    for (const std::string& line : c.lines) {
      EXPECT_NE(result.out.find(line), std::string::npos) << c.host << ": " << line << "\n" << result.out;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(result.out.find(text), std::string::npos) << c.host << ": " << text;
    }
  }
  // An unknown generation is expected to exit with status 2 and to say so on stderr.
  const auto wrong = runFlexhost({"info", "--host", "10"}, folder.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("no host generation"), std::string::npos) << wrong.err;
}

}  // namespace
