// Seeded random storms of user input on each control, with the scene changing
// between events (items deleted, maps removed, keys deleted, time moved). No
// crash, no call into freed memory (the sanitizer build watches), and after
// every event the control shows only what the scene still has.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "panel/control_table.h"
#include "panel/controls/color_field_control.h"
#include "panel/controls/drag_number_control.h"
#include "panel/controls/item_picker_control.h"
#include "panel/controls/key_navigator_control.h"
#include "panel/controls/parameter_control.h"
#include "panel/controls/vmap_popup_control.h"
#include "simhost/color_picker_service.h"
#include "simhost/context_menu_service.h"
#include "simhost/envelope_service.h"
#include "simhost/scene_objects_service.h"
#include "simhost/vparm_service.h"

namespace {

using paramcontrols::ControlFixture;
// Random actions per test; every run replays the same sequence from the fixed seed.
constexpr int kEvents = 250;

class Storm : public ControlFixture {
 protected:
  // Uniform over 0 to below − 1; below must be at least 1.
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
  simhost::MouseButton anyButton() {
    // Right and middle are each chosen one time in five, and left the other three times.
    const int b = pick(5);
    return b == 0 ? simhost::MouseButton::Right : b == 1 ? simhost::MouseButton::Middle : simhost::MouseButton::Left;
  }
  // One random user action around a control's area.
  void userAction(const Control& c, bool withMenuAnswers = false) {
    // Picks a point anywhere within five pixels of the control's box, so some actions land just
    // outside it: x runs from c.x() − 5 to c.x() + width + 4.
    const int x = c.x() - 5 + pick(c.width() + 10), y = c.y() - 5 + pick(c.height() + 10);
    const int quals = pick(3) == 0 ? LWMOUSE_QUAL2 : 0;
    // Cases 0 and 1 give a press and release half the time, case 2 a drag a quarter of the time,
    // and the rest a key.
    switch (pick(4)) {
      case 0:
      case 1: {
        const simhost::MouseButton button = anyButton();
        input().moveTo(x, y).press(button, quals);
        // Answers for the menus a press may show, some out of range.
        if (withMenuAnswers)
          for (int i = pick(3); i > 0; --i) input().chooseMenuEntry(pick(12) - 2);
        input().release(button, quals);
        break;
      }
      case 2:
        // Moves run from −300 to 299 sideways and from −20 to 19 up or down, in one to five steps.
        input().drag(x, y, x + pick(600) - 300, y + pick(40) - 20, 1 + pick(5), anyButton(), quals);
        break;
      default:
        input().key(pick(128));
        break;
    }
    input().run();
    // Unused answers would be taken by the next menu: drop them.
    input().clear();
  }
  const LWEnvelopeFuncs* envs() { return static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL)); }
  // Deletes a random key of a random live envelope.
  void deleteAKey() {
    // Does nothing when no envelope is live or the chosen envelope has no keys.
    auto all = host.envelopes().all();
    if (all.empty()) return;
    simhost::Envelope* e = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    if (e->keys.empty()) return;
    host.envelopes().removeKey(*e, e->keys[static_cast<std::size_t>(pick(static_cast<int>(e->keys.size())))].get());
  }
  void addAKey() {
    auto all = host.envelopes().all();
    if (all.empty()) return;
    simhost::Envelope* e = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    // The key's value runs from 0 to 9.9 in tenths.
    host.envelopes().setKey(*e, pick(40) / host.framesPerSecond(), pick(100) / 10.0);
  }
  // True only for a key exactly at the host's current time; a null envelope counts as unkeyed.
  bool keyNow(LWEnvelopeID e) { return e != nullptr && envs()->findKey(e, host.time()) != nullptr; }

  std::mt19937 rng{20261216};
};

// A bound real field clamped to −2..2, enabled or ghosted at random one event in ten. After each
// event, the value must stay in range and no drag may be left open.
TEST_F(Storm, DragNumber) {
  double bound = 0.0;
  ControlDesc desc;
  desc.typeCode = 0x10020103;
  desc.label = "Scale";
  desc.value = &bound;
  desc.flags = CONTROL_KEEP_BOUND | CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX;
  desc.minimum = -2.0;
  desc.maximum = 2.0;
  desc.x = 10;
  desc.y = 10;
  desc.words[0].global = global;
  auto& field = adopt(std::make_unique<DragNumberControl>());
  ASSERT_TRUE(field.create(funcs, panel, &desc));
  open();
  for (int i = 0; i < kEvents; ++i) {
    if (pick(10) == 0) field.setEnabled(pick(2) == 0);
    userAction(field);
    double v = 0;
    field.getValue(&v);
    ASSERT_GE(v, -2.0);
    ASSERT_LE(v, 2.0);
    ASSERT_FALSE(field.button()->tracking()) << "a release ends every drag";
  }
  EXPECT_TRUE(host.windowSystem().pointerShown()) << "every drag gave the pointer back";
}

