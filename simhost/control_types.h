#pragma once
// The host's control types by name: which family draws and runs each one,
// what value it keeps, and how to read its descriptor.

#include <cstdint>
#include <memory>
#include <string>

#include "lwsdk/lw_panel.h"
#include "simhost/host_control.h"

namespace simhost {

enum class ControlFamily {
  Button,  // push, toggle-free: "ButtonControl"; drag: "DragButtonControl", "DragAreaControl"
  Bool,    // "BoolControl", "BoolButtonControl"
  Entry,   // numbers, vectors, texts: typed into
  Choice,  // a row or column of choices
  Popup,   // a field that opens a menu of entries
  Slider,  // a track and a number
  List,    // list boxes and the tree
  Area,    // areas, canvases, borders, text lines, embedded panels
};

// Family-specific variants.
enum ControlVariant : int {
  VARIANT_NONE = 0,
  VARIANT_READ_ONLY = 0x01,  // entry: an info field, never typed into
  VARIANT_DRAG = 0x02,       // button: reports drag offsets
  VARIANT_TOGGLE = 0x04,     // bool: drawn as a button
  VARIANT_COLOR = 0x08,      // entry: a colour with a swatch
  VARIANT_TABS = 0x10,       // choice: drawn as tabs
  VARIANT_ITEMS = 0x20,      // popup: the scene's items of a type
  VARIANT_CALLBACKS = 0x40,  // popup: entries through count and name callbacks
  VARIANT_MULTI = 0x80,      // list: several columns
  VARIANT_TREE = 0x100,      // list: a tree
  VARIANT_TEXT = 0x200,      // area: lines of text
  VARIANT_PANEL = 0x400,     // area: an embedded panel
  VARIANT_BORDER = 0x800,    // area: an etched border only
  VARIANT_UNBOUND = 0x1000,  // slider: typed values are not limited to the range
  VARIANT_PATH = 0x2000,     // entry: a file or folder with a browse button
};

struct HostControlType {
  const char* name;
  ControlFamily family;
  ValueShape shape;
  int variant;
};

// The row of a type name, or null for a name the host does not know.
const HostControlType* findHostControlType(const std::string& name);
// Every type name the host knows, in table order.
std::vector<std::string> controlTypeNames();

// A new control of that type, or null for an unknown name. desc may be null.
std::unique_ptr<HostControl> makeHostControl(Panel& panel, const std::string& typeName, const LWPanControlDesc* desc,
                                             const char* label);

// The descriptor, or one whose every field is 0 or null when there is none.
// Each family reads the variant its type name goes with, as the host does.
inline const LWPanControlDesc& descOrEmpty(const LWPanControlDesc* d) {
  static const LWPanControlDesc empty{};
  return d ? *d : empty;
}
inline int descKind(const LWPanControlDesc* d) { return d ? d->type : 0; }

// The family makers (one file each).
std::unique_ptr<HostControl> makeButtonControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeBoolControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeEntryControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeChoiceControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makePopupControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeSliderControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeListControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);
std::unique_ptr<HostControl> makeAreaControl(Panel&, const HostControlType&, const LWPanControlDesc*, const char*);

}  // namespace simhost
