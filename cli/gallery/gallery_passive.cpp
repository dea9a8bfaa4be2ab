// The passive controls: separator and static text.

#include "cli/gallery/gallery.h"
#include "panel/control_desc.h"
#include "panel/controls/separator_control.h"
#include "panel/controls/static_text_control.h"

namespace gallery {

// Both makers return a control without any pressed function, so these controls show only their
// normal look.
Section passiveSection() {
  return {
      "Separator and static text",
      {
          {"Separator",
           [](const Context& c) -> std::unique_ptr<Control> {
             ControlDesc d;
             d.id = 1;
             d.typeCode = CONTROL_SEPARATOR;
             auto separator = fromDescription(c, d);
             // Only the width is changed to 124. The height stays whatever the separator chose,
             // and a null result is passed through untouched.
             if (separator != nullptr) separator->setSize(124, separator->height());
             return separator;
           },
           {}},
          {"Static text",
           [](const Context& c) -> std::unique_ptr<Control> {
             return std::make_unique<StaticTextControl>(c.panelServices, c.panel, "Position", c.global);
           },
           {}},
      },
  };
}

}  // namespace gallery
