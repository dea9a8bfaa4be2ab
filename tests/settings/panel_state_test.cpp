/*
 * Checks the writing and reading of the Panel block and of the default settings block, using
 * SavedLines to capture written lines and LinesToLoad to feed them back. A Panel block is an
 * opener line "{ Panel : ", indented "key : value" lines and a closer "}    ". The default block
 * is an itemID line, an optional Panel block and the "End All" terminator. Readers fall back to
 * the values they are given when a line is missing, and they stop at "End All" even inside the
 * Panel block.
 */
#include "settings/panel_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_host.h"
#include "settings/default_block.h"

namespace {

TEST(PanelState, BlockIsWrittenWithItsThreeValues) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  // The open value is written as 1, followed by the two coordinates that were passed in.
  writePanelStateBlock(writer, 300, -20);
  const std::vector<std::string> expected = {"{ Panel : ", "  open : 1", "  x : 300", "  y : -20", "}    "};
  EXPECT_EQ(saved.lines, expected);
}

TEST(PanelState, ServerKeysGoInsideTheOpenBlock) {
  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  // The opened block is left without its closer, so the caller can add lines of its own before
  // calling closeBlock.
  openPanelStateBlock(writer, 1, 2);
  writer.valueLine("Panel.tab", "%d", 1);
  writer.closeBlock();
  // Indices 0 to 3 hold the opener and the three panel values, so the caller's key is the fifth
  // line and the closer the sixth.
  EXPECT_EQ(saved.lines[4], "  Panel.tab : 1");
  EXPECT_EQ(saved.lines[5], "}    ");
}

TEST(PanelState, BlockReadsUpToItsCloserOnly) {
  LinesToLoad host({"{ Panel : ", "  open : 1", "  x : 300", "  y : 200", "  other : 5", "}    ", "after : 1"});
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  ASSERT_TRUE(reader.matches("Panel", LineKind::BlockOpen));
  PanelState state;
  // Called with the reader already on the opener; the unknown "other" key is skipped and reading
  // stops at the closer, so the next line is "after".
  readPanelStateBlock(reader, state);
  EXPECT_EQ(state.open, 1);
  EXPECT_EQ(state.x, 300);
  EXPECT_EQ(state.y, 200);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_TRUE(reader.matches("after"));
}

TEST(DefaultBlock, SavesItemPanelAndTerminator) {
  struct Case {
    bool open;
    std::vector<std::string> lines;
  };
  // The item is written in decimal (0x10000001 is 268435457); a closed panel writes no Panel block
  // at all.
  const Case cases[] = {
      {false, {"itemID : 268435457", "End All"}},
      {true, {"itemID : 268435457", "{ Panel : ", "  open : 1", "  x : 10", "  y : 20", "}    ", "End All"}},
  };
  for (const Case& c : cases) {
    SavedLines saved;
    SettingsWriter writer;
    writer.begin(&saved.state);
    writeDefaultBlock(writer, itemIdFromValue(0x10000001u), c.open, 10, 20);
    EXPECT_EQ(saved.lines, c.lines);
  }
}

TEST(DefaultBlock, RoundTripKeepsItemAndPanel) {
  // Includes a value with the high bit set and 0, to show the fallback 77 is not used when an
  // itemID line is present.
  for (const std::uint32_t id : {0x10000001u, 0xFFFFFFFEu, 0u}) {
    SavedLines saved;
    SettingsWriter writer;
    writer.begin(&saved.state);
    writeDefaultBlock(writer, itemIdFromValue(id), true, -5, 700);
    LinesToLoad host(saved.lines);
    SettingsReader reader;
    reader.begin(&host.state);
    const DefaultBlock block = readDefaultBlock(reader, itemIdFromValue(77));
    EXPECT_EQ(itemIdValue(block.item), id);
    EXPECT_EQ(block.panel.open, 1);
    EXPECT_EQ(block.panel.x, -5);
    EXPECT_EQ(block.panel.y, 700);
  }
}

TEST(DefaultBlock, MissingValuesKeepDefaults) {
  LinesToLoad host({"unknown : 3", "End All"});
  SettingsReader reader;
  reader.begin(&host.state);
  // No itemID line, so the item falls back to the second argument, 77, and the panel stays all
  // zero.
  const DefaultBlock block = readDefaultBlock(reader, itemIdFromValue(77));
  EXPECT_EQ(itemIdValue(block.item), 77u);
  EXPECT_EQ(block.panel.open, 0);
  EXPECT_EQ(block.panel.x, 0);
  EXPECT_EQ(block.panel.y, 0);
}

TEST(DefaultBlock, TerminatorInsidePanelEndsEverything) {
  LinesToLoad host({"{ Panel : ", "  open : 1", "  x : 4", "End All", "itemID : 9", "End All"});
  SettingsReader reader;
  reader.begin(&host.state);
  const DefaultBlock block = readDefaultBlock(reader, itemIdFromValue(77));
  EXPECT_EQ(itemIdValue(block.item), 77u) << "read past the terminator";
  EXPECT_EQ(block.panel.open, 1);
  EXPECT_EQ(block.panel.x, 4);
  // Four reads: the opener, open, x and the terminator; nothing after "End All" is read.
  EXPECT_EQ(host.reads, 4);
}

TEST(DefaultBlock, ItemIdOfAnyKindAndLastOneWins) {
  // The Hash-kind line also counts as an itemID; the later line overwrites it, and the nullptr
  // fallback is never used.
  LinesToLoad host({"# itemID : 5", "itemID : 6", "End All"});
  SettingsReader reader;
  reader.begin(&host.state);
  EXPECT_EQ(itemIdValue(readDefaultBlock(reader, nullptr).item), 6u);
}

}  // namespace
