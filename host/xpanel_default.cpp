#include "host/xpanel_default.h"

namespace {

// The part of the "LWXPanel" service the default panel uses.
struct XPanelFuncs {
  int version;
  void* (*create)(int type, const void* controls);  // new panel, null on failure; may be null
  void (*destroy)(void* panel);                     // releases a panel; may be null
  // Describes the panel's data with the two values of the request; may be null.
  void (*describe)(void* panel, const void* description, void* first, void* second);
  void (*viewInst)(void* panel, void* instance);  // binds an instance to the panel; may be null
};

constexpr int kPanelTypeView = 1;

}  // namespace

void* createEmptyXPanel(GlobalFunc global, void* instance, void* first, void* second) {
  if (global == nullptr) {
    return nullptr;
  }
  auto* service = static_cast<XPanelFuncs*>(global(LWXPANEL_GLOBAL, 0));
  if (service == nullptr || service->create == nullptr) {
    return nullptr;
  }
  static const int emptyDescription[2] = {0, 0};
  void* panel = service->create(kPanelTypeView, emptyDescription);
  if (panel == nullptr) {
    return nullptr;
  }
  if (service->describe != nullptr) {
    service->describe(panel, emptyDescription, first, second);
  }
  if (service->viewInst != nullptr) {
    service->viewInst(panel, instance);
  }
  return panel;
}
