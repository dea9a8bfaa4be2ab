// A few of the host's own controls, through StandardControl.

#include <type_traits>

#include "cli/gallery/gallery.h"
#include "panel/control_desc.h"
#include "panel/standard_kinds.h"

namespace gallery {

namespace {

const char* const kMappings[] = {"Parameter", "Length", nullptr};

// A standard control showing `value` (of its kind); `pressed` its other look, or none.
template <class Value>
Entry standard(const char* name, int typeCode, const char* label, Value value, int width = 0,
               const void* choices = nullptr, std::function<void(Control&)> press = {}) {
  return {
      name,
      [=](const Context& c) {
        ControlDesc d;
        d.id = 1;
        d.typeCode = typeCode;
        d.label = label;
        d.width = width;
        d.words[0].pointer = choices;
        auto control = fromDescription(c, d);
        if (control != nullptr) {
          // Texts are handed over as the text itself, other values by address.
          if constexpr (std::is_same_v<Value, const char*>) {
            control->setValue(value);
          } else {
            Value v = value;
            control->setValue(&v);
          }
        }
        return control;
      },
      press,
  };
}

std::function<void(Control&)> setInt(int value) {
  return [value](Control& control) { control.setValue(&value); };
}

}  // namespace

Section standardSection() {
  return {
      "Host controls",
      {
          standard("Integer (NumControl)", STANDARD_NUM, "Count", 12),
          standard("Real (FloatControl)", STANDARD_FLOAT, "Size", 1.5),
          standard("Percentage", STANDARD_PERCENT, "Strength", 0.25),
          standard("Check box (BoolControl)", STANDARD_BOOL, "Fix Length", 0, 0, nullptr, setInt(1)),
          standard("Choice (ChoiceControl)", 0x10010401, "Mapping", 0, 0, kMappings, setInt(1)),
          standard("Text (EditControl)", STANDARD_EDIT, "Name", "AnchorPoint", 16),
      },
  };
}

}  // namespace gallery
