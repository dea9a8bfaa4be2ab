/*
 * Tests the button control through the panel fakes. make() builds a button from a control
 * description and hooks record() as its event handler. press, release and drag then feed it mouse
 * events, while PointerFake keeps the pointer position and the calls made on it. Each test checks
 * the button's size, what it drew on RasterFake's last raster, the events gathered in seen_ and
 * the pointer calls. SetUp puts the pointer at (500, 400) before each test, and make() replaces
 * any earlier button, so one test may build a button per case.
 */
#include "panel/controls/button_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panel/builtin_glyphs.h"
#include "pointer_fake.h"
#include "raster_fake.h"

namespace {

// One event as the handler saw it.
struct Seen {
  int value;   // the button's value at the event
  int dx, dy;  // from the record
  bool fromDx; // the record pointer was dx (a drag event), not value
  int bound;   // the bound variable at the event
  // Defaulted equality lets whole event lists be compared at once with EXPECT_EQ.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets gtest print a differing Seen readably; the drag-record marker is printed only when set.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{value " << s.value << ", dx " << s.dx << ", dy " << s.dy << (s.fromDx ? ", dx record" : "")
             << ", bound " << s.bound << "}";
}

// A 4 x 3 glyph, all slot 1.
const std::uint8_t kBlockPixels[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Its twelve pixels are all inked, so a drawing that shows only this glyph has exactly 12 black
// pixels.
const GlyphDesc kBlock{kBlockPixels, nullptr, 4, 3, 0};

// Left button flags.
constexpr int kPress = LWMOUSE_LEFT | LWMOUSE_DOWN;
// A release is the left-button flag without LWMOUSE_DOWN.
constexpr int kRelease = LWMOUSE_LEFT;

class Button : public ::testing::Test {
 protected:
  // The button's visible area: x 10-109, y 24-42 on the panel.
  static constexpr int kInsideX = 50;
  // (50, 30) lies inside that area, so presses and moves with the default coordinates land on the
  // button.
  static constexpr int kInsideY = 30;

  // Each test starts with the pointer at (500, 400), the point a drag puts the pointer back to and
  // the one the position checks expect.
  void SetUp() override { PointerFake::reset(500, 400); }

  // Builds a button from a description like the panel's: id 3 at (10, 20), bound to bound_, with
  // word 0 the global function, word 1 the option bits and word 2 the glyph. Resetting button_
  // first destroys any earlier button. The handler is hooked only after create, so nothing that
  // create does can reach record.
  ButtonControl& make(int options, const char* caption = "OK", const GlyphDesc* glyph = nullptr, int flags = 0) {
    ControlDesc desc;
    desc.id = 3;
    desc.typeCode = CONTROL_BUTTON;
    desc.label = caption;
    desc.value = &bound_;
    desc.flags = flags;
    desc.x = 10;
    desc.y = 20;
    desc.words[0].global = &RasterFake::global;
    desc.words[1].number = options;
    desc.words[2].pointer = glyph;
    button_.reset(static_cast<ButtonControl*>(createButtonControl(&RasterFake::global)));
    EXPECT_TRUE(button_->create(&fake_.panelFuncs, fake_.panelId(), &desc));
    button_->setEventHandler(&Button::record, this);
    return *button_;
  }

  // The event handler. It copies the button's value, its event record and bound_ as they are at
  // the moment of the event. The record pointer must be the event's dx or its value field, and dx
  // marks a drag event. With destroyInHandler_ set, it destroys the button inside its own event.
  static void record(Control* control, void* self, void* eventRecord) {
    Button& test = *static_cast<Button*>(self);
    auto& button = *static_cast<ButtonControl*>(control);
    test.seen_.push_back(Seen{button.value(), button.event().dx, button.event().dy,
                              eventRecord == &button.event().dx, test.bound_});
    if (eventRecord != &button.event().dx && eventRecord != &button.event().value) ADD_FAILURE() << "foreign record";
    if (test.destroyInHandler_) test.button_.reset();
  }

  // Returns what onMouseButton returns. The tests expect 1 for a press the button takes, 0 for a
  // release or a press it ignores, and -1 for a press outside its visible area.
  int press(int flags = kPress, int x = kInsideX, int y = kInsideY) { return button_->onMouseButton(flags, x, y); }
  int release() { return button_->onMouseButton(kRelease, kInsideX, kInsideY); }
  // The user moves the pointer by (dx, dy) with the left button held.
  void drag(long dx, long dy) {
    // The pointer moves first, and the coordinates passed stay at the inside point. So any
    // movement the button reports comes from the pointer, not from these arguments.
    PointerFake::moveBy(dx, dy);
    button_->onMouseMove(kPress, kInsideX, kInsideY);
  }

  // The raster the current button made last; make() builds a new button and so a new raster.
  FakeRaster& canvas() { return fake_.lastRaster(); }
  // The first pixel of a colour, row by row; (-1, -1) when there is none.
  std::pair<int, int> firstPixel(Pixel p) {
    for (int y = 0; y < canvas().height; ++y)
      for (int x = 0; x < canvas().width; ++x)
        if (canvas().at(x, y) == p) return {x, y};
    return {-1, -1};
  }

  // Declared before button_ so that it is destroyed after it; the button's destructor can still
  // reach the fake and bound_.
  RasterFake fake_;
  int bound_ = 0;
  std::unique_ptr<ButtonControl> button_;
  std::vector<Seen> seen_;
  // Read by record(); a test that sets it clears it again before checking the results.
  bool destroyInHandler_ = false;
};

// ---------------------------------------------------------------- size and looks

TEST_F(Button, IsFourWiderAndEightHigherThanTheButtonItShows) {
  make(BUTTON_PUSH);
  // The control is 104 x 27 but shows a 100 x 19 canvas. That canvas is blitted at (10, 24), the
  // description's y of 20 plus 4. The frame colour sits on both of its corners, while the row
  // above, 23, stays untouched.
  EXPECT_EQ(button_->width(), 104);
  EXPECT_EQ(button_->height(), 27);
  EXPECT_EQ(canvas().width, 100);
  EXPECT_EQ(canvas().height, 19);
  EXPECT_EQ(fake_.blits.back().dstX, 10);
  EXPECT_EQ(fake_.blits.back().dstY, 24);
  EXPECT_EQ(fake_.panel.at(10, 24), rgbPixel(kGradientFrameColor));
  EXPECT_EQ(fake_.panel.at(109, 42), rgbPixel(kGradientFrameColor));
  EXPECT_EQ(fake_.panel.at(10, 23), kUntouched);
  EXPECT_EQ(button_->id(), 3);
  EXPECT_EQ(button_->value(), 0);
}

TEST_F(Button, ColoursByStyleAndPressedState) {
  struct Case {
    int styleBit;
    int value;
    Rgb top, bottom, glyph;
    int caption;
  };
  // Each style has an unpressed row and a pressed row; unpressed glyphs are black, and all four
  // styles share one unpressed caption code.
  const Case cases[] = {
      {BUTTON_STYLE0, 0, {184, 184, 196}, {140, 140, 152}, {0, 0, 0}, 4139},
      {BUTTON_STYLE0, 1, {112, 112, 124}, {122, 122, 140}, {207, 207, 255}, 4170},
      {BUTTON_STYLE1, 0, {196, 196, 180}, {152, 152, 136}, {0, 0, 0}, 4139},
      {BUTTON_STYLE1, 1, {104, 104, 88}, {128, 128, 112}, {255, 255, 191}, 4146},
      {BUTTON_STYLE2, 0, {182, 193, 182}, {138, 149, 138}, {0, 0, 0}, 4139},
      {BUTTON_STYLE2, 1, {92, 104, 92}, {116, 128, 116}, {207, 255, 207}, 4170},
      {BUTTON_STYLE3, 0, {180, 196, 196}, {136, 152, 152}, {0, 0, 0}, 4139},
      {BUTTON_STYLE3, 1, {88, 104, 104}, {112, 128, 128}, {191, 255, 255}, 4164},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style bit " + std::to_string(c.styleBit) + " value " + std::to_string(c.value));
    make(BUTTON_PUSH | c.styleBit, "OK", &kBlock);
    button_->setValue(&c.value);
    // On the 19-high canvas, row 1 is the first inner row below the frame and row 17 the last one
    // above it; column 0 is the left frame.
    EXPECT_EQ(canvas().at(50, 1), rgbPixel(c.top));
    EXPECT_EQ(canvas().at(50, 17), rgbPixel(c.bottom));
    EXPECT_EQ(canvas().at(0, 9), rgbPixel(kGradientFrameColor));
    // Glyph at x 6, y 8; a pressed glyph is drawn again one pixel over.
    EXPECT_EQ(canvas().at(6, 8), rgbPixel(c.glyph));
    // The 4-wide glyph covers x 6-9, so x 10 is inked only by the pressed copy drawn one pixel
    // over, at x 7-10.
    EXPECT_EQ(canvas().at(10, 8) == rgbPixel(c.glyph), c.value == 1) << "bold when pressed";
    std::vector<TextCall> captions = {{"OK", c.caption, 16, 3}};
    // Pressed, the caption is drawn a second time one pixel to the right, at x 17.
    if (c.value == 1) captions.push_back({"OK", c.caption, 17, 3});
    // Only the last text calls are compared, as many as the captions expected.
    EXPECT_EQ(std::vector<TextCall>(canvas().texts.end() - static_cast<long>(captions.size()), canvas().texts.end()),
              captions);
  }
}

TEST_F(Button, StyleFollowsTheFirstStyleBitOrElseTheKind) {
  struct Case {
    int options, style;
  };
  // The kinds give styles 0 to 3 in the order push, toggle, drag, latch, and a style bit overrides
  // the kind. With two style bits set, style 0 beats style 3 and style 2 beats style 3.
  for (const Case c : {Case{BUTTON_PUSH, 0}, Case{BUTTON_TOGGLE, 1}, Case{BUTTON_DRAG, 2}, Case{BUTTON_LATCH, 3},
                       Case{7, 3}, Case{BUTTON_LATCH | BUTTON_STYLE1, 1},
                       Case{BUTTON_PUSH | BUTTON_STYLE3 | BUTTON_STYLE0, 0},
                       Case{BUTTON_PUSH | BUTTON_STYLE3 | BUTTON_STYLE2, 2}}) {
    make(c.options);
    EXPECT_EQ(button_->style(), c.style) << std::hex << c.options;
  }
}

TEST_F(Button, CaptionAndGlyphOrderAndAlignment) {
  // Canvas 100 wide; caption "OK" 14 wide; glyph 4 wide.
  struct Case {
    const char* what;
    int options;
    const char* caption;
    const GlyphDesc* glyph;
    int glyphX, captionX;
  };
  // Glyph and caption are separated by a 6-pixel gap, with a 6-pixel margin from the edge. Left:
  // glyph at 6, caption at 6 + 4 + 6 = 16. Centred: the run is 4 + 6 + 14 = 24 wide, so it starts
  // at (100 - 24) / 2 = 38 and the caption at 48. Right: the run ends at 94 and starts at 70.
  // Alone, the caption centres at (100 - 14) / 2 = 43 and the glyph at 48.
  const Case cases[] = {
      {"glyph first, left", 0, "OK", &kBlock, 6, 16},
      {"caption first", BUTTON_CAPTION_FIRST, "OK", &kBlock, 26, 6},
      {"centred", BUTTON_CENTER, "OK", &kBlock, 38, 48},
      {"right", BUTTON_RIGHT, "OK", &kBlock, 70, 80},
      {"centred caption first", BUTTON_CENTER | BUTTON_CAPTION_FIRST, "OK", &kBlock, 58, 38},
      {"centred caption alone", BUTTON_CENTER, "OK", nullptr, -1, 43},
      {"centred glyph alone", BUTTON_CENTER, "", &kBlock, 48, -1},
      {"glyph alone, caption first", BUTTON_CAPTION_FIRST, "", &kBlock, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(BUTTON_PUSH | c.options, c.caption, c.glyph);
    // The unpressed glyph is the only black ink, so its first black pixel gives its top-left
    // corner.
    const auto glyphAt = firstPixel(rgbPixel(0, 0, 0));
    EXPECT_EQ(glyphAt.first, c.glyphX);
    EXPECT_EQ(glyphAt.second, c.glyphX < 0 ? -1 : 8) << "(19 - 3) / 2";
    if (c.captionX < 0) {
      EXPECT_TRUE(canvas().texts.empty());
    } else {
      ASSERT_FALSE(canvas().texts.empty());
      // The caption is drawn in the normal colour at y 3.
      EXPECT_EQ(canvas().texts.back(), (TextCall{"OK", LWP_NORMAL, c.captionX, 3}));
    }
  }
}

TEST_F(Button, ADragButtonWithoutAGlyphShowsTheMarkerItsFlagsAsk) {
  struct Case {
    int options;
    int marker;  // -1: none
  };
  // Both marker flags give the four-way marker and each flag alone gives its own marker. A drag
  // without flags, or a push button with a flag, draws no marker.
  for (const Case c : {Case{BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL | BUTTON_MARKER_VERTICAL, GLYPH_DRAG_FOUR_WAY},
                       Case{BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL, GLYPH_DRAG_HORIZONTAL},
                       Case{BUTTON_DRAG | BUTTON_MARKER_VERTICAL, GLYPH_DRAG_VERTICAL}, Case{BUTTON_DRAG, -1},
                       Case{BUTTON_PUSH | BUTTON_MARKER_HORIZONTAL, -1}}) {
    make(c.options | BUTTON_CENTER, "");
    const Glyph& marker = builtInGlyph(c.marker);
    const Pixel ink = rgbPixel(0, 0, 0);
    // The marker is centred on the 100 x 19 canvas like a glyph would be.
    const int x = (100 - marker.width()) / 2, y = (19 - marker.height()) / 2;
    int inked = 0;
    for (int row = 0; row < marker.height(); ++row)
      for (int column = 0; column < marker.width(); ++column) {
        inked += marker.slot(column, row) != 0 ? 1 : 0;
        EXPECT_EQ(canvas().at(x + column, y + row) == ink, marker.slot(column, row) != 0);
      }
    // Black appears only on the marker's own pixels, so nothing else is inked.
    EXPECT_EQ(canvas().count(ink), inked) << "marker " << c.marker;
  }
  // A glyph of its own wins over the marker.
  make(BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL, "", &kBlock);
  // 12 is every pixel of kBlock, so the block is drawn and the marker is not.
  EXPECT_EQ(canvas().count(rgbPixel(0, 0, 0)), 12);
}

TEST_F(Button, GhostedDrawsItsGlyphEmbossedAndCaptionShadowedWhateverItsValue) {
  for (int value : {0, 1}) {
    make(BUTTON_TOGGLE | BUTTON_STYLE0, "OK", &kBlock);
    button_->setValue(&value);
    canvas().texts.clear();
    button_->setEnabled(false);
    // The dark copy sits at the glyph's place and the light copy one pixel below right. (10, 11)
    // is just past the block's last pixel, (9, 10), so only the light copy reaches it.
    EXPECT_EQ(canvas().at(6, 8), rgbPixel(96, 96, 96)) << value;
    EXPECT_EQ(canvas().at(10, 11), rgbPixel(192, 192, 192)) << value;
    // The caption is drawn as shadowed text, the light copy at (17, 4) below right, and is not
    // drawn bold even when the value is 1.
    EXPECT_EQ(canvas().texts,
              (std::vector<TextCall>{{"OK", LWP_SHADOW_LIGHT, 17, 4}, {"OK", LWP_SHADOW_TEXT, 16, 3}}))
        << value;
  }
}

TEST_F(Button, AValueOfFiveSetFromOutsideDrawsPressedWithoutAnEvent) {
  make(BUTTON_PUSH | BUTTON_STYLE0);
  const int five = 5;
  // A value of 5 draws pressed like 1 and reads back unchanged; setValue raises no event.
  EXPECT_TRUE(button_->setValue(&five));
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(112, 112, 124));
  int out = 0;
  EXPECT_TRUE(button_->getValue(&out));
  EXPECT_EQ(out, 5);
  EXPECT_TRUE(seen_.empty());
  const int minusOne = -1;
  button_->setValue(&minusOne);
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(184, 184, 196)) << "below 0 is unpressed";
}

TEST_F(Button, HiddenDrawsNothingButBlanksItsArea) {
  make(BUTTON_PUSH, "OK", &kBlock);
  canvas().texts.clear();
  button_->setVisible(false);
  EXPECT_TRUE(canvas().texts.empty());
  // All 100 x 19 canvas pixels are erased, and the blit carries the erased area onto the panel at
  // (10, 24).
  EXPECT_EQ(canvas().count(kErased), 100 * 19);
  EXPECT_EQ(fake_.panel.at(10, 24), kErased);
}

// ---------------------------------------------------------------- push, toggle, latch

TEST_F(Button, PushReportsOneAtThePressAndNothingAtTheRelease) {
  // CONTROL_KEEP_BOUND ties bound_ to the value. The handler already sees bound_ at 1, and the
  // release clears both without an event.
  make(BUTTON_PUSH | BUTTON_STYLE0, "OK", nullptr, CONTROL_KEEP_BOUND);
  EXPECT_EQ(press(), 1);
  EXPECT_EQ(seen_, (std::vector<Seen>{{1, 0, 0, false, 1}})) << "the bound variable is set before the event";
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(112, 112, 124));
  EXPECT_EQ(release(), 0);
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_EQ(button_->value(), 0);
  EXPECT_EQ(bound_, 0);
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(184, 184, 196));
}

