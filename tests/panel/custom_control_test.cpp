/*
 * Tests the common behaviour of self-drawn controls through Probe, a minimal subclass that records
 * when the base calls its hooks. Creation applies a description, keeps the panel, sets up a raster
 * canvas and finishes. Finishing places the control and may route the initial state through the
 * state operations. The tests also cover the single state word behind visibility and enabling,
 * value access, clamping to limits, and the drawing pattern: render paints the canvas and copy
 * blits it onto the fake panel.
 */
#include "panel/custom_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_fake.h"

namespace {

// The smallest self-drawn control: applies the description, finishes, and
// logs the base's calls of its drawing hooks and of the state operations.
class Probe : public CustomControl {
 public:
  std::vector<std::string> log;

  // Keeps the order the base needs: the description and panel first, then the canvas, whose raster
  // services come from the description's first word, and finishCreation last so that the position
  // and state calls it makes reach a control that is ready.
  bool create(const LWPanelFuncs* services, LWPanelID panel, const ControlDesc* desc) override {
    applyDescription(*desc);
    keepPanel(services, panel);
    canvas.setServices(lookUpRasterServices(desc->words[0].global));
    canvas.create(10, 4);
    finishCreation();
    return true;
  }
  bool setValue(const void* source) override {
    // A null source means the base should use the bound variable; the log tells the two kinds of
    // call apart.
    log.push_back(source == nullptr ? "setValue bound" : "setValue");
    return CustomControl::setValue(source);
  }
  void setPosition(int x, int y) override {
    log.push_back("setPosition " + std::to_string(x) + " " + std::to_string(y));
    CustomControl::setPosition(x, y);
  }
  void setEnabled(bool enabled) override {
    log.push_back(enabled ? "enable" : "disable");
    CustomControl::setEnabled(enabled);
  }
  void setVisible(bool visible) override {
    log.push_back(visible ? "show" : "hide");
    CustomControl::setVisible(visible);
  }
  // These helpers expose the protected clamping, limits, flags, binding and draw context so the
  // tests can check them.
  int clamped(int value) const { return clampInt(value); }
  double clamped(double value) const { return clampReal(value); }
  void setLimits(int minimum, int maximum) {
    minimum_.integer = minimum;
    maximum_.integer = maximum;
  }
  void setLimits(double minimum, double maximum) {
    minimum_.real = minimum;
    maximum_.real = maximum;
  }
  int descFlags() const { return flags_; }
  void* bound() const { return value_; }
  const ControlDrawContext& context() const { return draw_; }

  RasterCanvas canvas;

 protected:
  void render() override {
    log.push_back("render");
    if (beginRender(canvas)) canvas.filledRect(Rgb{1, 2, 3}, 0, 0, 10, 4);
  }
  void copyToPanel() override {
    log.push_back("copy");
    canvas.blit(draw_.panel, x_, y_);
  }
};

class CustomControlTest : public ::testing::Test {
 protected:
  // Gives a description with distinct numbers for each field, so each getter can be checked
  // against its own field.
  ControlDesc describe(int state, int flags) {
    ControlDesc desc;
    desc.id = 7;
    desc.typeCode = 0x20000099;
    desc.value = &bound_;
    desc.flags = flags;
    desc.width = 30;
    desc.height = 12;
    desc.initialState = state;
    desc.layoutFlags = LAYOUT_COLUMN;
    desc.x = 15;
    desc.y = 25;
    // The raster fake's global, which create uses to look up the raster services.
    desc.words[0].global = &RasterFake::global;
    return desc;
  }

