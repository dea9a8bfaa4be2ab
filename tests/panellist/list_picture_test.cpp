// What the list shows, compared with reference pictures.

#include "list_fixture.h"

using namespace panellist;

namespace {

// "Shortened" in CP932 (katakana and kanji), repeated so that it never fits.
const std::string kLongJapanese =
    "\x83\x56\x83\x87\x81\x5b\x83\x67\x8f\x6b\x8f\xac\x83\x56\x83\x87\x81\x5b\x83\x67\x8f\x6b\x8f\xac"
    "\x83\x56\x83\x87\x81\x5b\x83\x67\x8f\x6b\x8f\xac";

class ListPicture : public ListPanel {};

// Three rows with the bar forbidden; the picture shows the list without a track.
TEST_F(ListPicture, ThreeRowsWithoutScrollBar) {
  owner.setRows(3);
  build({listDesc(1, "Bendrail List", LIST_VBAR_NEVER, 8, true, kBendrailColumns)});
  EXPECT_FALSE(list().layout().vbar.shown);
  expectPicture("list_3_rows");
}

// Thirty rows force the bar; the picture shows one plain selected row and one selected current
// row.
TEST_F(ListPicture, ThirtyRowsWithSelectedAndCurrentRowsAndScrollBar) {
  owner.setRows(30);
  build({listDesc(1, "Bendrail List", LIST_MULTI_SELECT, 8, true, kBendrailColumns)});
  list().selectRow(1, false);
  list().toggleRow(4, true);  // 4 becomes current, 1 stays selected
  EXPECT_TRUE(list().layout().vbar.shown);
  EXPECT_EQ(list().selectedCount(), 2);
  expectPicture("list_30_rows_selected");
}

// The row selected before ghosting stays selected, so the picture also shows how a ghosted
// selection looks.
TEST_F(ListPicture, DisabledListShowsShadowedTitleAndGreyCells) {
  owner.setRows(3);
  build({listDesc(1, "Bendrail List", 0, 8, true, kBendrailColumns)});
  list().selectRow(0, false);
  list().setEnabled(false);
  expectPicture("list_disabled");
}

// Both names are far wider than the name column. Shortening must cut only between two-byte CP932
// characters, whichever byte the characters start on.
TEST_F(ListPicture, LongJapaneseNameIsShortenedWithoutSplittingACharacter) {
  owner.setRows(2);
  owner.rows[0].name = kLongJapanese;
  owner.rows[1].name = "A" + kLongJapanese;  // odd start: the spacing of characters shifts by one byte
  build({listDesc(1, "Bendrail List", LIST_VBAR_NEVER, 3, true, kBendrailColumns)});
  expectPicture("list_cp932_shortened");
}

// Icons are drawn in each row's item colour from setRows (i % 15), a right-aligned column is
// included, and rows in the selected range are drawn with the bevel.
TEST_F(ListPicture, IconsInItemColoursAndBevelledSelection) {
  static const ListColumnDesc columns[] = {
      {COLUMN_ICON, "", 20}, {COLUMN_ICON_TEXT, "Item", 110}, {COLUMN_TEXT | COLUMN_RIGHT, "Right", 60}, {0, nullptr, 0}};
  owner.setRows(5);
  build({listDesc(1, "", LIST_BEVEL_SELECTION | LIST_MULTI_SELECT, 5, true, columns)});
  list().selectRange(1, 2, true);
  expectPicture("list_icons_bevelled");
}

}  // namespace