// Without CONTROL_KEEP_BOUND, bound_ stays 0 in every event; releases raise nothing.
TEST_F(Button, ToggleFlipsAtEachPress) {
  make(BUTTON_TOGGLE);
  press();
  release();
  press();
  release();
  press();
  EXPECT_EQ(seen_, (std::vector<Seen>{{1, 0, 0, false, 0}, {0, 0, 0, false, 0}, {1, 0, 0, false, 0}}));
}

// Pressing a latch that is already down reports 1 again. Only a press carrying LWMOUSE_QUAL2
// clears it.
TEST_F(Button, LatchSetsAndTheSecondQualifierReleases) {
  make(BUTTON_LATCH | BUTTON_STYLE3);
  press();
  release();
  press();
  release();
  EXPECT_EQ(button_->value(), 1) << "a latch stays down";
  press(kPress | LWMOUSE_QUAL2);
  release();
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].value, 1);
  EXPECT_EQ(seen_[1].value, 1);
  EXPECT_EQ(seen_[2].value, 0);
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(180, 196, 196)) << "drawn unpressed";
}

TEST_F(Button, PressesItDoesNotTake) {
  struct Case {
    const char* what;
    int flags, x, y;
    int result;
    int state;  // state before the press
    bool shown;
  };
  // Presses outside the visible area return -1, including the control's 4-pixel margins above (y
  // 23) and below (y 43). Presses inside that the button will not take return 0.
  const Case cases[] = {
      {"left of the button", kPress, 9, kInsideY, -1, STATE_NORMAL, true},
      {"in the top margin", kPress, kInsideX, 23, -1, STATE_NORMAL, true},
      {"in the bottom margin", kPress, kInsideX, 43, -1, STATE_NORMAL, true},
      {"right button", LWMOUSE_LEFT | LWMOUSE_MIDDLE | LWMOUSE_DOWN, kInsideX, kInsideY, 0, STATE_NORMAL, true},
      {"middle button", LWMOUSE_MIDDLE | LWMOUSE_DOWN, kInsideX, kInsideY, 0, STATE_NORMAL, true},
      {"ghosted", kPress, kInsideX, kInsideY, 0, STATE_GHOSTED, true},
      {"hidden", kPress, kInsideX, kInsideY, 0, STATE_HIDDEN, true},
      {"page not shown", kPress, kInsideX, kInsideY, 0, STATE_NORMAL, false},
  };
  for (const Case& c : cases) {
    // A drag button would call the pointer at once if it took the press, so the empty call list
    // below proves the press was refused.
    make(BUTTON_DRAG);
    if (c.state == STATE_GHOSTED) button_->setEnabled(false);
    if (c.state == STATE_HIDDEN) button_->setVisible(false);
    button_->setShown(c.shown);
    // Clears the calls so that only calls caused by the press are counted.
    PointerFake::clearCalls();
    EXPECT_EQ(press(c.flags, c.x, c.y), c.result) << c.what;
    EXPECT_FALSE(button_->tracking()) << c.what;
    EXPECT_EQ(button_->value(), 0) << c.what;
    EXPECT_TRUE(seen_.empty()) << c.what;
    EXPECT_TRUE(PointerFake::calls().empty()) << c.what;
    EXPECT_EQ(release(), 0) << c.what;
    EXPECT_TRUE(seen_.empty()) << c.what;
  }
}

