// What each control shows, normal and ghosted, against reference pictures in
// tests/reference/ (FLEXMORPH_UPDATE_REFERENCES=1 rewrites them on purpose).

#include <gtest/gtest.h>

#include <functional>

#include "control_fixture.h"
#include "panel/control_table.h"
#include "panel/controls/color_field_control.h"
#include "panel/controls/drag_number_control.h"
#include "panel/controls/item_picker_control.h"
#include "panel/controls/key_navigator_control.h"
#include "panel/controls/parameter_control.h"
#include "panel/controls/vmap_popup_control.h"
#include "reference_image.h"

namespace {

using paramcontrols::ControlFixture;

// Fixture that renders the whole panel and compares it with stored reference pictures.
class Pictures : public ControlFixture {
 protected:
  // The whole panel, normal, then after setEnabled(false).
  void expectPictures(const std::string& name, Control& control) {
    open();
    funcs->draw(panel, LWDM_RENDER);
    // compare returns an empty string when the picture matches and a description of the difference
    // otherwise. The ghosted picture is compared under the same name plus "_ghosted".
    EXPECT_EQ(reference::compare("paramcontrols_" + name, picture({0, 0, kPanelWidth, kPanelHeight})), "");
    control.setEnabled(false);
    EXPECT_EQ(reference::compare("paramcontrols_" + name + "_ghosted", picture({0, 0, kPanelWidth, kPanelHeight})),
              "");
  }
  // Takes the descriptor by value, fills in the shared position and the global in words[0], then
  // builds the control through the registry and hands it to the fixture.
  Control& fromRegistry(ControlDesc desc) {
    desc.x = 10;
    desc.y = 10;
    desc.words[0].global = global;
    Control* made = moduleControlRegistry().create(desc.typeCode, global);
    auto& control = adopt(std::unique_ptr<Control>(made));
    EXPECT_TRUE(control.create(funcs, panel, &desc));
    return control;
  }
};

TEST_F(Pictures, DragNumber) {
  auto& field = adopt(std::make_unique<DragNumberControl>(funcs, panel, 0x10020103, "Scale", global));
  field.setPosition(10, 10);
  const double v = 1.25;
  field.setValue(&v);
  expectPictures("drag_number", field);
}

TEST_F(Pictures, ColorField) {
  auto& field = adopt(std::make_unique<ColorFieldControl>(funcs, panel, "Tint", 160, 22, global));
  field.setPosition(10, 10);
  const ColorBytes c{200, 120, 40};
  field.setValue(c.data());
  expectPictures("color_field", field);
}

TEST_F(Pictures, KeyNavigator) {
  const auto* envs = static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL));
  LWEnvelopeID e = envs->create(nullptr, "X", 0);
  envs->createKey(e, 0.0, 1.0);
  auto& nav = adopt(std::make_unique<KeyNavigatorControl>(funcs, panel, global, 1, &e));
  nav.setPosition(10, 10);
  expectPictures("key_navigator", nav);
}

// The record is a local, and the control reaches it through words[1]. Clearing `owned` at the end
// destroys the control while the record still exists.
TEST_F(Pictures, ParameterWithEnvelope) {
  ParameterRecord record(global);
  const auto* envs = static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL));
  record.create(0x30, envs->createGroup(nullptr, "Spline"), "Position", "Flexmorph", -1, nullptr, nullptr, nullptr,
                nullptr);
  record.setValue(0.5);
  record.parameterFunctions()->setState(record.handle(), LWVPSF_ENV);
  ControlDesc desc;
  desc.typeCode = CONTROL_PARAMETER;
  desc.label = "Position";
  desc.words[1].pointer = &record;
  desc.words[2].number = PARAMETER_KEY_NAVIGATOR;
  expectPictures("parameter", fromRegistry(desc));
  owned.clear();
}

// Gives the object a one-point mesh with a weight map "Upper" holding one weight. The bound name
// buffer already holds that map's name.
TEST_F(Pictures, VMapPopup) {
  LWItemID arm = host.addItem(LWI_OBJECT, "Arm");
  host.setMesh(arm, {{0, 0, 0}});
  host.addWeightMap(arm, "Upper", {1.0f});
  char name[256] = "Upper";
  ControlDesc desc;
  desc.typeCode = CONTROL_VMAP_POPUP;
  desc.label = "Weight Map";
  desc.value = name;
  desc.flags = CONTROL_KEEP_BOUND;
  desc.width = 120;
  desc.words[1].number = LWVMAP_WGHT;
  expectPictures("vmap_popup", fromRegistry(desc));
}

TEST_F(Pictures, ItemPicker) {
  LWItemID arm = host.addItem(LWI_OBJECT, "Arm");
  LWItemID bone = host.addItem(LWI_BONE, "Elbow", arm, arm);
  // The binding starts at the bone's identifier, so the picture shows the picker with the bone
  // already chosen.
  int chosen = static_cast<int>(itemIdValue(bone));
  ControlDesc desc;
  desc.typeCode = CONTROL_ITEM_PICKER;
  desc.label = "Attach Item";
  desc.value = &chosen;
  desc.flags = CONTROL_KEEP_BOUND;
  desc.words[1].number = PICK_OBJECTS | PICK_BONES;
  expectPictures("item_picker", fromRegistry(desc));
}

}  // namespace
