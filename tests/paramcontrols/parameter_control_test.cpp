// Parameter control: the value field by value type, ghosting on envelope
// frames without a key, the "E" button, edits written into the keys at the
// current frame, the host's parameter events, and parameters no field serves.

#include "panel/controls/parameter_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "panel/control_table.h"
#include "panel/controls/drag_number_control.h"
#include "panel/standard_kinds.h"
#include "simhost/envelope_service.h"
#include "simhost/vparm_service.h"

namespace {

using paramcontrols::ControlFixture;

class Parameter : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    envs = static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL));
    vparms = static_cast<const LWVParmFuncs*>(host.lookup(LWVPARMFUNCS_GLOBAL));
    group = envs->createGroup(nullptr, "Spline");
  }
  void TearDown() override {
    ControlFixture::TearDown();
    record.destroy();
  }

  // A parameter of the creation type code, then a control over it made through the registry.
  ParameterControl& make(int typeCode, int flags = 0, double maximum = 0.0) {
    record.create(typeCode, group, "Position", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr);
    return control(flags, maximum);
  }
  ParameterControl& control(int flags = 0, double maximum = 0.0) {
    ControlDesc desc;
    desc.id = 5;
    desc.typeCode = CONTROL_PARAMETER;
    desc.label = "Position";
    desc.value = bound;
    desc.flags = flags;
    desc.maximum = maximum;
    desc.x = 10;
    desc.y = 10;
    desc.words[0].global = global;
    desc.words[1].pointer = &record;
    desc.words[2].number = PARAMETER_KEY_NAVIGATOR;
    Control* made = moduleControlRegistry().create(CONTROL_PARAMETER, global);
    EXPECT_NE(made, nullptr);
    auto& pc = adopt(std::unique_ptr<ParameterControl>(static_cast<ParameterControl*>(made)));
    EXPECT_TRUE(pc.create(funcs, panel, &desc));
    pc.setEventHandler(&Parameter::recordEvent, this);
    return pc;
  }
  static void recordEvent(Control* c, void* self, void* event) {
    auto& test = *static_cast<Parameter*>(self);
    const auto& e = *static_cast<const ParameterEvent*>(event);
    EXPECT_EQ(e.values, static_cast<ParameterControl*>(c)->values());
    test.kinds.push_back(e.kind);
    test.firstValues.push_back(e.values[0]);
  }
  void click(const Control& button, int qualifiers = 0) {
    input().click(button.x() + (button.width() - ButtonControl::kExtraWidth) / 2, button.y() + ButtonControl::kTop + 9,
                  simhost::MouseButton::Left, qualifiers).run();
  }
  void moveTo(ParameterControl& pc, int frame) {
    host.goToFrame(frame);
    pc.onNewTime(frame, host.time());
  }
  double fieldValue(ParameterControl& pc) {
    double v[3] = {0, 0, 0};
    pc.valueField()->getValue(v);
    return v[0];
  }
  simhost::VParm& hostParm() { return *host.vparms().parm(record.handle()); }
  LWEnvelopeID envelopeOf(int component) {
    LWEnvelopeID list[3] = {};
    vparms->getEnv(record.handle(), list);
    return list[component];
  }

  const LWEnvelopeFuncs* envs = nullptr;
  const LWVParmFuncs* vparms = nullptr;
  LWChanGroupID group = nullptr;
  ParameterRecord record{&simhost::Host::global};
  double bound[3] = {0, 0, 0};
  std::vector<int> kinds;
  std::vector<double> firstValues;
};

