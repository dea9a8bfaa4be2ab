/*
 * Tests StandardControl against FakePanelHost: create() maps a type code to a host type name and
 * descriptor variant, then the tests read back the host's copy. Value tests push a bound variable
 * or a given source to the host with the minimum and maximum flags and read it back. Event tests
 * make the fake host act as the user and watch what reaches an Owner handler and the bound
 * variable. The list and tree adapters put their questions to the handler through the event's
 * question area. The visibility tests follow setEnabled, setVisible and setShown through the host
 * draw modes, and the last tests check geometry and direct construction.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_panel_host.h"
#include "panel/standard_control.h"
#include "panel/standard_kinds.h"

namespace {

using panel_fake::FakePanelHost;
using panel_fake::HostControl;

class StandardControlTest : public ::testing::Test {
 protected:
  // Returns the control even when creation fails, so tests can still call a control that has no
  // host side.
  std::unique_ptr<StandardControl> make(const ControlDesc& desc, bool expectCreated = true) {
    auto control = std::make_unique<StandardControl>();
    EXPECT_EQ(control->create(host.services(), panel, &desc), expectCreated) << std::hex << desc.typeCode;
    return control;
  }
  // Every described control gets id 1 and the label "Value", which the creation test checks on the
  // host side.
  static ControlDesc describe(int typeCode, void* value = nullptr, int flags = 0) {
    ControlDesc desc;
    desc.id = 1;
    desc.typeCode = typeCode;
    desc.label = "Value";
    desc.value = value;
    desc.flags = flags;
    return desc;
  }
  // Reaches the fake's record of the host control behind the control's native handle.
  static HostControl& hostOf(StandardControl& control) { return FakePanelHost::of(control.nativeControl()); }

  FakePanelHost host;
  // One panel per test; every control made by the fixture is placed on it.
  LWPanelID panel = host.services()->create("Standard", nullptr);
};

// Records the events and answers the data questions of a control.
struct Owner {
  // Each event the control passes to the handler, copied, in arrival order.
  std::vector<StandardEvent> events;
  std::vector<Control*> controls;
  // Written into the question's result word, so it can carry a count, a width or a pointer cast to
  // an integer.
  std::intptr_t answer = 0;
  // Written into the question's in/out word; the tree info adapter hands it back as the flags.
  std::intptr_t flagsAnswer = 0;

  // Matches the control's handler signature: data is the Owner given with the handler, record the
  // event.
  static void handle(Control* control, void* data, void* record) {
    auto* owner = static_cast<Owner*>(data);
    auto* event = static_cast<StandardEvent*>(record);
    owner->controls.push_back(control);
    owner->events.push_back(*event);
    // A choice report is only recorded; every other question code gets the prepared answers.
    if (event->question.code != QUESTION_CHOSEN) {
      event->question.result = owner->answer;
      event->question.inOut = owner->flagsAnswer;
    }
  }
};

// ---------------------------------------------------------------- host creation

constexpr std::intptr_t kAdapter = -1000;    // a data callback of the control
// Not a real field value: it makes the creation test check for a non-null list whose first entry
// is null.
constexpr std::intptr_t kEmptyLines = -1001; // a list holding only its terminator

// The descriptor's fields after its type, in the order of the kind's variant:
// numbers as they are, pointers and callbacks as their addresses.
std::array<std::intptr_t, 6> fieldsOf(const LWPanControlDesc& d, const std::string& hostType) {
  // Turns a pointer or callback into an integer so it fits the six-number array.
  const auto a = [](auto pointer) { return reinterpret_cast<std::intptr_t>(pointer); };
  switch (d.type) {
    case 1: return {d.string.width};
    case 9: return {a(d.choice.items), d.choice.vertical};
    case 12: return {a(d.text.text)};
    case 15: return {d.range.width, d.range.min, d.range.max};
    case 16: return {a(d.lwitem.global), d.lwitem.itemType, a(d.lwitem.list), d.lwitem.count, d.lwitem.width};
    case 18:
      // Variant 18 serves both the custom popup and the list box, so the host type name picks
      // which layout to read.
      if (hostType == "CustomPopupControl") return {d.popup.width, a(d.popup.countFn), a(d.popup.nameFn)};
      return {d.listbox.width, d.listbox.visItems, d.listbox.top, a(d.listbox.countFn), a(d.listbox.nameFn)};
    case 19: return {d.area.width, d.area.height};
    case 20: return {d.xpanel.width, d.xpanel.height, a(d.xpanel.xpan)};
    case 21:
      return {d.tree.width, d.tree.height, a(d.tree.countFn), a(d.tree.leafFn), a(d.tree.infoFn), a(d.tree.moveFn)};
    case 22:
      return {d.multiList.width,         d.multiList.visItems,     d.multiList.top,
              a(d.multiList.countFn),    a(d.multiList.nameFn),    a(d.multiList.colWidth)};
    // Any other kind yields six zeros, so a case expecting no fields compares all of them to 0.
    default: return {};
  }
}

TEST_F(StandardControlTest, DescriptorFieldsComeFromTheDescriptionConstantsAndAdapters) {
  static const char* const choices[] = {"a", "b", nullptr};
  static int embedded = 0;
  // w10 and w11 become the description's width and height; w16 and w17 become its first two words.
  struct Case {
    int code;
    int w10, w11;
    std::intptr_t w16, w17;
    const char* hostType;
    int kind;
    std::array<std::intptr_t, 6> words;
  };
  const auto choiceWord = reinterpret_cast<std::intptr_t>(choices);
  const auto embeddedWord = reinterpret_cast<std::intptr_t>(&embedded);
  // For example the slider row gives width 100 and words -5 and 5, which reach the host as range
  // width 100, min -5 and max 5; the angle and percent rows get their range 0..360 and 0..100 from
  // constants, not the description.
  const Case cases[] = {
      {0x10000601, 70, 30, 0, 0, "ButtonControl", 2, {}},
      {0x10000602, 70, 30, 0, 0, "ButtonControl", 19, {70, 0}},
      {0x10000c01, 0, 0, 0, 0, "TextControl", 12, {kEmptyLines}},
      {0x10000c01, 0, 0, choiceWord, 0, "TextControl", 12, {choiceWord}},
      {0x10000c03, 50, 40, 0, 0, "PaletteControl", 15, {50, 40}},
      {0x10000e01, 50, 40, embeddedWord, 0, "XPanelControl", 20, {0, 0, embeddedWord}},
      {0x10010402, 0, 0, choiceWord, 0, "ChoiceControl", 9, {choiceWord, 1}},
      {0x10010502, 90, 0, choiceWord, 0, "PopupControl", 9, {choiceWord, 90}},
      {0x10010503, 90, 0, 0, 0, "CustomPopupControl", 18, {90, kAdapter, kAdapter}},
      {0x10010504, 0, 0, choiceWord, 0, "PopDownControl", 9, {choiceWord, 2}},
      {0x10010801, 100, 0, -5, 5, "SliderControl", 15, {100, -5, 5}},
      {0x10010d01, 200, 8, 0, 0, "ListBoxControl", 18, {200, 8, 0, kAdapter, kAdapter}},
      {0x10010d02, 200, 8, 0, 0, "MultiListBoxControl", 22, {200, 8, 0, kAdapter, kAdapter, kAdapter}},
      {0x1002010a, 0, 0, 0, 0, "AngleControl", 15, {0, 0, 360}},
      {0x10030a05, 40, 0, 0, 0, "SaveControl", 1, {40}},
      {0x10040301, 90, 0, embeddedWord, 2, "LWListControl", 16, {embeddedWord, 2, 0, 0, 0}},
      {0x10040303, 90, 0, embeddedWord, 2, "LWPickListControl", 16, {embeddedWord, 2, 0, 0, 90}},
      {0x10060d03, 200, 150, 0, 0, "TreeControl", 21, {200, 150, kAdapter, kAdapter, kAdapter, 0}},
      {0x10070109, 0, 0, 0, 0, "PercentControl", 15, {0, 0, 100}},
      {0x10110b02, 0, 0, 0, 0, "DragButtonControl", 19, {0, -1}},
      {0x10110b03, 0, 0, 0, 0, "DragButtonControl", 19, {-1, 0}},
      {0x11030202, 25, 0, 0, 0, "InfoControl", 1, {25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code);
    ControlDesc desc = describe(c.code);
    desc.width = c.w10;
    desc.height = c.w11;
    desc.words[0].number = c.w16;
    desc.words[1].number = c.w17;
    auto control = make(desc);
    HostControl& h = hostOf(*control);
    EXPECT_EQ(h.typeName, c.hostType);
    EXPECT_EQ(h.label, "Value");
    EXPECT_EQ(h.desc.type, c.kind);
    const std::array<std::intptr_t, 6> fields = fieldsOf(h.desc, h.typeName);
    // kAdapter only requires a non-null callback, and kEmptyLines a non-null list whose first
    // entry is null; any other value must match exactly.
    for (int i = 0; i < 6; ++i) {
      if (c.words[i] == kAdapter) {
        EXPECT_NE(fields[i], 0) << "field " << i;
      } else if (c.words[i] == kEmptyLines) {
        const auto* lines = reinterpret_cast<const char* const*>(fields[i]);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(*lines, nullptr);
      } else {
        EXPECT_EQ(fields[i], c.words[i]) << "field " << i;
      }
    }
    EXPECT_EQ(control->typeCode(), c.code) << "no alias: the code is kept";
    // The control hands itself to the host as user data, which the adapters receive back as their
    // data argument.
    EXPECT_EQ(h.userData, control.get());
    EXPECT_NE(h.event, nullptr);
  }
}

// Each alias creates the same host type and kind as its base, and typeCode() then reports the base
// code.
TEST_F(StandardControlTest, AliasCodesReadBackTheirBaseCode) {
  struct Case {
    int alias, base;
    const char* hostType;
    int kind;
  };
  const Case cases[] = {
      {0x10010003, 0x10010001, "NumControl", 2},
      {0x10020103, 0x10020101, "FloatControl", 3},
      {0x10020108, 0x10020107, "FloatControl", 4},
  };
  for (const Case& c : cases) {
    auto control = make(describe(c.alias));
    EXPECT_EQ(control->typeCode(), c.base) << std::hex << c.alias;
    EXPECT_EQ(hostOf(*control).typeName, c.hostType);
    EXPECT_EQ(hostOf(*control).desc.type, c.kind);
  }
}

TEST_F(StandardControlTest, NullLabelGivesTheHostAnEmptyText) {
  ControlDesc desc = describe(STANDARD_NUM);
  desc.label = nullptr;
  auto control = make(desc);
  EXPECT_EQ(hostOf(*control).label, "");
}

// With no table entry, create fails, nothing reaches the host panel, and every later call does
// nothing: transfers fail, geometry stays 0 and the bound variable is untouched even with the keep
// flag.
TEST_F(StandardControlTest, CodeMissingFromTheKindsTableLeavesAControlThatDoesNothing) {
  int bound = 7;
  auto control = make(describe(0x10099999, &bound, CONTROL_KEEP_BOUND), false);
  EXPECT_EQ(control->nativeControl(), nullptr);
  EXPECT_TRUE(host.lastPanel().controls.empty());
  EXPECT_FALSE(control->getValue(nullptr));
  EXPECT_FALSE(control->setValue(&bound));
  control->setVisible(false);
  control->setEnabled(false);
  control->setShown(false);
  control->setPosition(3, 4);
  control->activate();
  control->redraw();
  EXPECT_EQ(control->x(), 0);
  EXPECT_EQ(control->width(), 0);
  EXPECT_EQ(bound, 7);
}

// ---------------------------------------------------------------- values

TEST_F(StandardControlTest, IntegerValuesAreClampedByTheFlagsAndWrittenBack) {
  struct Case {
    int flags;
    double minimum, maximum;
    int bound;
    int shown;
  };
  // Flag 0x04 applies the minimum and 0x08 the maximum. For an int kind the limits are truncated
  // first: 0.9 and 10.7 become 0 and 10, so 11 shows 10 and -1 shows 0; -2.5 becomes -2, so -3
  // shows -2.
  const Case cases[] = {
      {0x0c, 0, 1024, 2000, 1024},
      {0x0c, 0, 1024, -5, 0},
      {0x0c, 0, 1024, 512, 512},
      {0x08, 0, 1024, -5, -5},  // no minimum without 0x04
      {0x04, 0, 1024, 2000, 2000},
      {0x00, 0, 1024, 2000, 2000},
      {0x0c, 0.9, 10.7, 11, 10},  // limits of an int kind are truncated
      {0x0c, 0.9, 10.7, -1, 0},
      {0x0c, -2.5, 3.0, -3, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " bound " << c.bound);
    int bound = c.bound;
    ControlDesc desc = describe(STANDARD_NUM, &bound, c.flags);
    desc.minimum = c.minimum;
    desc.maximum = c.maximum;
    auto control = make(desc);
    // A null source means the bound variable; its clamped value goes to the host and is written
    // back into it.
    EXPECT_TRUE(control->setValue(nullptr));
    EXPECT_EQ(hostOf(*control).ints[0], c.shown);
    EXPECT_EQ(bound, c.shown) << "the bound variable holds what the control shows";
  }
}

TEST_F(StandardControlTest, RealAndVectorValuesAreClampedPerComponent) {
  double real = 3.0;
  ControlDesc realDesc = describe(STANDARD_FLOAT, &real, 0x0c);
  realDesc.minimum = 0.5;
  realDesc.maximum = 2.5;
  auto realControl = make(realDesc);
  realControl->setValue(nullptr);
  EXPECT_EQ(hostOf(*realControl).reals[0], 2.5);
  EXPECT_EQ(real, 2.5);

  int ints[3] = {-1, 5, 12};
  ControlDesc intDesc = describe(STANDARD_VECTOR, ints, 0x0c);
  intDesc.maximum = 10;
  auto intControl = make(intDesc);
  intControl->setValue(nullptr);
  EXPECT_EQ((std::array<int, 3>{hostOf(*intControl).ints[0], hostOf(*intControl).ints[1], hostOf(*intControl).ints[2]}),
            (std::array<int, 3>{0, 5, 10}));
  EXPECT_EQ((std::array<int, 3>{ints[0], ints[1], ints[2]}), (std::array<int, 3>{0, 5, 10}));

  double reals[3] = {-1.0, 0.25, 7.0};
  ControlDesc realsDesc = describe(STANDARD_FLOAT_VECTOR, reals, 0x04);
  auto realsControl = make(realsDesc);
  realsControl->setValue(nullptr);
  EXPECT_EQ(reals[0], 0.0);
  // Only 0x04 is set, so -1.0 is raised to 0.0 while 7.0 stays above any maximum.
  EXPECT_EQ(reals[2], 7.0) << "no maximum without 0x08";
  double out[3] = {};
  EXPECT_TRUE(realsControl->getValue(out));
  EXPECT_EQ(out[1], 0.25);
}

TEST_F(StandardControlTest, GivenSourceIsClampedForTheHostButLeftAsItWas) {
  ControlDesc desc = describe(STANDARD_NUM, nullptr, 0x0c);
  desc.maximum = 1024;
  auto control = make(desc);
  const int source = 2000;
  EXPECT_TRUE(control->setValue(&source));
  EXPECT_EQ(hostOf(*control).ints[0], 1024);
  EXPECT_EQ(source, 2000);
  // The control keeps the address of the last location it transferred from.
  EXPECT_EQ(control->lastValueLocation(), &source);

  // A value the host holds outside the limits is read back unchanged.
  hostOf(*control).ints[0] = 5000;  // getValue reads without clamping
  int read = 0;
  EXPECT_TRUE(control->getValue(&read));
  EXPECT_EQ(read, 5000);
}

TEST_F(StandardControlTest, PercentageShowsTheFractionTimesHundred) {
  double fraction = 0.25;
  auto control = make(describe(STANDARD_PERCENT, &fraction, CONTROL_KEEP_BOUND));
  HostControl& h = hostOf(*control);
  // The keep flag pushes the bound value at creation; a fraction of 0.25 is shown as 25.
  EXPECT_EQ(h.reals[0], 25.0) << "flag 0x02 pushes the bound value at creation";
  h.userSetsReal(50.0);
  // The user's 50 comes back divided by 100 into the bound variable.
  EXPECT_EQ(fraction, 0.5);
  double read = 0.0;
  EXPECT_TRUE(control->getValue(&read));
  EXPECT_EQ(read, 0.5);
}

TEST_F(StandardControlTest, ItemChannelAndNodeKindsMoveOneInt) {
  // Item list, channel and tree node kinds, each moving a single int both ways.
  for (const int code : {0x10040301, 0x10050304, 0x10060d03}) {
    int bound = 42;
    auto control = make(describe(code, &bound));
    EXPECT_TRUE(control->setValue(nullptr));
    EXPECT_EQ(hostOf(*control).ints[0], 42) << std::hex << code;
    hostOf(*control).ints[0] = 17;
    EXPECT_TRUE(control->getValue(nullptr));
    EXPECT_EQ(bound, 17) << std::hex << code;
  }
}

TEST_F(StandardControlTest, EditFieldCopiesTextWithItsLength) {
  char bound[40];
  std::memset(bound, '#', sizeof(bound));
  std::snprintf(bound, sizeof bound, "%s", "start");
  ControlDesc desc = describe(STANDARD_EDIT, bound, CONTROL_KEEP_BOUND);
  desc.width = 30;
  auto control = make(desc);
  HostControl& h = hostOf(*control);
  EXPECT_EQ(h.text, "start");
  // The description's width sets the text length, 30 here.
  EXPECT_EQ(control->textLength(), 30);

  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  const std::string typed(40, 'k');
  h.userSetsText(typed);
  // The buffer holds 29 characters plus the terminator, so of 40 typed characters only the first
  // 29 are kept.
  EXPECT_EQ(std::string(control->text()), typed.substr(0, 29)) << "the control's buffer holds 30 bytes with the terminator";
  EXPECT_EQ(std::string(bound), typed.substr(0, 29));
  // Byte 29 takes the terminator and byte 30 keeps its '#' fill.
  EXPECT_EQ(bound[30], '#') << "nothing past the text length is written";
  ASSERT_EQ(owner.events.size(), 1u);
  // A text change still raises one event, but its question area stays zero.
  EXPECT_EQ(owner.events[0].question.code, 0) << "the event area is not written with text";
  EXPECT_EQ(owner.events[0].question.first, 0);
}

TEST_F(StandardControlTest, TextKindWithoutBufferTransfersNothing) {
  char bound[16] = "keep";
  ControlDesc desc = describe(0x10030a01, bound);  // FileControl
  desc.width = 16;
  auto control = make(desc);
  hostOf(*control).text = "host";
  // The file kind reports success but copies no text in either direction.
  EXPECT_TRUE(control->getValue(nullptr));
  EXPECT_STREQ(bound, "keep");
}

TEST_F(StandardControlTest, ValueTransferWithoutBoundVariableFails) {
  for (const int code : {STANDARD_NUM, STANDARD_FLOAT, STANDARD_EDIT, STANDARD_PERCENT}) {
    auto control = make(describe(code));
    hostOf(*control).ints[0] = 9;
    // With no bound variable and no source, every one of these kinds fails both transfers and
    // leaves the host value and the last location alone.
    EXPECT_FALSE(control->getValue(nullptr)) << std::hex << code;
    EXPECT_FALSE(control->setValue(nullptr)) << std::hex << code;
    EXPECT_EQ(hostOf(*control).ints[0], 9);
    EXPECT_EQ(control->lastValueLocation(), nullptr);
  }
  int value = 0;
  auto button = make(describe(0x10000601, &value));
  // A button has no value, so even with a bound variable the read fails.
  EXPECT_FALSE(button->getValue(nullptr)) << "a kind without a value";
}

// ---------------------------------------------------------------- events

TEST_F(StandardControlTest, UserChangeIsClampedShownAgainAndFollowedByTheBoundVariable) {
  int bound = 0;
  ControlDesc desc = describe(STANDARD_NUM, &bound, 0x0c | CONTROL_KEEP_BOUND);
  desc.maximum = 1024;
  auto control = make(desc);
  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  HostControl& h = hostOf(*control);
  // The user enters 2000, above the maximum of 1024.
  h.userSetsInt(2000);
  EXPECT_EQ(h.ints[0], 1024) << "the host shows the clamped value";
  EXPECT_EQ(bound, 1024);
  ASSERT_EQ(owner.events.size(), 1u);
  // The handler sees the clamped value, and the control that raised the event.
  EXPECT_EQ(owner.events[0].integer, 1024);
  EXPECT_EQ(owner.controls[0], control.get());
}

TEST_F(StandardControlTest, EventsWithoutHandlerOrWithoutKeepFlagLeaveTheBoundVariable) {
  double bound = 1.0;
  auto control = make(describe(STANDARD_FLOAT, &bound));
  hostOf(*control).userSetsReal(4.0);  // no handler: nothing to call
  // With no handler the change is dropped and the bound variable keeps 1.0.
  EXPECT_EQ(bound, 1.0);
  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  hostOf(*control).userSetsReal(5.5);
  ASSERT_EQ(owner.events.size(), 1u);
  EXPECT_EQ(owner.events[0].real, 5.5);
  // The handler gets 5.5, but without the keep flag the bound variable is still not written.
  EXPECT_EQ(bound, 1.0);
}

TEST_F(StandardControlTest, ListChoiceArrivesAsQuestionCodeZeroWithTheIndex) {
  for (const int code : {STANDARD_LIST_BOX, STANDARD_MULTI_LIST_BOX, STANDARD_CUSTOM_POPUP, STANDARD_TREE}) {
    // Maximum 1 with both limit flags would cut 3 down, yet the choice must arrive as 3.
    ControlDesc desc = describe(code, nullptr, 0x0c);  // clamping must not touch a choice
    desc.maximum = 1;
    auto control = make(desc);
    Owner owner;
    control->setEventHandler(&Owner::handle, &owner);
    hostOf(*control).userSetsInt(3);
    ASSERT_EQ(owner.events.size(), 1u) << std::hex << code;
    // The choice arrives as question code QUESTION_CHOSEN with the chosen index in the first word.
    EXPECT_EQ(owner.events[0].question.code, QUESTION_CHOSEN);
    EXPECT_EQ(owner.events[0].question.first, 3);
    EXPECT_EQ(hostOf(*control).ints[0], 3);
  }
}

TEST_F(StandardControlTest, ItemListChoiceGoesIntoTheBoundVariable) {
  int item = 0;
  auto control = make(describe(STANDARD_ITEM_LIST, &item));
  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  hostOf(*control).userSetsInt(0x1003);
  // An item list writes the chosen item into its bound variable even without the keep flag.
  EXPECT_EQ(item, 0x1003);
  EXPECT_EQ(owner.events.size(), 1u);
}

// ---------------------------------------------------------------- data adapters

TEST_F(StandardControlTest, ListAdaptersAskTheOwnerThroughTheEventArea) {
  // The zero ends the table, so column 2 reads back as 0.
  static const int widths[] = {40, 60, 0};
  ControlDesc desc = describe(STANDARD_MULTI_LIST_BOX);
  desc.words[0].pointer = widths;
  auto control = make(desc);
  HostControl& h = hostOf(*control);
  void* data = h.userData;
  const LWPanMultiListBoxDesc& list = h.desc.multiList;

  // Without a handler the answers are 0, and the column widths come from the table.
  EXPECT_EQ(list.countFn(data), 0);
  // With no handler, count and name answer 0 and null, and column widths come from the table in
  // the first word.
  EXPECT_EQ(list.nameFn(data, 1, 1), nullptr);
  EXPECT_EQ(list.colWidth(data, 0), 40);
  EXPECT_EQ(list.colWidth(data, 1), 60);
  EXPECT_EQ(list.colWidth(data, 2), 0);

  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  owner.answer = 7;
  EXPECT_EQ(list.countFn(data), 7);
  static const char text[] = "row 2, column 1";
  owner.answer = reinterpret_cast<std::intptr_t>(text);
  EXPECT_EQ(list.nameFn(data, 2, 1), text);
  owner.answer = 75;
  // Once a handler is set its answer replaces the table width: 75 instead of 60.
  EXPECT_EQ(list.colWidth(data, 1), 75);

  ASSERT_EQ(owner.events.size(), 3u);
  const auto question = [&](std::size_t i) {
    const auto& q = owner.events[i].question;
    return std::array<std::intptr_t, 3>{q.code, q.first, q.second};
  };
  // Count asks code 2 with no arguments, name asks code 1 with row and column (2, 1), and column
  // width asks code 3 with the column in the second word.
  EXPECT_EQ(question(0), (std::array<std::intptr_t, 3>{2, 0, 0}));
  EXPECT_EQ(question(1), (std::array<std::intptr_t, 3>{1, 2, 1}));
  EXPECT_EQ(question(2), (std::array<std::intptr_t, 3>{3, 0, 1}));
}

TEST_F(StandardControlTest, TreeAdaptersPassNodesAndTakeBackTheFlags) {
  auto control = make(describe(STANDARD_TREE));
  HostControl& h = hostOf(*control);
  void* data = h.userData;
  const LWPanTreeDesc& tree = h.desc.tree;
  Owner owner;
  control->setEventHandler(&Owner::handle, &owner);
  int node = 0;
  int child = 0;

  owner.answer = 4;
  // Count asks code 2 with the node in the first word and returns the answer.
  EXPECT_EQ(tree.countFn(data, &node), 4);
  owner.answer = reinterpret_cast<std::intptr_t>(&child);
  EXPECT_EQ(tree.leafFn(data, &node, 2), &child);
  static const char text[] = "node";
  owner.answer = reinterpret_cast<std::intptr_t>(text);
  owner.flagsAnswer = 0x5;
  int flags = 0x2;
  EXPECT_EQ(tree.infoFn(data, &node, &flags), text);
  // The info adapter sends the caller's flags in through the in/out word and copies the handler's
  // in/out answer back, so 0x2 becomes 0x5.
  EXPECT_EQ(flags, 0x5);

  ASSERT_EQ(owner.events.size(), 3u);
  const auto nodeWord = reinterpret_cast<std::intptr_t>(&node);
  EXPECT_EQ(owner.events[0].question.code, 2);
  EXPECT_EQ(owner.events[0].question.first, nodeWord);
  EXPECT_EQ(owner.events[1].question.code, 3);
  // The leaf request carries the child index, 2, in the second word.
  EXPECT_EQ(owner.events[1].question.second, 2);
  EXPECT_EQ(owner.events[2].question.code, 1);
  EXPECT_EQ(owner.events[2].question.inOut, 0x2) << "the flags go in through the in/out word";
}

TEST_F(StandardControlTest, HostQuestionsBeforeUserDataAreAnsweredWithZero) {
  auto control = make(describe(STANDARD_LIST_BOX));
  const LWPanListBoxDesc& list = hostOf(*control).desc.listbox;
  // A null data argument is answered with 0 and null, without reaching any handler.
  EXPECT_EQ(list.countFn(nullptr), 0);
  EXPECT_EQ(list.nameFn(nullptr, 0), nullptr);
}

// ---------------------------------------------------------------- visibility

// Operations: e/E setEnabled(false/true), v/V setVisible(false/true), s/S setShown(false/true).
void apply(StandardControl& control, const std::string& operations) {
  for (const char op : operations) {
    switch (op) {
      case 'e': control.setEnabled(false); break;
      case 'E': control.setEnabled(true); break;
      case 'v': control.setVisible(false); break;
      case 'V': control.setVisible(true); break;
      case 's': control.setShown(false); break;
      case 'S': control.setShown(true); break;
      // FAIL() inside this void helper stops the loop on an unknown operation letter.
      default: FAIL() << op;
    }
  }
}

TEST_F(StandardControlTest, VisibilityAndGhostingDrawWithTheHostModes) {
  struct Case {
    const char* operations;
    std::vector<int> modes;
    bool visible, enabled;
  };
  // Draw mode 2 is ghosted, 0 hidden and 1 normal. "esS" traces as: ghost (2), unshow (0), show
  // again, rendered (1) then ghosted again (2). In "vsS" the control is hidden, so unshowing and
  // showing draw nothing more.
  const Case cases[] = {
      {"eE", {2, 1}, true, true},
      {"vV", {0, 1}, true, true},
      {"ee", {2}, true, false},          // already ghosted: drawn once
      {"vE", {0, 1}, true, true},        // enabling also unhides
      {"eV", {2, 1}, true, true},        // showing also unghosts
      {"ev", {2, 0}, false, false},
      {"E", {}, true, true},             // nothing to change
      {"sS", {0, 1}, true, true},
      {"esS", {2, 0, 1, 2}, true, false},  // a ghosted page comes back ghosted
      {"eS", {2, 1, 2}, true, false},      // shown again: rendered, then ghosted again
      {"se", {0}, true, false},          // not shown: the host is not drawn
      {"seS", {0, 1, 2}, true, false},
      {"vsS", {0}, false, false},        // hidden controls draw nothing
      {"svS", {0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operations);
    auto control = make(describe(STANDARD_NUM));
    apply(*control, c.operations);
    EXPECT_EQ(hostOf(*control).drawModes, c.modes);
    EXPECT_EQ(control->isVisible(), c.visible);
    EXPECT_EQ(control->isEnabled(), c.enabled);
  }
}

TEST_F(StandardControlTest, InitialStateIsDrawnAtCreation) {
  struct Case {
    int state;
    std::vector<int> modes;
    bool visible, enabled;
  };
  // State 0 draws nothing, state 1 starts ghosted and state 2 starts hidden, drawn at creation
  // with modes 2 and 0.
  const Case cases[] = {{0, {}, true, true}, {1, {2}, true, false}, {2, {0}, false, false}};
  for (const Case& c : cases) {
    ControlDesc desc = describe(STANDARD_FLOAT);
    desc.initialState = c.state;
    auto control = make(desc);
    EXPECT_EQ(hostOf(*control).drawModes, c.modes) << c.state;
    EXPECT_EQ(control->isVisible(), c.visible) << c.state;
    EXPECT_EQ(control->isEnabled(), c.enabled) << c.state;
  }
}

// ---------------------------------------------------------------- host attributes

TEST_F(StandardControlTest, GeometryLabelAndActivationGoThroughTheHost) {
  ControlDesc desc = describe(STANDARD_TEXT);
  desc.x = 12;
  desc.y = 34;
  auto text = make(desc);
  HostControl& h = hostOf(*text);
  EXPECT_EQ(h.x, 12) << "placed at the described position";
  EXPECT_EQ(h.y, 34);
  // The text kind reports a height 15 pixels less than its host control.
  EXPECT_EQ(text->height(), h.h - 15);
  text->setPosition(50, 60);
  // The size request is not applied: width() still reads the host's width.
  text->setSize(999, 999);
  EXPECT_EQ(text->x(), 50);
  EXPECT_EQ(text->y(), 60);
  EXPECT_EQ(text->width(), h.w);
  EXPECT_EQ(text->labelWidth(), h.labelWidth);
  EXPECT_GT(text->labelWidth(), 0);

  auto number = make(describe(STANDARD_NUM));
  EXPECT_EQ(number->height(), hostOf(*number).h) << "only the text control loses 15";
  number->activate();
  EXPECT_EQ(hostOf(*number).activations, 1);
  number->redraw();
  number->refresh();
  // redraw draws with mode 1 and refresh with mode 3.
  EXPECT_EQ(hostOf(*number).drawModes, (std::vector<int>{1, 3}));
}

TEST_F(StandardControlTest, DirectConstructionCreatesTheHostControlAtOnce) {
  // Constructing with a code, label and a null word list makes the host control at once; the alias
  // code reads back as its base and the id is -1.
  StandardControl control(host.services(), panel, 0x10020108, "Size", 0, 0, nullptr);
  ASSERT_NE(control.nativeControl(), nullptr);
  HostControl& h = FakePanelHost::of(control.nativeControl());
  EXPECT_EQ(h.typeName, "FloatControl");
  EXPECT_EQ(h.desc.type, 4);
  EXPECT_EQ(h.label, "Size");
  EXPECT_EQ(control.typeCode(), 0x10020107);
  EXPECT_EQ(control.id(), -1);
  const double size = 2.5;
  EXPECT_TRUE(control.setValue(&size));
  EXPECT_EQ(h.reals[0], 2.5);

  const ControlWord words[6] = {};
  StandardControl edit(host.services(), panel, STANDARD_EDIT, nullptr, 12, 0, words);
  EXPECT_EQ(edit.textLength(), 12);
  // For the edit kind the width argument, 12, sets both the text length and the host's string
  // width.
  EXPECT_EQ(FakePanelHost::of(edit.nativeControl()).desc.string.width, 12);
}

}  // namespace
