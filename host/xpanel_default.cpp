#include "host/xpanel_default.h"

#include "host/host_globals.h"

namespace {

// One control or data description of an "LWXPanel" panel; an id of 0 ends an array.
struct LWXPanelControl {
  std::uint32_t cid;  // the host's 4-byte unsigned long
  const char* label;
  const char* ctrlclass;
};
struct LWXPanelDataDesc {
  std::uint32_t vid;
  const char* name;
  const char* datatype;
};

// The "LWXPanel" service record, member for member as the host lays it out.
struct LWXPanelFuncs {
  int version;
  void* drawf;  // the host's drawing functions (data)
  void* (*create)(int type, LWXPanelControl* controls);
  void (*destroy)(void* panel);
  void (*describe)(void* panel, LWXPanelDataDesc* data, void* (*get)(void* inst, std::uint32_t vid),
                   int (*set)(void* inst, std::uint32_t vid, void* value));
  void (*hint)(void* panel, std::uint32_t id, void* hints);
  void* (*getData)(void* panel, std::uint32_t id);
  void (*setData)(void* panel, std::uint32_t id, void* data);
  void* (*formGet)(void* panel, std::uint32_t vid);
  void (*formSet)(void* panel, std::uint32_t vid, void* value);
  void (*viewInst)(void* panel, void* instance);
  void (*viewRefresh)(void* panel);
  int (*post)(void* panel);
  int (*open)(void* panel);
};

static_assert(sizeof(LWXPanelControl) == lwAbi(12, 24) && sizeof(LWXPanelDataDesc) == lwAbi(12, 24));
static_assert(sizeof(LWXPanelFuncs) == lwAbi(56, 112));
static_assert(offsetof(LWXPanelFuncs, create) == lwAbi(8, 16));
static_assert(offsetof(LWXPanelFuncs, describe) == lwAbi(16, 32));
static_assert(offsetof(LWXPanelFuncs, viewInst) == lwAbi(40, 80));

constexpr int LWXP_VIEW = 1;

using DataGet = void* (*)(void* inst, std::uint32_t vid);
using DataSet = int (*)(void* inst, std::uint32_t vid, void* value);

}  // namespace

void* createEmptyXPanel(GlobalFunc global, void* instance, void* first, void* second) {
  if (global == nullptr) {
    return nullptr;
  }
  auto* service = static_cast<LWXPanelFuncs*>(lookUpGlobal(global, LWXPANEL_GLOBAL));
  if (service == nullptr || service->create == nullptr) {
    return nullptr;
  }
  // Both arrays are empty: their first entry is the ending one.
  LWXPanelControl noControls[1] = {{0, nullptr, nullptr}};
  LWXPanelDataDesc noData[1] = {{0, nullptr, nullptr}};
  void* panel = service->create(LWXP_VIEW, noControls);
  if (panel == nullptr) {
    return nullptr;
  }
  if (service->describe != nullptr) {
    // The two request values are the get and set callbacks of the data.
    service->describe(panel, noData, reinterpret_cast<DataGet>(first), reinterpret_cast<DataSet>(second));
  }
  if (service->viewInst != nullptr) {
    service->viewInst(panel, instance);
  }
  return panel;
}