// One event in eight queues a picker answer, so some swatch clicks take a colour. After each
// event, no channel may be mid-drag.
TEST_F(Storm, ColorField) {
  auto& field = adopt(std::make_unique<ColorFieldControl>(funcs, panel, "Tint", 160, 22, global));
  field.setPosition(10, 10);
  int events = 0;
  field.setEventHandler([](Control*, void* n, void*) { ++*static_cast<int*>(n); }, &events);
  open();
  for (int i = 0; i < kEvents; ++i) {
    if (pick(10) == 0) field.setEnabled(pick(2) == 0);
    if (pick(8) == 0) host.colorPicker().queuePick(pick(100) / 99.0f, pick(100) / 99.0f, pick(100) / 99.0f);
    userAction(field);
    ASSERT_EQ(field.dragChannel() >= ColorFieldControl::RED && field.dragChannel() <= ColorFieldControl::BLUE, false)
        << "a release ends every drag";
  }
  EXPECT_GT(events, 0);
}

// Three envelopes, four keys each at random frames. Each event may delete or add a key, move the
// time, or rarely destroy the first live envelope, and then makes a random action. Afterwards,
// every envelope the navigator still holds must be live, and its KEY button must be lit exactly
// when one of them has a key at the current time.
TEST_F(Storm, KeyNavigatorWithKeysDeletedAndEnvelopesDestroyed) {
  std::vector<LWEnvelopeID> channels;
  for (int c = 0; c < 3; ++c) {
    LWEnvelopeID e = envs()->create(nullptr, "C", 0);
    for (int k = 0; k < 4; ++k) envs()->createKey(e, pick(40) / host.framesPerSecond(), k);
    channels.push_back(e);
  }
  auto& nav = adopt(std::make_unique<KeyNavigatorControl>(funcs, panel, global, 3, channels.data()));
  nav.setPosition(10, 10);
  open();
  for (int i = 0; i < kEvents; ++i) {
    switch (pick(8)) {
      case 0: deleteAKey(); break;
      case 1: addAKey(); break;
      case 2:
        host.goToFrame(pick(45));
        // The fixture passes on only mouse, key and draw notifications, so time changes are passed
        // to the navigator here.
        nav.onNewTime(host.frame(), host.time());
        break;
      case 3:
        // One time in ten within this one-in-eight case, so about one event in eighty.
        if (pick(10) == 0 && !host.envelopes().all().empty()) host.envelopes().destroy(host.envelopes().all().front());
        break;
      default: break;
    }
    userAction(nav);
    bool anyKey = false;
    for (int c = 0; c < 3; ++c) {
      const LWEnvelopeID e = nav.envelope(c);
      if (e == nullptr) continue;
      ASSERT_NE(host.envelopes().envelope(e), nullptr) << "a destroyed envelope is still consulted";
      anyKey = anyKey || keyNow(e);
    }
    ASSERT_EQ(nav.button(KeyNavigatorControl::KEY).value(), anyKey ? 1 : 0) << "event " << i;
  }
  EXPECT_TRUE(host.logged("module").empty());
  // Keys are set after the navigator is destroyed, so any leftover hook into it would show up in
  // the sanitizer build.
  drop(&nav);
  for (simhost::Envelope* e : host.envelopes().all()) host.envelopes().setKey(*e, 0.25, 1.0);
}