  RasterFake fake_;
  int bound_ = 0;
  Probe probe_;
};

TEST_F(CustomControlTest, ApplyDescriptionAndFinishCreation) {
  const ControlDesc desc = describe(STATE_NORMAL, CONTROL_KEEP_BOUND | CONTROL_CLAMP_MAX);
  ASSERT_TRUE(probe_.create(&fake_.panelFuncs, fake_.panelId(), &desc));
  EXPECT_EQ(probe_.id(), 7);
  EXPECT_EQ(probe_.typeCode(), 0x20000099);
  EXPECT_EQ(probe_.bound(), &bound_);
  EXPECT_EQ(probe_.descFlags(), CONTROL_KEEP_BOUND | CONTROL_CLAMP_MAX);
  EXPECT_EQ(probe_.width(), 30);
  EXPECT_EQ(probe_.height(), 12);
  EXPECT_EQ(probe_.layoutFlags(), LAYOUT_COLUMN);
  EXPECT_EQ(probe_.describedX(), 15);
  EXPECT_EQ(probe_.describedY(), 25);
  EXPECT_EQ(probe_.x(), 15);
  EXPECT_EQ(probe_.y(), 25);
  EXPECT_EQ(probe_.context().drawFuncs, &fake_.drawFuncs);
  EXPECT_EQ(probe_.context().textHeight(), kFakeTextHeight);
  EXPECT_EQ(probe_.context().textWidth("abc"), 3 * kFakeCharWidth);
  // textTop(27) is 27 / 2 = 13 less half the text height, with each half rounded down on its own.
  EXPECT_EQ(probe_.context().textTop(27), 13 - 6) << "each half rounded down on its own";
  // With STATE_NORMAL, finishing makes no state call; it moves the control to its described
  // position and loads the value from the bound variable.
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"setPosition 15 25", "setValue bound"}));
}

TEST_F(CustomControlTest, InitialStateGoesThroughTheStateOperations) {
  struct Case {
    int state;
    const char* call;
    bool visible, enabled;
  };
  // A ghosted start reaches setEnabled(false) and a hidden start reaches setVisible(false), never
  // the state field directly, so subclasses see the change.
  for (const Case c : {Case{STATE_GHOSTED, "disable", true, false}, Case{STATE_HIDDEN, "hide", false, false}}) {
    Probe probe;
    const ControlDesc desc = describe(c.state, 0);
    probe.create(&fake_.panelFuncs, fake_.panelId(), &desc);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"setPosition 15 25", c.call})) << c.call;
    EXPECT_EQ(probe.isVisible(), c.visible) << c.call;
    EXPECT_EQ(probe.isEnabled(), c.enabled) << c.call;
  }
}

TEST_F(CustomControlTest, OneStateWordServesVisibleAndEnabled) {
  probe_.setVisible(false);
  EXPECT_FALSE(probe_.isEnabled()) << "a hidden control is not enabled";
  probe_.setEnabled(true);
  EXPECT_TRUE(probe_.isVisible()) << "enabling shows";
  probe_.setEnabled(false);
  EXPECT_TRUE(probe_.isVisible());
  probe_.setVisible(false);
  EXPECT_EQ(probe_.state(), STATE_HIDDEN) << "hiding a ghosted control hides it";
  probe_.setEnabled(false);
  probe_.setVisible(true);
  EXPECT_TRUE(probe_.isEnabled()) << "showing unghosts";
}

// probe_ was never created, so no variable is bound and a null argument has nothing to fall back
// on.
TEST_F(CustomControlTest, ValuesNeedAnArgumentOrABoundVariable) {
  int value = 3;
  EXPECT_FALSE(probe_.getValue(nullptr));
  EXPECT_FALSE(probe_.setValue(nullptr));
  EXPECT_TRUE(probe_.getValue(&value));
  EXPECT_TRUE(probe_.setValue(&value));
  EXPECT_EQ(value, 3) << "the base copies nothing";
}

// Everything here runs on a Probe that was never created: these are the values it has from
// construction.
TEST_F(CustomControlTest, DefaultsOfTheRemainingOperations) {
  int data = 0;
  const EventHandler handler = [](Control*, void*, void*) {};
  probe_.setEventHandler(handler, &data);
  EXPECT_EQ(probe_.nativeControl(), nullptr);
  EXPECT_EQ(probe_.labelWidth(), 0);
  EXPECT_EQ(probe_.onMouseButton(LWMOUSE_LEFT | LWMOUSE_DOWN, 0, 0), 0);
  EXPECT_EQ(probe_.onMouseMove(0, 0, 0), 0);
  EXPECT_EQ(probe_.onKey(0, 'a'), 0);
  EXPECT_TRUE(probe_.isShown());
  EXPECT_EQ(probe_.id(), -1);
  EXPECT_EQ(probe_.layoutFlags(), LAYOUT_END_ROW | LAYOUT_LABEL_COLUMN);
}

