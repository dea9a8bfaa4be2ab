// Self-drawn controls as they appear on a real host panel, compared with
// reference pictures: buttons of every style in each state, the separator and
// the static text.

#include <gtest/gtest.h>

#include "control_descs.h"
#include "panel/controls/separator_control.h"
#include "panel/controls/static_text_control.h"
#include "panel/panel_wrapper.h"
#include "sim_fixture.h"

namespace {

using namespace panelsim;

class ControlPictures : public SimFixture {};

TEST_F(ControlPictures, ButtonsOfEachStyleUnpressedPressedAndGhosted) {
  const GlyphDesc arrow = glyphDesc(GLYPH_RIGHT);
  const GlyphDesc marker = glyphDesc(GLYPH_DRAG_FOUR_WAY);
  static const char* const kCaptions[] = {"Style 0", "Style 1", "Style 2", "Style 3"};
  int pressed = 1;
  std::vector<ControlDesc> descs;
  // One row per style: caption with glyph, then glyph only; each unpressed, pressed, ghosted.
  for (int style = 0; style < 4; ++style) {
    const int options = BUTTON_PUSH | (BUTTON_STYLE0 << style);
    for (int shape = 0; shape < 2; ++shape) {
      for (int state = 0; state < 3; ++state) {
        const bool last = shape == 1 && state == 2;
        ControlDesc d = shape == 0 ? buttonDesc(0, kCaptions[style], options, 0, 80, &arrow)
                                   : buttonDesc(0, "", options | BUTTON_CENTER, 0, 24, &marker);
        d.id = static_cast<int>(descs.size()) + 1;
        d.layoutFlags = last ? LAYOUT_END_ROW : 0;
        if (state == 1) {
          d.value = &pressed;
          d.flags = CONTROL_KEEP_BOUND;
        }
        if (state == 2) d.initialState = STATE_GHOSTED;
        descs.push_back(d);
      }
    }
  }
  descs = ended(descs);
  PanelWrapper panel;
  ASSERT_TRUE(panel.create(kGlobal, "Buttons", descs.data()));
  panel.open(LWPANF_NOBUTTONS);
  EXPECT_PICTURE("buttons", hostPanel(panel.hostPanel()).picture());
  expectNoFaults();
}

TEST_F(ControlPictures, SeparatorAndStaticTextNormalGhostedAndHidden) {
  LWPanelID panel = barePanel(180, 76);
  StaticTextControl normal(funcs, panel, "Position", kGlobal);
  StaticTextControl ghosted(funcs, panel, "Size (ghosted)", kGlobal);
  StaticTextControl hidden(funcs, panel, "Hidden", kGlobal);
  // Placed first: a label draws where it stands at each change.
  normal.setPosition(8, 0);
  ghosted.setPosition(8, 22);
  ghosted.setEnabled(false);
  hidden.setPosition(100, 0);
  hidden.setVisible(false);
  SeparatorControl separator(kGlobal);
  ControlDesc d = separatorDesc(1);
  ASSERT_TRUE(separator.create(funcs, panel, &d));
  separator.setPosition(0, 52);
  separator.setSize(180, 0);
  separator.redraw();
  EXPECT_PICTURE("passive", hostPanel(panel).picture());
  expectNoFaults();
}

}  // namespace