// A parameter control with its key navigator, made through the registry over a record. Its state,
// keys and time change at random, and after each event the control's parts must agree with the
// record.
TEST_F(Storm, ParameterControlWithStateAndKeysChanging) {
  ParameterRecord record(global);
  record.create(0x11, envs()->createGroup(nullptr, "Spline"), "Offset", "Flexmorph", -1, nullptr, nullptr, nullptr,
                nullptr);
  double bound[3] = {0, 0, 0};
  ControlDesc desc;
  desc.typeCode = CONTROL_PARAMETER;
  desc.label = "Offset";
  desc.value = bound;
  desc.flags = CONTROL_KEEP_BOUND;
  desc.x = 10;
  desc.y = 10;
  desc.words[0].global = global;
  desc.words[1].pointer = &record;
  desc.words[2].number = PARAMETER_KEY_NAVIGATOR;
  auto& pc = adopt(std::unique_ptr<Control>(moduleControlRegistry().create(CONTROL_PARAMETER, global)));
  ASSERT_TRUE(pc.create(funcs, panel, &desc));
  auto& param = static_cast<ParameterControl&>(pc);
  const LWVParmFuncs* vparms = record.parameterFunctions();
  open();
  for (int i = 0; i < kEvents; ++i) {
    switch (pick(9)) {
      case 0: deleteAKey(); break;
      case 1: addAKey(); break;
      case 2:
        host.goToFrame(pick(45));
        param.onNewTime(host.frame(), host.time());
        break;
      // Switches the record between enveloped and plain at random.
      case 3: vparms->setState(record.handle(), pick(2) == 0 ? LWVPSF_ENV : 0); break;
      default: break;
    }
    userAction(param);
    const int state = vparms->getState(record.handle());
    // Zero-filled so that channels without an envelope read null, which keyNow treats as unkeyed.
    LWEnvelopeID list[3] = {};
    vparms->getEnv(record.handle(), list);
    bool keyed = false;
    for (LWEnvelopeID e : list) keyed = keyed || keyNow(e);
    // The envelope button mirrors the LWVPSF_ENV state.
    ASSERT_EQ(param.envelopeButton()->value(), (state & LWVPSF_ENV) != 0 ? 1 : 0) << "event " << i;
    // The value field is editable when the record is plain, or when a key sits at the current
    // time.
    ASSERT_EQ(param.valueField()->isEnabled(), (state & LWVPSF_ENV) == 0 || keyed) << "event " << i;
    // The navigator is enabled only while the record is enveloped, and it follows the record's
    // envelopes channel by channel.
    ASSERT_EQ(param.navigator()->isEnabled(), (state & LWVPSF_ENV) != 0);
    for (int c = 0; c < 3; ++c) ASSERT_EQ(param.navigator()->envelope(c), list[c]);
    double shown[3] = {};
    param.valueField()->getValue(shown);
    double actual[3] = {};
    vparms->getVal(record.handle(), host.time(), nullptr, actual);
    // The field shows the record's value at the current time.
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(shown[c], actual[c], 1e-9) << "event " << i;
  }
  owned.clear();
  // Destroying the control must clear the notification it set on the record.
  EXPECT_EQ(record.controlNotification().func, nullptr);
  vparms->setState(record.handle(), 0);
  record.destroy();
}

// Three objects get weight maps added, removed, named through setValue or chosen in the popup.
// After each event, the popup must show an existing weight map or "(none)".
TEST_F(Storm, VMapPopupWithMapsRemoved) {
  std::vector<LWItemID> objects;
  for (int o = 0; o < 3; ++o) {
    objects.push_back(host.addItem(LWI_OBJECT, "O" + std::to_string(o)));
    // A single vertex gives each object a mesh to hang weight maps on.
    host.setMesh(objects.back(), {{0, 0, 0}});
  }
  char bound[256] = "";
  ControlDesc desc;
  desc.typeCode = CONTROL_VMAP_POPUP;
  desc.label = "Weight Map";
  desc.value = bound;
  desc.flags = CONTROL_KEEP_BOUND;
  desc.width = 120;
  desc.x = 10;
  desc.y = 10;
  desc.words[0].global = global;
  desc.words[1].number = LWVMAP_WGHT;
  auto& popup = adopt(std::unique_ptr<Control>(moduleControlRegistry().create(CONTROL_VMAP_POPUP, global)));
  ASSERT_TRUE(popup.create(funcs, panel, &desc));
  open();
  for (int i = 0; i < kEvents; ++i) {
    simhost::Item& object = *host.item(objects[static_cast<std::size_t>(pick(3))]);
    switch (pick(6)) {
      // Names run from W0 to W5, so the same name can be on several objects.
      case 0: host.addWeightMap(host.id(object), "W" + std::to_string(pick(6)), {0.5f}); break;
      case 1:
        if (!object.mesh.vmaps.empty())
          object.mesh.vmaps.erase(object.mesh.vmaps.begin() + pick(static_cast<int>(object.mesh.vmaps.size())));
        break;
      case 2: {
        // W6 and W7 are never added, so those names are never in the scene.
        const std::string name = "W" + std::to_string(pick(8));
        popup.setValue(name.c_str());
        break;
      }
      default:
        // Entry indexes run from 0 to 7, so some fall past the end of the list.
        if (pick(2) == 0) input().choose("Weight Map", pick(8)).run();
        else userAction(popup);
        input().clear();
        break;
    }
    char now[256] = "";
    popup.getValue(now);
    const auto maps = simhost::SceneObjectsService::vmaps(host.scene(), LWVMAP_WGHT);
    const bool exists = std::any_of(maps.begin(), maps.end(), [&](const simhost::VMap* m) { return m->name == now; });
    ASSERT_TRUE(exists || std::strcmp(now, "(none)") == 0) << "event " << i << " shows " << now;
  }
}