TEST_F(Parameter, ValueFieldFollowsTheValueType) {
  struct Case {
    int typeCode;
    int fieldCode;  // 0: a drag-number field over a standard control
    bool dragNumber;
  } cases[] = {
      {0x10, STANDARD_FLOAT, true},       {0x11, STANDARD_FLOAT_VECTOR, false},
      {0x20, STANDARD_PERCENT, false},    {0x30, STANDARD_DISTANCE, true},
      {0x31, STANDARD_DISTANCE_VECTOR, false}, {0x40, STANDARD_ANGLE, false},
  };
  for (const Case& c : cases) {
    auto& pc = make(c.typeCode);
    ASSERT_NE(pc.valueField(), nullptr) << std::hex << c.typeCode;
    EXPECT_EQ(pc.valueField()->typeCode(), c.fieldCode) << std::hex << c.typeCode;
    EXPECT_EQ(dynamic_cast<DragNumberControl*>(pc.valueField()) != nullptr, c.dragNumber);
    EXPECT_NE(pc.navigator(), nullptr);
    EXPECT_NE(pc.envelopeButton(), nullptr);
    EXPECT_EQ(pc.textureButton(), nullptr);
    drop(&pc);
    EXPECT_EQ(record.controlNotification().func, nullptr) << "destroyed controls unhook themselves";
    record.destroy();
  }
}

TEST_F(Parameter, WithoutAnEnvelopeTheFieldIsEnabledAndTheNavigatorGhosted) {
  auto& pc = make(0x30);
  record.setValue(2.5);
  EXPECT_DOUBLE_EQ(fieldValue(pc), 2.5);  // the host's value event refreshed the field
  EXPECT_TRUE(pc.valueField()->isEnabled());
  EXPECT_EQ(pc.envelopeButton()->value(), 0);
  EXPECT_FALSE(pc.navigator()->isEnabled());
  EXPECT_EQ(kinds, std::vector<int>{LWVPEC_ENVUPDATE});
  double back = 0;
  pc.getValue(&back);
  EXPECT_DOUBLE_EQ(back, 2.5);
}

TEST_F(Parameter, TheEnvelopeButtonEnvelopesTheParameterAndGhostsTheFieldOffKeys) {
  auto& pc = make(0x30);
  open();
  click(*pc.envelopeButton());
  EXPECT_EQ(hostParm().state & LWVPSF_ENV, LWVPSF_ENV);
  EXPECT_EQ(host.logged("editor"), std::vector<std::string>{"envelope editor opened"});
  EXPECT_EQ(pc.envelopeButton()->value(), 1);
  EXPECT_TRUE(pc.navigator()->isEnabled());
  EXPECT_EQ(pc.navigator()->envelope(0), envelopeOf(0));
  EXPECT_TRUE(pc.valueField()->isEnabled());  // the new envelope's key at 0

  moveTo(pc, 12);
  EXPECT_FALSE(pc.valueField()->isEnabled());
  // Ghosting the whole control and enabling it again keeps the field ghosted off the keys.
  pc.setEnabled(false);
  pc.setEnabled(true);
  EXPECT_FALSE(pc.valueField()->isEnabled());
  EXPECT_TRUE(pc.navigator()->isEnabled());
  envs->createKey(envelopeOf(0), 24 / host.framesPerSecond(), 6.0);
  moveTo(pc, 24);
  EXPECT_TRUE(pc.valueField()->isEnabled());
  EXPECT_DOUBLE_EQ(fieldValue(pc), 6.0);
  EXPECT_EQ(pc.navigator()->button(KeyNavigatorControl::KEY).value(), 1);

  // A latch release with qualifier 2 drops the envelope and ghosts the navigator.
  click(*pc.envelopeButton(), LWMOUSE_QUAL2);
  EXPECT_EQ(hostParm().state & LWVPSF_ENV, 0);
  EXPECT_EQ(pc.envelopeButton()->value(), 0);
  EXPECT_FALSE(pc.navigator()->isEnabled());
  EXPECT_TRUE(pc.valueField()->isEnabled());
  EXPECT_FALSE(pc.navigator()->hasEnvelope());
}