TEST_F(Button, WithoutAHandlerTheValueStillChangesAndShows) {
  make(BUTTON_TOGGLE | BUTTON_STYLE0);
  // With no handler, a press must still change and redraw the value.
  button_->setEventHandler(nullptr, nullptr);
  press();
  EXPECT_EQ(button_->value(), 1);
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(112, 112, 124));
}

// ---------------------------------------------------------------- drag

TEST_F(Button, DragReportsTheMovementAndPutsThePointerBack) {
  make(BUTTON_DRAG, "", nullptr, CONTROL_KEEP_BOUND);
  EXPECT_EQ(press(), 1);
  // -1 means one hide more than shows: the pointer is hidden from the press on.
  EXPECT_EQ(PointerFake::showCounter(), -1) << "hidden while held";
  drag(10, 0);
  EXPECT_EQ(release(), 0);
  // The press reports 1 with no movement, each move reports 2 with the movement so far, and the
  // release reports 0 with the total.
  EXPECT_EQ(seen_, (std::vector<Seen>{{1, 0, 0, true, 1}, {2, 10, 0, true, 2}, {0, 10, 0, true, 0}}));
  EXPECT_EQ(PointerFake::x(), 500);
  EXPECT_EQ(PointerFake::y(), 400);
  EXPECT_EQ(PointerFake::showCounter(), 0);
  EXPECT_EQ(PointerFake::calls().back(), "show");
}

