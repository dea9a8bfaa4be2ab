// Host controls keep real values and raise their events when scripted input
// clicks, types into or drags them, as a host's own controls do.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lwsdk/lw_panel_attribute.h"
#include "panel_fixture.h"

using namespace simhost;
using panelhost::EventLog;
using panelhost::PanelFixture;

namespace {

class Controls : public PanelFixture {
 protected:
  // Adds a control with an event log, placed in a column, and opens the panel.
  LWControl* place(const char* type, LWPanControlDesc d, const char* label, EventLog& log) {
    LWControl* c = add(type, d, label);
    EXPECT_NE(c, nullptr) << type;
    setEvent(c, EventLog::record, &log);
    return c;
  }
};

TEST_F(Controls, ClickingABoolToggleItAndRaisesItsEvent) {
  EventLog log;
  LWControl* flag = place("BoolControl", desc(8), "Fix Length", log);
  openPanel();
  input().clickControl("Fix Length").run();
  EXPECT_EQ(getInt(flag, LWCTL_VALUE), 1);
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.last, flag);
  input().clickControl("Fix Length").run();
  EXPECT_EQ(getInt(flag, LWCTL_VALUE), 0);
  EXPECT_EQ(log.count, 2);
  // Setting the value is not the user's doing: no event.
  setInt(flag, LWCTL_VALUE, 1);
  EXPECT_EQ(log.count, 2);
  EXPECT_EQ(hostControl(flag).integer(), 1);
}