TEST(Clamping, MinimumThenMaximumByFlags) {
  struct Case {
    int flags, value, expected;
  };
  const Case cases[] = {
      {0, 2000, 2000},
      {CONTROL_CLAMP_MAX, 2000, 1024},
      {CONTROL_CLAMP_MIN, 2000, 2000},
      {CONTROL_CLAMP_MIN, -5, 1},
      {CONTROL_CLAMP_MAX, -5, -5},
      {CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX, -5, 1},
      {CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX, 1024, 1024},
  };
  // The minimum is applied first, then the maximum, each only when its flag is set. For example,
  // -5 with both flags rises to 1, and 2000 with only the minimum flag stays 2000.
  for (const Case& c : cases) EXPECT_EQ(clampValue(c.value, c.flags, 1, 1024), c.expected) << c.flags << " " << c.value;

  struct RealCase {
    int flags;
    double value, expected;
  };
  const RealCase realCases[] = {
      {CONTROL_CLAMP_MAX, 1024.5, 1024.0},
      {CONTROL_CLAMP_MIN, 0.999, 1.0},
      {CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX, 0.5, 1.0},
      {0, -1e9, -1e9},
  };
  for (const RealCase& c : realCases) {
    EXPECT_DOUBLE_EQ(clampValue(c.value, c.flags, 1.0, 1024.0), c.expected) << c.flags << " " << c.value;
  }
  // A maximum below the minimum wins, being applied last.
  EXPECT_EQ(clampValue(5, CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX, 10, 3), 3);
}

TEST_F(CustomControlTest, ClampsWithTheControlsOwnFlagsAndLimits) {
  const ControlDesc desc = describe(STATE_NORMAL, CONTROL_CLAMP_MIN);
  probe_.create(&fake_.panelFuncs, fake_.panelId(), &desc);
  probe_.setLimits(0, 10);
  EXPECT_EQ(probe_.clamped(-3), 0);
  // Only CONTROL_CLAMP_MIN is set, so 30 passes through above the maximum of 10.
  EXPECT_EQ(probe_.clamped(30), 30);
  probe_.setLimits(0.25, 0.75);
  EXPECT_DOUBLE_EQ(probe_.clamped(0.1), 0.25);
}

class DrawingPattern : public CustomControlTest {
 protected:
  // Clearing the log drops the calls made during creation, so each test sees only its own.
  void SetUp() override {
    const ControlDesc desc = describe(STATE_NORMAL, 0);
    probe_.create(&fake_.panelFuncs, fake_.panelId(), &desc);
    probe_.log.clear();
  }
  // The panel pixel at the control's described position, which is the top-left pixel of the
  // blitted canvas.
  Pixel panelAt() const { return fake_.panel.at(15, 25); }
};

TEST_F(DrawingPattern, RedrawRendersAndCopiesRefreshOnlyCopies) {
  probe_.redraw();
  EXPECT_EQ(panelAt(), rgbPixel(1, 2, 3));
  probe_.refresh();
  // redraw renders and then copies; refresh only copies the canvas that was already rendered.
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"render", "copy", "copy"}));
}

TEST_F(DrawingPattern, PanelRepaintCopiesOnlyWhatIsShownAndVisible) {
  probe_.onDraw(LWDM_REFRESH);
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"copy"}));
  probe_.setVisible(false);
  probe_.log.clear();
  probe_.onDraw(LWDM_REFRESH);
  EXPECT_TRUE(probe_.log.empty()) << "hidden";
  probe_.setVisible(true);
  probe_.setShown(false);
  probe_.log.clear();
  probe_.onDraw(LWDM_REFRESH);
  // Off its page, redraw still renders into the canvas, but neither redraw nor refresh copies it
  // onto the panel.
  probe_.redraw();
  probe_.refresh();
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"render"})) << "a control off its page is never copied";
}

TEST_F(DrawingPattern, LeavingThePageBlanksTheArea) {
  probe_.redraw();
  ASSERT_EQ(panelAt(), rgbPixel(1, 2, 3));
  probe_.setShown(false);
  // Leaving the page causes one more render and copy, after which the pixel reads as erased;
  // coming back onto the page restores the painted pixel.
  EXPECT_EQ(probe_.log, (std::vector<std::string>{"render", "copy", "render", "copy"}));
  EXPECT_EQ(panelAt(), kErased);
  probe_.setShown(true);
  EXPECT_EQ(panelAt(), rgbPixel(1, 2, 3));
}

}  // namespace