TEST_F(Button, EverySecondMoveWarpsHomeAndTheOffsetsStillAddUp) {
  make(BUTTON_DRAG);
  press();
  // The button puts the pointer home once per two moves, yet the offsets keep the sum of every
  // move: dx 3 - 7 + 4 + 12 + 1 = 13 and dy 1 + 2 + 4 - 9 + 0 = -2.
  const long moves[][2] = {{3, 1}, {-7, 2}, {4, 4}, {12, -9}, {1, 0}};
  int warps = 0, warpsThisPair = 0;
  for (int i = 0; i < 5; ++i) {
    const std::size_t before = PointerFake::calls().size();
    drag(moves[i][0], moves[i][1]);
    for (std::size_t k = before; k < PointerFake::calls().size(); ++k)
      warpsThisPair += PointerFake::calls()[k] == "set 500 400" ? 1 : 0;
    if (i % 2 == 1) {
      EXPECT_EQ(warpsThisPair, 1) << "moves " << i - 1 << " and " << i;
      warps += warpsThisPair;
      warpsThisPair = 0;
    }
  }
  EXPECT_EQ(warps, 2);
  // The press plus five moves.
  ASSERT_EQ(seen_.size(), 6u);
  EXPECT_EQ(seen_.back().dx, 3 - 7 + 4 + 12 + 1);
  EXPECT_EQ(seen_.back().dy, 1 + 2 + 4 - 9 + 0);
  drag(2, 2);
  release();
  // One more move of (2, 2) brings the totals to dx 15 and dy 0, and the release reports them.
  EXPECT_EQ(seen_.back(), (Seen{0, 15, 0, true, 0}));
}

