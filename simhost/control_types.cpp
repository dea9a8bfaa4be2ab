/*
 * Maps each control type name to its family, value shape and variant through one constant table,
 * and builds controls by dispatching on the family to that family's maker. The variants are bit
 * flags, though each row carries at most one. Several names share identical rows, for example the
 * three plain sliders, so they differ only in the name the maker receives with the row. Lookups go
 * through the table by name in order, and every unknown name yields null rather than a control.
 */
#include "simhost/control_types.h"

#include <vector>

namespace simhost {

namespace {

using F = ControlFamily;
using V = ValueShape;

// clang-format off
constexpr HostControlType kControls[] = {
  // name                   family      value     variant
  {"ButtonControl",         F::Button,  V::None,  VARIANT_NONE},
  {"DragButtonControl",     F::Button,  V::Int3,  VARIANT_DRAG},
  {"DragAreaControl",       F::Button,  V::Int3,  VARIANT_DRAG},
  {"BoolControl",           F::Bool,    V::Int,   VARIANT_NONE},
  {"BoolButtonControl",     F::Bool,    V::Int,   VARIANT_TOGGLE},
  {"NumControl",            F::Entry,   V::Int,   VARIANT_NONE},
  {"FloatControl",          F::Entry,   V::Real,  VARIANT_NONE},
  {"EditControl",           F::Entry,   V::Text,  VARIANT_NONE},
  {"FileControl",           F::Entry,   V::Text,  VARIANT_NONE},
  {"FileButtonControl",     F::Entry,   V::Text,  VARIANT_PATH},
  {"LoadControl",           F::Entry,   V::Text,  VARIANT_NONE},
  {"LoadButtonControl",     F::Entry,   V::Text,  VARIANT_PATH},
  {"SaveControl",           F::Entry,   V::Text,  VARIANT_NONE},
  {"SaveButtonControl",     F::Entry,   V::Text,  VARIANT_PATH},
  {"DirControl",            F::Entry,   V::Text,  VARIANT_NONE},
  {"DirButtonControl",      F::Entry,   V::Text,  VARIANT_PATH},
  {"VecControl",            F::Entry,   V::Int3,  VARIANT_NONE},
  {"FVecControl",           F::Entry,   V::Real3, VARIANT_NONE},
  {"RGBControl",            F::Entry,   V::Int3,  VARIANT_COLOR},
  {"MiniRGBControl",        F::Entry,   V::Int3,  VARIANT_COLOR},
  {"MiniHSVControl",        F::Entry,   V::Int3,  VARIANT_COLOR},
  {"RGBVecControl",         F::Entry,   V::Int3,  VARIANT_COLOR},
  {"NumInfoControl",        F::Entry,   V::Int,   VARIANT_READ_ONLY},
  {"FloatInfoControl",      F::Entry,   V::Real,  VARIANT_READ_ONLY},
  {"InfoControl",           F::Entry,   V::Text,  VARIANT_READ_ONLY},
  {"VecInfoControl",        F::Entry,   V::Int3,  VARIANT_READ_ONLY},
  {"FVecInfoControl",       F::Entry,   V::Real3, VARIANT_READ_ONLY},
  {"ChoiceControl",         F::Choice,  V::Int,   VARIANT_NONE},
  {"TabChoiceControl",      F::Choice,  V::Int,   VARIANT_TABS},
  {"PopupControl",          F::Popup,   V::Int,   VARIANT_NONE},
  {"PopDownControl",        F::Popup,   V::Int,   VARIANT_NONE},
  {"CustomPopupControl",    F::Popup,   V::Int,   VARIANT_CALLBACKS},
  {"LWListControl",         F::Popup,   V::Int,   VARIANT_ITEMS},
  {"LWPickListControl",     F::Popup,   V::Int,   VARIANT_ITEMS},
  {"SliderControl",         F::Slider,  V::Int,   VARIANT_NONE},
  {"VSlideControl",         F::Slider,  V::Int,   VARIANT_NONE},
  {"HSlideControl",         F::Slider,  V::Int,   VARIANT_NONE},
  {"UnboundSlideControl",   F::Slider,  V::Int,   VARIANT_UNBOUND},
  {"MiniSliderControl",     F::Slider,  V::Int,   VARIANT_NONE},
  {"PercentControl",        F::Slider,  V::Real,  VARIANT_UNBOUND},
  {"AngleControl",          F::Slider,  V::Real,  VARIANT_UNBOUND},
  {"ListBoxControl",        F::List,    V::Int,   VARIANT_NONE},
  {"MultiListBoxControl",   F::List,    V::Int,   VARIANT_MULTI},
  {"TreeControl",           F::List,    V::Int,   VARIANT_TREE},
  {"AreaControl",           F::Area,    V::None,  VARIANT_NONE},
  {"OpenGLControl",         F::Area,    V::None,  VARIANT_NONE},
  {"CanvasControl",         F::Area,    V::None,  VARIANT_NONE},
  {"BorderControl",         F::Area,    V::None,  VARIANT_BORDER},
  {"PaletteControl",        F::Area,    V::None,  VARIANT_NONE},
  {"ChannelControl",        F::Area,    V::Int,   VARIANT_NONE},
  {"TextControl",           F::Area,    V::None,  VARIANT_TEXT},
  {"XPanelControl",         F::Area,    V::None,  VARIANT_PANEL},
};
// clang-format on

}  // namespace

// Linear, case-sensitive, exact comparison. Every name in the table is distinct, so at most one
// row can match.
const HostControlType* findHostControlType(const std::string& name) {
  for (const HostControlType& s : kControls)
    if (name == s.name) return &s;
  return nullptr;
}

// Builds a new vector on each call.
std::vector<std::string> controlTypeNames() {
  std::vector<std::string> names;
  for (const HostControlType& s : kControls) names.emplace_back(s.name);
  return names;
}

std::unique_ptr<HostControl> makeHostControl(Panel& panel, const std::string& typeName, const LWPanControlDesc* desc,
                                             const char* label) {
  // An unknown name returns null before any maker runs, and desc may stay null for the makers to
  // handle.
  const HostControlType* type = findHostControlType(typeName);
  if (!type) return nullptr;
  // Each maker receives the table row, so it reads the shape and variant from the row rather than
  // from the name.
  switch (type->family) {
    case F::Button: return makeButtonControl(panel, *type, desc, label);
    case F::Bool: return makeBoolControl(panel, *type, desc, label);
    case F::Entry: return makeEntryControl(panel, *type, desc, label);
    case F::Choice: return makeChoiceControl(panel, *type, desc, label);
    case F::Popup: return makePopupControl(panel, *type, desc, label);
    case F::Slider: return makeSliderControl(panel, *type, desc, label);
    case F::List: return makeListControl(panel, *type, desc, label);
    case F::Area: return makeAreaControl(panel, *type, desc, label);
  }
  // Reached only for a family value outside the eight enumerators handled above; it keeps every
  // path returning.
  return nullptr;
}

}  // namespace simhost
