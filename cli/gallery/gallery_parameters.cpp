// The parameter family: drag number, colour field, key navigator, parameter
// control, vertex-map popup and item picker.

#include <array>
#include <memory>

#include "cli/gallery/gallery.h"
#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_panel.h"
#include "host/parameter_record.h"
#include "panel/control_desc.h"
#include "panel/controls/color_field_control.h"
#include "panel/controls/drag_number_control.h"
#include "panel/controls/item_picker_control.h"
#include "panel/controls/key_navigator_control.h"
#include "panel/controls/parameter_control.h"

namespace gallery {

namespace {

constexpr int kFloatField = 0x10020103;  // the host's float field with a drag button

// What the controls of one gallery point at: the host objects live as long as
// the section, so after the controls and before the host.
struct Shared {
  // The function table is kept beside the envelope so the destructor can free the envelope through
  // the same table that created it.
  LWEnvelopeID envelope = nullptr;
  const LWEnvelopeFuncs* envelopes = nullptr;
  std::unique_ptr<ParameterRecord> parameter;
  // This buffer receives the name the vertex-map popup holds. Because the popup is bound to it
  // (d.value with CONTROL_KEEP_BOUND), it must outlive that control.
  char vmapName[256] = "";
  int item = 0;

  // Only what was actually made is released. The parameter goes first and the envelope second.
  ~Shared() {
    if (parameter != nullptr) parameter->destroy();
    if (envelope != nullptr) envelopes->destroy(envelope);
  }
  // An envelope with keys at frames 10 and 30 (24 frames per second), made once.
  const LWEnvelopeID* keyedEnvelope(GlobalFunc global) {
    // The envelope is made on the first call only; later calls return the same one. If the host
    // offers no envelope functions, nothing is stored and null is returned, so a later call tries
    // again.
    if (envelope == nullptr) {
      envelopes = static_cast<const LWEnvelopeFuncs*>(global(LWENVELOPEFUNCS_GLOBAL, 0));
      if (envelopes == nullptr) return nullptr;
      envelope = envelopes->create(nullptr, "Bank", 0);
      // Key times are in seconds at 24 frames per second: frame 10 is 10/24 ≈ 0.417 s and frame 30
      // is 1.25 s. The two keys carry the values 0 and 90.
      envelopes->createKey(envelope, 10.0 / 24.0, 0.0);
      envelopes->createKey(envelope, 30.0 / 24.0, 90.0);
    }
    // This returns the member's own address. The pointer stays valid as long as this Shared lives,
    // which is as long as a maker holds it.
    return &envelope;
  }
  // A position parameter with an envelope, made once.
  ParameterRecord* keyedParameter(GlobalFunc global) {
    if (parameter == nullptr) {
      // This function table is used only to create the parameter's group and is not kept.
      const auto* envs = static_cast<const LWEnvelopeFuncs*>(global(LWENVELOPEFUNCS_GLOBAL, 0));
      if (envs == nullptr) return nullptr;
      parameter = std::make_unique<ParameterRecord>(global);
      parameter->create(0x30, envs->createGroup(nullptr, "Gallery"), "Position", "Flexmorph", -1, nullptr, nullptr,
                        nullptr, nullptr);
      // The value is set first. The envelope state is then applied only when create produced a
      // handle.
      parameter->setValue(0.5);
      if (parameter->handle() != nullptr) parameter->parameterFunctions()->setState(parameter->handle(), LWVPSF_ENV);
    }
    return parameter.get();
  }
};

std::unique_ptr<Control> dragNumber(const Context& c) {
  // The starting value 1.5 is passed by address, as setValue expects.
  auto field = std::make_unique<DragNumberControl>(c.panelServices, c.panel, kFloatField, "Scale", c.global);
  const double v = 1.5;
  field->setValue(&v);
  return field;
}

std::unique_ptr<Control> colorField(const Context& c) {
  auto field = std::make_unique<ColorFieldControl>(c.panelServices, c.panel, "Tint", 160, 22, c.global);
  const ColorBytes colour{200, 120, 40};
  field->setValue(colour.data());
  return field;
}

}  // namespace

Section parameterSection() {
  // Each maker that needs Shared captures this shared_ptr. The vmap buffer, the item and the host
  // objects therefore last until the last maker copy is gone, and the destructor runs then.
  auto shared = std::make_shared<Shared>();
  return {
      "Numbers, keys and items",
      {
          {"Drag number", &dragNumber, {}},
          {"Colour field", &colorField, {}},
          {"Key navigator",
           [shared](const Context& c) -> std::unique_ptr<Control> {
             const LWEnvelopeID* envelope = shared->keyedEnvelope(c.global);
             // Without envelope functions, the key navigator is not made and the maker gives null.
             if (envelope == nullptr) return nullptr;
             return std::make_unique<KeyNavigatorControl>(c.panelServices, c.panel, c.global, 1, envelope);
           },
           {}},
          {"Parameter",
           [shared](const Context& c) -> std::unique_ptr<Control> {
             ControlDesc d;
             d.typeCode = CONTROL_PARAMETER;
             d.label = "Position";
             d.words[0].global = c.global;
             d.words[1].pointer = shared->keyedParameter(c.global);
             d.words[2].number = PARAMETER_KEY_NAVIGATOR;
             // If the parameter could not be made, the maker gives null instead of a control with
             // no parameter.
             return d.words[1].pointer != nullptr ? fromDescription(c, d) : nullptr;
           },
           {}},
          {"Vertex map popup",
           [shared](const Context& c) {
             ControlDesc d;
             d.typeCode = CONTROL_VMAP_POPUP;
             d.label = "Weight Map";
             d.value = shared->vmapName;
             d.flags = CONTROL_KEEP_BOUND;
             d.width = 120;
             d.words[0].global = c.global;
             d.words[1].number = LWVMAP_WGHT;
             return fromDescription(c, d);
           },
           {}},
          {"Item picker",
           [shared](const Context& c) {
             ControlDesc d;
             d.typeCode = CONTROL_ITEM_PICKER;
             d.label = "Attach Item";
             // The picker is bound to Shared's item, so it writes the chosen item there for as
             // long as the control lives.
             d.value = &shared->item;
             d.flags = CONTROL_KEEP_BOUND;
             d.words[0].global = c.global;
             d.words[1].number = PICK_OBJECTS | PICK_BONES;
             return fromDescription(c, d);
           },
           {}},
      },
  };
}

}  // namespace gallery
