/*
 * Checks the exact bytes SettingsWriter produces. Each WriterCase pairs a name, a lambda that
 * drives a freshly begun writer, and the lines it must produce. WritesExactBytes runs every case
 * and also checks that each reported length is the line size plus one for the terminating zero.
 * The standalone tests cover the indentation cap, begin resetting depth, writing with no save
 * state, and how over-long lines are cut at 255 bytes without splitting a double-byte character.
 */
#include "settings/settings_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "line_host.h"

namespace {

struct WriterCase {
  const char* name;
  std::function<void(SettingsWriter&)> write;
  std::vector<std::string> expected;
};

// Lets gtest name a failing case instead of dumping its bytes, which it cannot print for the
// std::function member.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

// Built once as a static and returned by reference, so ValuesIn reads stable storage.
const std::vector<WriterCase>& writerCases() {
  static const std::vector<WriterCase> cases = {
      {"ValueLine", [](SettingsWriter& w) { w.valueLine("activeFlg", "%d", 1); }, {"activeFlg : 1"}},
      {"VersionLine", [](SettingsWriter& w) { w.valueLine("version", "%f", 0.1); }, {"version : 0.100000"}},
      {"OpenerKeepsTrailingBlank", [](SettingsWriter& w) { w.openBlock("Spline List"); }, {"{ Spline List : "}},
      {"BareCloserHasFourBlanks", [](SettingsWriter& w) { w.closeBlock(); }, {"}    "}},
      {"NeitherKeyNorValue", [](SettingsWriter& w) { w.structuredLine(LineKind::Plain, nullptr, nullptr); },
       {"   "}},
      {"KeyWithoutFormat", [](SettingsWriter& w) { w.valueLine("flag", nullptr); }, {"flag : "}},
      {"FormatWithoutKey", [](SettingsWriter& w) { w.valueLine(nullptr, "%d", 5); }, {" : 5"}},
      {"ValueKeepsColons", [](SettingsWriter& w) { w.textLine("itemID_Subname", "a:b"); },
       {"itemID_Subname : a:b"}},
      {"ListAndHashMarkers",
       [](SettingsWriter& w) {
         // Expected list markers indent their content by two blanks, like blocks, and the list
         // closer returns to the margin.
         w.structuredLine(LineKind::ListOpen, "items", nullptr);
         w.structuredLine(LineKind::Hash, "note", "%s", "x");
         w.structuredLine(LineKind::ListClose, nullptr, nullptr);
       },
       {"[ items : ", "  # note : x", "]    "}},
      {"BlockIndentsItsLines",
       [](SettingsWriter& w) {
         // Lines inside a block are indented two blanks; the closer goes back to the opener's
         // column.
         w.openBlock("Spline List");
         w.valueLine("itemID", "%d", 268435460);
         w.textLine("itemID_Subname", "Null");
         w.closeBlock();
       },
       {"{ Spline List : ", "  itemID : 268435460", "  itemID_Subname : Null", "}    "}},
      {"NestedBlocks",
       [](SettingsWriter& w) {
         // Each nesting level adds two more blanks: 0, 2, 4, then 2 and 0 again for the closers.
         w.openBlock("outer");
         w.openBlock("inner");
         w.valueLine("v", "%d", 2);
         w.closeBlock();
         w.closeBlock();
       },
       {"{ outer : ", "  { inner : ", "    v : 2", "  }    ", "}    "}},
      {"ArrayLine",
       [](SettingsWriter& w) {
         const double pos[] = {1.0, 2.0, 3.0};
         // The count goes in brackets and every element gets "%f" plus a comma, including the last
         // one.
         w.arrayLine("pos", pos, 3);
       },
       {"pos : [3] : 1.000000,2.000000,3.000000,"}},
      {"EmptyArray", [](SettingsWriter& w) { w.arrayLine("pos", nullptr, 3); }, {"pos : [0] : "}},
      {"TerminatorAtLeftMarginInsideBlock",
       [](SettingsWriter& w) {
         w.openBlock("Panel");
         // The terminator is expected at column 0 even though a block is still open.
         w.terminator();
       },
       {"{ Panel : ", "End All"}},
      {"NullTextWritesEmptyValue", [](SettingsWriter& w) { w.textLine("vmapName", nullptr); }, {"vmapName : "}},
      {"LineBreakInNameCannotEndTheSettings",
       [](SettingsWriter& w) { w.textLine("name", "x\nEnd All\r\x7f\x01"); }, {"name : x End All   "}},
      {"ControlBytesInKeyBecomeBlanks", [](SettingsWriter& w) { w.valueLine("a\nb", "%d", 1); }, {"a b : 1"}},
      {"ExtraClosersStopAtTheMargin",
       [](SettingsWriter& w) {
         // A closer with nothing open is still written, and indentation stays at the margin rather
         // than going below it.
         w.closeBlock();
         w.valueLine("v", "%d", 1);
       },
       {"}    ", "v : 1"}},
  };
  return cases;
}

class WriterLines : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterLines, WritesExactBytes) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  GetParam().write(writer);
  EXPECT_EQ(saved.lines, GetParam().expected);
  ASSERT_EQ(saved.lengths.size(), saved.lines.size());
  for (std::size_t i = 0; i < saved.lines.size(); ++i) {
    // For example "activeFlg : 1" is 13 bytes, so its reported length must be 14.
    EXPECT_EQ(saved.lengths[i], static_cast<int>(saved.lines[i].size() + 1)) << "line " << i;
  }
}