TEST_F(Controls, DrawModesSetTheFlagsAndGhostedOrHiddenControlsIgnoreClicks) {
  EventLog log;
  LWControl* flag = place("BoolControl", desc(8), "Flag", log);
  openPanel();
  const struct {
    int mode;
    int flags;
    bool clickCounts;
  } cases[] = {
      {LWDM_GHOST, LWCTLF_GHOST, false},
      {LWDM_RENDER, 0, true},
      {LWDM_ERASE, LWCTLF_HIDDEN, false},
      {LWDM_REFRESH, LWCTLF_HIDDEN, false},  // a refresh keeps the state
      {LWDM_RENDER, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    flag->draw(flag, c.mode);
    EXPECT_EQ(getInt(flag, LWCTL_FLAGS), c.flags);
    const int before = log.count;
    const Rect f = hostControl(flag).field();
    input().click(f.x + f.w / 2, f.y + f.h / 2).run();
    EXPECT_EQ(log.count - before, c.clickCounts ? 1 : 0);
  }
  // Hidden: nothing of the control on the panel; ghosted: drawn in the ghost colours.
  flag->draw(flag, LWDM_ERASE);
  const Rect b = hostControl(flag).bounds();
  EXPECT_EQ(hostPanel().pixels().count(hostColor(HostColor::Background), b), b.w * b.h);
  flag->draw(flag, LWDM_GHOST);
  EXPECT_GT(hostPanel().pixels().count(hostColor(HostColor::GhostText), b), 10);
  EXPECT_EQ(hostPanel().pixels().count(hostColor(HostColor::Label), b), 0);
}

TEST_F(Controls, TypedTextIsKeptWithinTheTextLengthAndCopiedWithItsBufferSize) {
  EventLog log;
  LWControl* edit = place("EditControl", {.string = {1, 10}}, "Name", log);
  openPanel();
  input().enter("Name", "Spline Object One").run();
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(hostControl(edit).text(), "Spline Ob");  // 10 bytes with the terminator
  char small[5];
  std::memset(small, 'x', sizeof small);
  LWValue v{};
  v.str = {LWT_STRING, small, 5};
  edit->get(edit, LWCTL_VALUE, &v);
  EXPECT_STREQ(small, "Spli");
  // Set from the module: read to the terminator, kept within the length.
  char longer[] = "abcdefghijklmnop";
  v.str = {LWT_STRING, longer, 0};
  edit->set(edit, LWCTL_VALUE, &v);
  EXPECT_EQ(hostControl(edit).text(), "abcdefghi");
  EXPECT_EQ(log.count, 1);
  // Japanese typed text arrives as code page 932.
  input().enter("Name", "設定").run();
  EXPECT_EQ(hostControl(edit).text(), "\x90\xdd\x92\xe8");
}

TEST_F(Controls, NumbersAreParsedFromTypingAndBadTextChangesNothing) {
  EventLog numLog, floatLog, vecLog;
  LWControl* num = place("NumControl", desc(2), "Count", numLog);
  LWControl* real = place("FloatControl", desc(3), "Scale", floatLog);
  LWControl* vec = place("FVecControl", desc(6), "Offset", vecLog);
  openPanel();
  input().enter("Count", "42").enter("Scale", "0.25").enter("Offset", "-2.5", 1).run();
  EXPECT_EQ(getInt(num, LWCTL_VALUE), 42);
  EXPECT_DOUBLE_EQ(getReal(real), 0.25);
  LWValue v{};
  v.fvec = {LWT_VFLOAT, {0.0, 0.0, 0.0}, 0.0};
  vec->get(vec, LWCTL_VALUE, &v);
  EXPECT_EQ(v.fvec.val[0], 0.0);
  EXPECT_EQ(v.fvec.val[1], -2.5);
  EXPECT_EQ(v.fvec.val[2], 0.0);
  EXPECT_EQ(numLog.count + floatLog.count + vecLog.count, 3);
  // Not a number: the value stays and no event is raised.
  input().enter("Count", "many").run();
  EXPECT_EQ(getInt(num, LWCTL_VALUE), 42);
  EXPECT_EQ(numLog.count, 1);
  // Esc gives the edit up; clicking elsewhere commits it.
  input().clickControl("Count").type("7").key(LWKEY_ESC).run();
  EXPECT_EQ(getInt(num, LWCTL_VALUE), 42);
  input().clickControl("Count").type("8").clickControl("Scale").run();
  EXPECT_EQ(getInt(num, LWCTL_VALUE), 8);
  EXPECT_EQ(numLog.count, 2);
  // An integer control keeps integers.
  setReal(num, 3.75);
  EXPECT_EQ(hostControl(num).number(), 3.0);
}

TEST_F(Controls, KeysGoToTheFocusedFieldElseToThePanel) {
  EventLog log;
  LWControl* edit = place("EditControl", {.string = {1, 20}}, "Name", log);
  static std::vector<int> keys;
  keys.clear();
  LWPanKeyFunc onKey = [](LWPanelID, void*, LWDualKey key) {
    keys.push_back(key);
    return 0;
  };
  funcs->set(panel, LWPAN_KEY, lwPanelValue(onKey));
  openPanel(LWPANF_NOBUTTONS | LWPANF_PASSALLKEYS);  // Esc reaches the panel's callback
  input().key('q').run();
  EXPECT_EQ(keys, std::vector<int>{'q'});
  setInt(edit, LWCTL_ACTIVATE, 0);  // the module gives the field the focus
  input().type("ok").key(LWKEY_ENTER).key(LWKEY_ESC).run();
  EXPECT_EQ(hostControl(edit).text(), "ok");
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(keys, (std::vector<int>{'q', LWKEY_ESC}));  // Enter committed the field; Esc then went to the panel
}

// A field with the focus takes Enter and Esc for itself; only keys that reach
// the panel close it.
TEST_F(Controls, AFocusedFieldTakesEnterBeforeThePanelClosesOnIt) {
  EventLog log;
  LWControl* edit = place("EditControl", {.string = {1, 20}}, "Name", log);
  openPanel();
  setInt(edit, LWCTL_ACTIVATE, 0);
  input().type("ok").key(LWKEY_ENTER).run();
  EXPECT_EQ(hostControl(edit).text(), "ok");
  EXPECT_EQ(log.count, 1);
  EXPECT_TRUE(hostPanel().isOpen());
  input().key(LWKEY_ENTER).run();  // the field gave up the focus at the first
  EXPECT_FALSE(hostPanel().isOpen());
  EXPECT_EQ(hostPanel().closedBy(), "Enter");
}

TEST_F(Controls, ChoicesPopupsAndListsChooseAnEntry) {
  const char* shapes[] = {"Line", "Curve", "Loop", nullptr};
  EventLog choiceLog, popupLog;
  LWControl* choice = place("ChoiceControl", {.choice = {9, shapes, 0}}, "Shape", choiceLog);
  LWControl* popup = place("PopupControl", {.choice = {9, shapes, 0}}, "Kind", popupLog);
  // Callback entries: the module's data callbacks get the control's user data.
  struct Names {
    std::vector<std::string> names{"Weight A", "Weight B", "Weight C", "Weight D"};
    int asked = 0;
    int events = 0;
  };
  static Names names;
  names = Names{};
  LWCtlEventFunc onEvent = [](LWControl*, void* data) { ++static_cast<Names*>(data)->events; };
  LWPanCountFunc count = [](void* data) { return static_cast<int>(static_cast<Names*>(data)->names.size()); };
  LWPanNameFunc name = [](void* data, int i) {
    auto* n = static_cast<Names*>(data);
    ++n->asked;
    return n->names[static_cast<std::size_t>(i)].c_str();
  };
  LWControl* custom = add("CustomPopupControl", {.popup = {18, 120, count, name}}, "Map");
  setEvent(custom, onEvent, &names);
  LWControl* list = add("ListBoxControl", {.listbox = {18, 150, 3, 0, count, name}}, "Links");
  setEvent(list, onEvent, &names);
  openPanel();
  EXPECT_GT(names.asked, 0);  // shown: the chosen entry of the popup and the list rows are drawn
  input().choose("Shape", 2).choose("Kind", 1).choose("Map", 3).choose("Links", 1).run();
  EXPECT_EQ(getInt(choice, LWCTL_VALUE), 2);
  EXPECT_EQ(getInt(popup, LWCTL_VALUE), 1);
  EXPECT_EQ(getInt(custom, LWCTL_VALUE), 3);
  EXPECT_EQ(getInt(list, LWCTL_VALUE), 1);
  EXPECT_EQ(choiceLog.count, 1);
  EXPECT_EQ(popupLog.count, 1);
  EXPECT_EQ(names.events, 2);
  EXPECT_EQ(hostPanel().menu, nullptr);
  EXPECT_TRUE(host.logged("script").empty());
  // A popup's menu shows over the panel while open; a press off it closes it without a choice.
  const Rect f = hostControl(popup).field();
  input().click(f.x + 5, f.y + 5).run();
  EXPECT_EQ(hostPanel().menu, &hostControl(popup));
  EXPECT_NE(hostPanel().picture().bytes(), hostPanel().pixels().bytes());
  input().click(1, 1).run();
  EXPECT_EQ(hostPanel().menu, nullptr);
  EXPECT_EQ(popupLog.count, 1);
  // An entry that does not exist is a script problem, not a choice.
  input().choose("Kind", 7).run();
  EXPECT_EQ(host.logged("script").size(), 1u);
  EXPECT_EQ(getInt(popup, LWCTL_VALUE), 1);
}

TEST_F(Controls, ItemListsOfferTheScenesItems) {
  host.addItem(LWI_OBJECT, "Tube");
  const LWItemID spline = host.addItem(LWI_OBJECT, "Spline");
  EventLog log;
  LWControl* items = place("LWListControl", {.lwitem = {16, reinterpret_cast<void*>(&Host::global), LWI_OBJECT, nullptr, 0, 0}},
                           "Object", log);
  openPanel();
  input().choose("Object", 2).run();
  EXPECT_EQ(static_cast<std::uint32_t>(getInt(items, LWCTL_VALUE)), itemIdValue(spline));
  input().choose("Object", 0).run();
  EXPECT_EQ(getInt(items, LWCTL_VALUE), 0);
  EXPECT_EQ(log.count, 2);
}

TEST_F(Controls, SlidersFollowTheDragWithinTheirRange) {
  EventLog log;
  LWControl* slider = place("SliderControl", {.range = {15, 100, -10, 10}}, "Twist", log);
  openPanel();
  const Rect track = hostControl(slider).entryRect(0);
  input().drag(track.x, track.y + 5, track.x + track.w + 40, track.y + 5, 5).run();
  EXPECT_EQ(getInt(slider, LWCTL_VALUE), 10);
  EXPECT_GE(log.count, 3);
  const int events = log.count;
  input().enter("Twist", "99").run();  // typed values are limited to the range too
  EXPECT_EQ(getInt(slider, LWCTL_VALUE), 10);
  input().enter("Twist", "-4").run();
  EXPECT_EQ(getInt(slider, LWCTL_VALUE), -4);
  EXPECT_EQ(log.count, events + 2);
  // A percentage is a real from 0 to 100, and may be typed beyond.
  EventLog percentLog;
  LWControl* percent = add("PercentControl", {.range = {15, 0, 0, 100}}, "Weight");
  setEvent(percent, EventLog::record, &percentLog);
  setInt(percent, LWCTL_X, 8);
  setInt(percent, LWCTL_Y, 200);
  input().enter("Weight", "150").run();
  EXPECT_DOUBLE_EQ(getReal(percent), 150.0);
}

TEST_F(Controls, ButtonsRaiseOnReleaseOverThemAndDragButtonsReportOffsets) {
  EventLog pushLog, dragLog;
  LWControl* push = place("ButtonControl", desc(2), "Set Rest Position", pushLog);
  LWControl* drag = place("DragButtonControl", {.area = {19, 30, 0}}, "", dragLog);
  openPanel();
  const Rect b = hostControl(push).field();
  input().moveTo(b.x + 3, b.y + 3).press().run();
  EXPECT_EQ(pushLog.count, 0);  // not at the press
  input().release().run();
  EXPECT_EQ(pushLog.count, 1);
  input().drag(b.x + 3, b.y + 3, b.x + b.w + 50, b.y + 3).run();  // released off the button
  EXPECT_EQ(pushLog.count, 1);
  const Rect d = hostControl(drag).field();
  input().drag(d.x + 5, d.y + 5, d.x + 17, d.y - 3, 3).run();
  LWValue v{};
  v.ivec = {LWT_VINT, {0, 0, 0}, 0};
  drag->get(drag, LWCTL_VALUE, &v);
  EXPECT_EQ(v.ivec.val[0], 12);
  EXPECT_EQ(v.ivec.val[1], -8);
  EXPECT_EQ(dragLog.count, 4);  // three moves and the release
}

TEST_F(Controls, ValuesOfTheWrongKindAreModuleFaults) {
  LWControl* num = add("NumControl", desc(2), "N");
  LWControl* button = add("ButtonControl", desc(2), "B");
  char buffer[8];
  LWValue v{};
  v.str = {LWT_STRING, buffer, 8};
  num->get(num, LWCTL_VALUE, &v);
  v.intv = {LWT_INTEGER, 0, 0};
  button->get(button, LWCTL_VALUE, &v);
  v.flt = {LWT_FLOAT, 0.0, 0.0};
  num->get(num, LWCTL_X, &v);
  num->set(num, 77, &v);
  // The host has no pointer type: user data comes in a record typed as an int.
  // 8 (LWT_BOOLEAN) is not it.
  v.ptr = {LWT_BOOLEAN, &v};
  num->set(num, LWCTL_USERDATA, &v);
  EXPECT_EQ(hostControl(num).userData(), nullptr);
  EXPECT_EQ(host.logged("module").size(), 5u);
  // Real and integer reads convert.
  setInt(num, LWCTL_VALUE, 5);
  EXPECT_EQ(getReal(num), 5.0);
}

// A value record as the host's headers lay it out, byte by byte.
using RawValue = std::array<unsigned char, 40>;
static_assert(sizeof(LWValue) == sizeof(RawValue));

template <class T>
void put(RawValue& raw, std::size_t offset, T value) {
  std::memcpy(raw.data() + offset, &value, sizeof value);
}
template <class T>
T take(const RawValue& raw, std::size_t offset) {
  T value{};
  std::memcpy(&value, raw.data() + offset, sizeof value);
  return value;
}
RawValue typed(int type) {
  RawValue raw{};
  put(raw, 0, type);
  return raw;
}
void setRaw(LWControl* c, int attribute, const RawValue& raw) {
  LWValue v;
  std::memcpy(&v, raw.data(), raw.size());
  c->set(c, attribute, &v);
}
// Everything but the type is filled with a pattern, so bytes the host leaves alone show.
RawValue pattern(int type) {
  RawValue raw;
  raw.fill(0xA5);
  put(raw, 0, type);
  return raw;
}
RawValue getRaw(LWControl* c, int attribute, RawValue raw) {
  LWValue v;
  std::memcpy(&v, raw.data(), raw.size());
  c->get(c, attribute, &v);
  std::memcpy(raw.data(), &v, raw.size());
  return raw;
}

// Ints from byte 4, doubles from byte 8, text buffer and pointers after the
// type's padding; user data and the event callback in a record typed as an
// int. Bytes are placed by hand, so a record that drifts from the host's
// layout fails here even when module and simulated host agree with each other.
TEST_F(Controls, ValueRecordsAreReadAndWrittenAtTheHostsOffsets) {
  const struct {
    const char* type;
    int kind;
    int code;
    bool real;
    int count;
    std::size_t first;
    double values[3];
  } cases[] = {
      {"NumControl", 2, LWT_INTEGER, false, 1, 4, {57}},
      {"FloatControl", 3, LWT_FLOAT, true, 1, 8, {2.5}},
      {"VecControl", 5, LWT_VINT, false, 3, 4, {7, -3, 11}},
      {"FVecControl", 6, LWT_VFLOAT, true, 3, 8, {0.5, -1.25, 4.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    LWControl* control = add(c.type, desc(c.kind), c.type);
    RawValue raw = typed(c.code);
    const std::size_t step = c.real ? sizeof(double) : sizeof(int);
    for (int i = 0; i < c.count; ++i) {
      const std::size_t at = c.first + static_cast<std::size_t>(i) * step;
      if (c.real) put(raw, at, c.values[i]);
      else put(raw, at, static_cast<int>(c.values[i]));
    }
    setRaw(control, LWCTL_VALUE, raw);
    const RawValue back = getRaw(control, LWCTL_VALUE, pattern(c.code));
    for (int i = 0; i < c.count; ++i) {
      const std::size_t at = c.first + static_cast<std::size_t>(i) * step;
      EXPECT_EQ(hostControl(control).number(i), c.values[i]) << i;
      EXPECT_EQ(c.real ? take<double>(back, at) : take<int>(back, at), c.values[i]) << i;
    }
  }

  // Positions and sizes: an int at byte 4.
  LWControl* flag = add("BoolControl", desc(8), "Flag");
  RawValue x = typed(LWT_INTEGER);
  put(x, 4, 123);
  setRaw(flag, LWCTL_X, x);
  EXPECT_EQ(hostControl(flag).bounds().x, 123);
  EXPECT_EQ(take<int>(getRaw(flag, LWCTL_X, pattern(LWT_INTEGER)), 4), 123);
  EXPECT_EQ(take<int>(getRaw(flag, LWCTL_W, pattern(LWT_INTEGER)), 4), hostControl(flag).bounds().w);

  // Text: the buffer pointer, then its size in bytes.
  LWControl* edit = add("EditControl", {.string = {1, 10}}, "Name");
  char name[] = "Bend";
  RawValue text = typed(LWT_STRING);
  put(text, lwAbi(4, 8), name);
  setRaw(edit, LWCTL_VALUE, text);
  EXPECT_EQ(hostControl(edit).text(), "Bend");
  char out[4] = {'?', '?', '?', '?'};
  text = pattern(LWT_STRING);
  put(text, lwAbi(4, 8), out);
  put(text, lwAbi(8, 16), 4);
  getRaw(edit, LWCTL_VALUE, text);
  EXPECT_STREQ(out, "Ben");

  // User data first, then the event callback, each in ptr.ptr of a record typed LWT_INTEGER.
  EventLog log;
  RawValue data = typed(LWT_INTEGER);
  put(data, lwAbi(4, 8), &log);
  setRaw(flag, LWCTL_USERDATA, data);
  RawValue event = typed(LWT_INTEGER);
  put(event, lwAbi(4, 8), &EventLog::record);
  setRaw(flag, LWCTL_EVENT, event);
  EXPECT_EQ(hostControl(flag).userData(), &log);
  EXPECT_EQ(take<EventLog*>(getRaw(flag, LWCTL_USERDATA, pattern(LWT_INTEGER)), lwAbi(4, 8)), &log);
  EXPECT_EQ(take<LWCtlEventFunc>(getRaw(flag, LWCTL_EVENT, pattern(LWT_INTEGER)), lwAbi(4, 8)), &EventLog::record);
  openPanel();
  input().clickControl("Flag").run();
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.last, flag);
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(Controls, MovingAShownControlRepaintsItWhereItGoes) {
  LWControl* c = add("BoolControl", desc(8), "Flag");
  int w = 200, h = 100;
  funcs->set(panel, LWPAN_W, &w);
  funcs->set(panel, LWPAN_H, &h);
  openPanel();
  const Rect before = hostControl(c).bounds();
  setInt(c, LWCTL_X, 100);
  setInt(c, LWCTL_Y, 60);
  const Rect after = hostControl(c).bounds();
  EXPECT_EQ(after.x, 100);
  const PixelBuffer& p = hostPanel().pixels();
  EXPECT_EQ(p.count(hostColor(HostColor::Background), before), before.w * before.h);
  EXPECT_LT(p.count(hostColor(HostColor::Background), after), after.w * after.h);
  EXPECT_EQ(getInt(c, LWCTL_X), 100);
  EXPECT_EQ(getInt(c, LWCTL_LABELWIDTH), hostControl(c).field().x - 100);
}

}  // namespace

namespace {

// Every caption of a ghosted control stays legible, the chosen one too.
TEST_F(Controls, AGhostedChoiceStillShowsTheCaptionOfItsChosenEntry) {
  const char* shapes[] = {"Line", "Curve", nullptr};
  EventLog log;
  LWControl* choice = place("ChoiceControl", {.choice = {9, shapes, 0}}, "Shape", log);
  openPanel();
  setInt(choice, LWCTL_VALUE, 0);
  choice->draw(choice, LWDM_GHOST);
  const Rect chosen = hostControl(choice).entryRect(0);
  const PixelBuffer& pixels = hostPanel().pixels();
  const Rgb face = pixels.at(chosen.x + 1, chosen.y + 1);
  int caption = 0;
  for (int y = chosen.y + 1; y < chosen.y + chosen.h - 1; ++y)
    for (int x = chosen.x + 1; x < chosen.x + chosen.w - 1; ++x) {
      // Visibly different from the face, not just a shade off.
      const Rgb p = pixels.at(x, y);
      caption += std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) >= 60 ? 1 : 0;
    }
  EXPECT_GT(caption, 10);
}

}  // namespace