TEST_F(Button, AMoveThatGoesNowhereReportsNothing) {
  make(BUTTON_DRAG);
  press();
  drag(0, 0);
  EXPECT_EQ(seen_.size(), 1u);
  // Moves without the left button held, or of other kinds, are not drags.
  PointerFake::moveBy(5, 0);
  button_->onMouseMove(LWMOUSE_LEFT, 0, 0);
  button_->onMouseMove(LWMOUSE_LEFT | LWMOUSE_MIDDLE | LWMOUSE_DOWN, 0, 0);
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(Button, DisabledDuringADragItCompletesTheDrag) {
  make(BUTTON_DRAG);
  press();
  drag(6, 0);
  // Disabling mid-drag makes the button ignore the next move, yet the release below still ends the
  // drag.
  button_->setEnabled(false);
  drag(7, 0);
  EXPECT_EQ(seen_.size(), 2u) << "moves of a disabled button are ignored";
  release();
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_.back().value, 0);
  EXPECT_EQ(seen_.back().dx, 13) << "the release counts the way since the last move";
  EXPECT_FALSE(button_->tracking());
  EXPECT_EQ(PointerFake::showCounter(), 0);
  EXPECT_EQ(PointerFake::x(), 500);
}

TEST_F(Button, HiddenDuringADragItCompletesTheDrag) {
  make(BUTTON_DRAG);
  press();
  button_->setVisible(false);
  release();
  EXPECT_EQ(seen_.back().value, 0);
  EXPECT_EQ(PointerFake::showCounter(), 0);
}