TEST_F(Parameter, DraggingTheFieldEditsTheKeyHereAndRaisesAnEdit) {
  auto& pc = make(0x10, CONTROL_KEEP_BOUND | CONTROL_CLAMP_MAX, 3.0);
  vparms->setState(record.handle(), LWVPSF_ENV);
  envs->createKey(envelopeOf(0), 10 / host.framesPerSecond(), 1.5);
  moveTo(pc, 10);
  open();
  kinds.clear();
  firstValues.clear();
  const ButtonControl& grip = *static_cast<DragNumberControl*>(pc.valueField())->button();
  const int x = grip.x() + 9, y = grip.y() + ButtonControl::kTop + 9;
  input().drag(x, y, x + 100, y, 2).run();
  const double here = host.time();
  EXPECT_DOUBLE_EQ(simhost::keyAttribute(envs, envelopeOf(0), envs->findKey(envelopeOf(0), here), LWKEY_VALUE), 2.5);
  EXPECT_DOUBLE_EQ(fieldValue(pc), 2.5);
  EXPECT_DOUBLE_EQ(bound[0], 2.5);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), PARAMETER_EDITED);
  EXPECT_DOUBLE_EQ(firstValues.back(), 2.5);

  // Beyond the maximum: the value and the key stop at it.
  input().drag(x, y, x + 300, y, 2).run();
  EXPECT_DOUBLE_EQ(fieldValue(pc), 3.0);
  EXPECT_DOUBLE_EQ(bound[0], 3.0);
}

TEST_F(Parameter, EditingAVectorOnAKeyFrameChangesOnlyTheChannelsKeyedThere) {
  auto& pc = make(0x11);
  vparms->setState(record.handle(), LWVPSF_ENV);  // three envelopes, keyed at 0
  const double t10 = 10 / host.framesPerSecond();
  envs->createKey(envelopeOf(0), t10, 1.0);
  envs->createKey(envelopeOf(2), t10, 3.0);
  envs->createKey(envelopeOf(1), 20 / host.framesPerSecond(), 9.0);
  moveTo(pc, 10);
  EXPECT_TRUE(pc.valueField()->isEnabled());
  EXPECT_EQ(pc.navigator()->channelCount(), 3);
  open();
  input().enter("FVecControl", "7", 0).run();

  EXPECT_DOUBLE_EQ(simhost::keyAttribute(envs, envelopeOf(0), envs->findKey(envelopeOf(0), t10), LWKEY_VALUE), 7.0);
  EXPECT_DOUBLE_EQ(simhost::keyAttribute(envs, envelopeOf(2), envs->findKey(envelopeOf(2), t10), LWKEY_VALUE), 3.0);
  EXPECT_EQ(envs->findKey(envelopeOf(1), t10), nullptr) << "no key made on the channel without one";
  int yKeys = 0;
  for (LWEnvKeyframeID k = envs->nextKey(envelopeOf(1), nullptr); k; k = envs->nextKey(envelopeOf(1), k)) ++yKeys;
  EXPECT_EQ(yKeys, 2);
  EXPECT_EQ(kinds.back(), PARAMETER_EDITED);
  double v[3] = {};
  pc.getValue(v);
  EXPECT_DOUBLE_EQ(v[0], 7.0);
  EXPECT_DOUBLE_EQ(v[2], 3.0);
}

// The label's line of text stands beside the field's first line, whole
// inside the label: a vector field is three rows high, and centring on all
// of it put the text at the foot of the label, one row of pixels showing.
TEST_F(Parameter, TheLabelsTextStandsBesideTheFieldsFirstLine) {
  const int textHeight = funcs->drawFuncs->dispMetrics()->textHeight;
  int scalarTop = -1;
  for (int typeCode : {0x10, 0x11, 0x31}) {  // a number, a vector of numbers, a vector of distances
    SCOPED_TRACE(typeCode);
    record.destroy();
    auto& pc = make(typeCode);
    ASSERT_NE(pc.valueField(), nullptr);
    const StaticTextControl& label = *pc.label();
    EXPECT_GE(label.textTop(), 0);
    EXPECT_LE(label.textTop() + textHeight, label.height()) << "the text is cut at the label's foot";
    if (scalarTop < 0) {
      scalarTop = label.textTop();
    } else {
      // A vector's first row is as high as a scalar field, give or take a pixel.
      EXPECT_NEAR(label.textTop(), scalarTop, 1) << "not beside the vector's first row";
    }
    drop(&pc);
  }
}