// Objects with bones, a light and a camera. Items are deleted and added while the picker is used,
// and its menus may list only live items and the fixed entries.
TEST_F(Storm, ItemPickerWithItemsDeleted) {
  for (int o = 0; o < 3; ++o) {
    LWItemID object = host.addItem(LWI_OBJECT, "O" + std::to_string(o));
    host.addItem(LWI_BONE, "B" + std::to_string(o), object, object);
  }
  host.addItem(LWI_LIGHT, "L");
  host.addItem(LWI_CAMERA, "C");
  int bound = 0;
  char name[256] = "";
  ControlDesc desc;
  desc.typeCode = CONTROL_ITEM_PICKER;
  desc.label = "Attach Item";
  desc.value = &bound;
  desc.flags = CONTROL_KEEP_BOUND;
  desc.x = 10;
  desc.y = 10;
  desc.words[0].global = global;
  desc.words[1].number = 0x1f | PICK_CATEGORIES | PICK_ASK_OWNER;
  desc.words[2].pointer = name;
  auto& control = adopt(std::unique_ptr<Control>(moduleControlRegistry().create(CONTROL_ITEM_PICKER, global)));
  ASSERT_TRUE(control.create(funcs, panel, &desc));
  auto& picker = static_cast<ItemPickerControl&>(control);
  struct Owner {
    std::mt19937* rng;
    static void handle(Control*, void* self, void* record) {
      auto& e = *static_cast<ItemPickerEvent*>(record);
      // Shares the storm's generator, so the owner's answers are part of the seeded sequence; it
      // answers yes three times in four.
      if (e.kind == PICKER_QUESTION) e.answer = static_cast<int>((*static_cast<Owner*>(self)->rng)() % 4 != 0);
    }
  } owner{&rng};
  control.setEventHandler(&Owner::handle, &owner);
  open();
  for (int i = 0; i < kEvents; ++i) {
    // The owner keeps the choice by item, as an instance does through changeID.
    simhost::Item* chosenItem = host.item(picker.chosen());
    if (pick(6) == 0) {
      const auto all = host.scene().allItems();
      if (!all.empty()) host.deleteItems({all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))]});
      if (pick(3) == 0) host.addItem(LWI_OBJECT, "N" + std::to_string(i));
      const bool alive = chosenItem != nullptr && host.scene().contains(chosenItem);
      // Bound is reset to the surviving item's id, or to 0 when that item was deleted.
      bound = alive ? static_cast<int>(itemIdValue(host.id(*chosenItem))) : 0;
      picker.setValue(nullptr);
    }
    userAction(picker, true);
    const std::vector<simhost::Item*> live = host.scene().allItems();
    for (const simhost::ShownMenu& menu : host.contextMenus().shown()) {
      for (const std::string& entry : menu.entries) {
        // rfind with position 0 matches only at the start, so any entry beginning with "> "
        // passes.
        const bool known = entry == "(none)" || entry == "(new)" || entry.rfind("> ", 0) == 0 ||
                           std::any_of(live.begin(), live.end(),
                                       [&](const simhost::Item* it) { return picker.displayName(host.id(*it)) == entry; });
        ASSERT_TRUE(known) << "menu offers a deleted item: " << entry;
      }
    }
    // Cleared so that the next event checks only the menus it showed itself.
    host.contextMenus().clearShown();
    const LWItemID chosen = picker.chosen();
    if (chosen != nullptr) {
      ASSERT_NE(host.item(chosen), nullptr) << "event " << i;
    }
    // The bound variable and the chosen item must stay in step.
    ASSERT_EQ(bound, static_cast<int>(itemIdValue(chosen)));
  }
}

}  // namespace