TEST_F(Button, DestroyedDuringADragItShowsThePointerAgain) {
  make(BUTTON_DRAG);
  press();
  drag(4, 4);
  ASSERT_EQ(PointerFake::showCounter(), -1);
  button_.reset();
  // Destroying the button mid-drag shows the pointer once, balancing the hide of the press.
  EXPECT_EQ(PointerFake::showCounter(), 0);
  EXPECT_EQ(PointerFake::count("show"), 1);
}

TEST_F(Button, APressWhileStillTrackingHidesThePointerOnlyOnce) {
  make(BUTTON_DRAG);
  press();
  // A second press while tracking must not hide the pointer a second time, or one release could
  // not balance it.
  press();  // the release of the first was lost
  release();
  EXPECT_EQ(PointerFake::count("hide"), 1);
  EXPECT_EQ(PointerFake::showCounter(), 0);
}

TEST_F(Button, AHandlerMayDestroyTheButton) {
  struct Case {
    int kind;
    int eventsBefore;  // presses and moves before the one whose handler destroys
  };
  // eventsBefore picks the event whose handler destroys the button: 0 the press, 1 the move, 2 the
  // release. After each, the pointer must be shown again.
  for (const Case c : {Case{BUTTON_PUSH, 0}, Case{BUTTON_DRAG, 0}, Case{BUTTON_DRAG, 1}, Case{BUTTON_DRAG, 2}}) {
    // Each case hides the pointer and warps it, so both are reset per case.
    PointerFake::reset(500, 400);
    seen_.clear();
    make(c.kind);
    destroyInHandler_ = c.eventsBefore == 0;
    press();
    // A button destroyed by an earlier event gets no further events.
    if (button_ != nullptr) {
      destroyInHandler_ = c.eventsBefore == 1;
      drag(3, 0);
    }
    if (button_ != nullptr) {
      destroyInHandler_ = true;
      release();
    }
    destroyInHandler_ = false;
    EXPECT_EQ(button_, nullptr);
    EXPECT_EQ(PointerFake::showCounter(), 0) << "kind " << c.kind << " destroyed at event " << c.eventsBefore;
  }
}