// The row lines up with host controls: the field after the label's gap (the
// label column of a panel counts it), the children end to end after it, and
// the width the layout reserves ends where the last child does.
TEST_F(Parameter, TheRowKeepsTheLabelsGapAndEndsAtItsLastChild) {
  auto& pc = make(0x30);  // a distance: the field, the navigator and "E"
  ASSERT_NE(pc.valueField(), nullptr);
  ASSERT_NE(pc.navigator(), nullptr);
  ASSERT_NE(pc.envelopeButton(), nullptr);
  pc.setPosition(20, 30);
  const StaticTextControl& label = *pc.label();
  EXPECT_EQ(label.x(), 20);
  EXPECT_EQ(pc.labelWidth(), label.width() + 6);
  EXPECT_EQ(pc.valueField()->x(), 20 + pc.labelWidth());
  EXPECT_EQ(pc.navigator()->x(), pc.valueField()->x() + pc.valueField()->width());
  const Control& last = *pc.envelopeButton();
  EXPECT_EQ(pc.x() + pc.width(), last.x() + last.width());
}

TEST_F(Parameter, TypesNoFieldServesLeaveTheControlWithoutOne) {
  for (int typeCode : {0x21, 0x41}) {  // a vector percentage, a vector angle
    auto& pc = make(typeCode);
    EXPECT_EQ(pc.valueField(), nullptr);
    const double set[3] = {0.25, 0.5, 0.75};
    EXPECT_TRUE(pc.setValue(set));
    double back[3] = {};
    EXPECT_TRUE(pc.getValue(back));
    EXPECT_DOUBLE_EQ(back[2], 0.75);
    pc.setPosition(20, 30);
    EXPECT_EQ(pc.x(), 20);
    EXPECT_GT(pc.height(), 0);
    pc.setEnabled(false);
    pc.setEnabled(true);
    pc.setVisible(true);
    pc.activate();
    pc.onNewTime(3, 0.1);
    pc.redraw();
    open();
    input().click(25, 35).run();
    drop(&pc);
    funcs->close(panel);
    record.destroy();
  }
  // Types read from a scene file that no field knows.
  record.create(0x10, group, "Position", nullptr, -1, nullptr, nullptr, nullptr, nullptr);
  ParameterTypes odd = record.types();
  odd.valueType = 0x70;
  record.setTypes(odd);
  auto& pc = control();
  EXPECT_EQ(pc.valueField(), nullptr);
  record.setValue(4.0);
  EXPECT_DOUBLE_EQ(pc.values()[0], 0.0) << "only getValue reads the parameter";
  double back = 0;
  pc.getValue(&back);
  EXPECT_DOUBLE_EQ(back, 4.0);
}

TEST_F(Parameter, HostEventsReachTheControlOnlyWhileItExists) {
  auto& pc = make(0x10);
  vparms->setState(record.handle(), LWVPSF_ENV);
  EXPECT_EQ(kinds.back(), LWVPEC_ENVNEW);
  EXPECT_EQ(pc.envelopeButton()->value(), 1);
  // The texture editor's size request carries six doubles, never a number for the owner.
  double box[6] = {};
  const std::size_t heard = kinds.size();
  host.vparms().fire(*host.vparms().parm(record.handle()), LWVPEC_TXAUTOSIZE, box);
  ASSERT_EQ(kinds.size(), heard + 1);
  EXPECT_EQ(kinds.back(), LWVPEC_TXAUTOSIZE);
  EXPECT_EQ(pc.event().extra, 0);
  drop(&pc);
  const std::size_t before = kinds.size();
  vparms->setState(record.handle(), 0);
  record.setValue(1.0);
  EXPECT_EQ(kinds.size(), before);
}

}  // namespace
