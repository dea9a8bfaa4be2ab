#include "panel/control_table.h"

#include "panel/control_desc.h"
#include "panel/controls/button_control.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/item_picker_control.h"
#include "panel/controls/parameter_control.h"
#include "panel/controls/progress_bar_control.h"
#include "panel/controls/separator_control.h"
#include "panel/controls/tab_strip_control.h"
#include "panel/controls/vmap_popup_control.h"
#include "panel/standard_control.h"

// The order is the toolkit's fixed order; lookups take the first match, and
// the standard entry serves every code with bit 0x10000000.
constinit const ControlRegistry::Entry kControlTable[] = {
    {CONTROL_BUTTON, createButtonControl},
    {CONTROL_STANDARD, createStandardControl},
    {CONTROL_ITEM_PICKER, createItemPickerControl},
    {CONTROL_TAB_STRIP, createTabStripControl},
    {CONTROL_COLUMN_LIST, createColumnListControl},
    {CONTROL_SEPARATOR, createSeparatorControl},
    {CONTROL_VMAP_POPUP, createVMapPopupControl},
    {CONTROL_PARAMETER, createParameterControl},
    {CONTROL_PROGRESS_BAR, createProgressBarControl},
    {0, nullptr},
};

namespace {

// Fills the registry at load and empties it at unload (static construction and
// destruction of the library).
struct ModuleControlRegistry {
  ControlRegistry registry;
  ModuleControlRegistry() { registry.fill(kControlTable); }
  ~ModuleControlRegistry() { registry.clear(); }
};

ModuleControlRegistry moduleRegistry;

}  // namespace

ControlRegistry& moduleControlRegistry() {
  return moduleRegistry.registry;
}