// ---------------------------------------------------------------- direct construction

TEST_F(Button, BuiltDirectlyItWaitsToBePlaced) {
  // Built directly with a 20 x 15 shown area, the control is 4 wider and 8 higher (24 x 23), has
  // id -1, and blits nothing until setPosition places it. Placed at (200, 100), its area starts at
  // y 104, so (205, 110) lies inside.
  ButtonControl button(&fake_.panelFuncs, fake_.panelId(), "Env", 20, 15, &RasterFake::global,
                       BUTTON_TOGGLE | BUTTON_CENTER, &kBlock);
  EXPECT_EQ(button.width(), 24);
  EXPECT_EQ(button.height(), 23);
  EXPECT_EQ(button.id(), -1);
  EXPECT_EQ(canvas().width, 20);
  EXPECT_EQ(canvas().height, 15);
  EXPECT_TRUE(fake_.blits.empty());
  button.setPosition(200, 100);
  EXPECT_EQ(fake_.blits.back().dstX, 200);
  EXPECT_EQ(fake_.blits.back().dstY, 104);
  EXPECT_EQ(button.onMouseButton(kPress, 205, 110), 1);
  EXPECT_EQ(button.value(), 1);
}

TEST_F(Button, WithoutABoundVariableGetValueNeedsADestination) {
  // Sides of 0 give the same 104-pixel width that make() gets. With no bound variable and no
  // argument, getValue and setValue fail.
  ButtonControl button(&fake_.panelFuncs, fake_.panelId(), "", 0, 0, &RasterFake::global, BUTTON_PUSH, nullptr);
  EXPECT_FALSE(button.getValue(nullptr));
  EXPECT_FALSE(button.setValue(nullptr));
  EXPECT_EQ(button.width(), 104);
}

TEST_F(Button, KeepBoundTakesTheVariableAtCreation) {
  bound_ = 1;
  // With CONTROL_KEEP_BOUND, the value is read from bound_ at creation, so the button starts
  // pressed.
  make(BUTTON_TOGGLE | BUTTON_STYLE0, "OK", nullptr, CONTROL_KEEP_BOUND);
  EXPECT_EQ(button_->value(), 1);
  EXPECT_EQ(canvas().at(50, 1), rgbPixel(112, 112, 124));
}

}  // namespace