// Case names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Settings, WriterLines, ::testing::ValuesIn(writerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWriter, IndentationStopsAtThirtyOneBlanks) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  // Twenty levels would be 40 blanks at two per level; the expected line caps them at 31.
  for (int depth = 0; depth < 20; ++depth) {
    writer.openBlock("b");
  }
  writer.valueLine("deep", "%d", 1);
  EXPECT_EQ(saved.lines.back(), std::string(31, ' ') + "deep : 1");
  for (int depth = 0; depth < 20; ++depth) {
    writer.closeBlock();
  }
  writer.valueLine("top", "%d", 1);
  EXPECT_EQ(saved.lines.back(), "top : 1");
}

TEST(SettingsWriter, BeginResetsIndentation) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  writer.openBlock("left open");
  // A second begin starts again at the margin even though one block was left open.
  writer.begin(&saved.state);
  writer.valueLine("v", "%d", 1);
  EXPECT_EQ(saved.lines.back(), "v : 1");
}

TEST(SettingsWriter, WithoutSaveStateWritesNothing) {
  SettingsWriter writer;
  writer.begin(nullptr);
  writer.valueLine("v", "%d", 1);
  writer.terminator();
  // A save state with no write operation must also be tolerated; the test only checks that nothing
  // crashes.
  LWSaveState noWrite = asciiSaveState(nullptr, nullptr);
  writer.begin(&noWrite);
  writer.valueLine("v", "%d", 1);
  SUCCEED() << "no crash without a host write operation";
}

TEST(SettingsWriter, LongLinesAreCutTo255Bytes) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  const std::string longName(400, 'n');
  writer.textLine("name", longName.c_str());
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_EQ(saved.lines[0].size(), 255u);
  // "name : " takes 7 bytes, leaving 248 of the 400 name bytes; the length 256 counts the
  // terminating zero.
  EXPECT_EQ(saved.lines[0], "name : " + std::string(255 - 7, 'n'));
  EXPECT_EQ(saved.lengths[0], 256);
}

TEST(SettingsWriter, CutNeverSplitsADoubleByteCharacter) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  // "name : " is 7 bytes; one ASCII byte puts every double-byte character
  // (0x95 0x5C) at an even offset from 8, so the 255-byte cut lands on a lead byte.
  std::string text = "x";
  for (int i = 0; i < 200; ++i) {
    text += "\x95\x5c";
  }
  writer.textLine("name", text.c_str());
  ASSERT_EQ(saved.lines.size(), 1u);
  // Pair k starts at offset 8 + 2k; pair 123 starts at offset 254, the 255th byte, so it is
  // dropped whole and the line ends with the trail byte of pair 122 at 254 bytes.
  EXPECT_EQ(saved.lines[0].size(), 254u);
  EXPECT_EQ(static_cast<unsigned char>(saved.lines[0].back()), 0x5Cu);
}

TEST(SettingsWriter, ArrayOfHugeValuesIsCutTo255Bytes) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  // "%f" prints 1e300 with more than 300 digits, so the first element alone passes 255 bytes and
  // the cut falls inside a number.
  const double values[] = {1e300, -1e300, 1e300};
  writer.arrayLine("pos", values, 3);
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_EQ(saved.lines[0].size(), 255u);
  std::string full = "pos : [3] : ";
  for (double v : values) {
    // 400 bytes are enough for one such element plus its comma and the terminating zero.
    char element[400];
    std::snprintf(element, sizeof element, "%f,", v);
    full += element;
  }
  EXPECT_EQ(saved.lines[0], full.substr(0, 255));
}

}  // namespace
