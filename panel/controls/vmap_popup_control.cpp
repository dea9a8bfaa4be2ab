/*
 * Implements a vertex-map popup on top of a host custom popup. The host fills its list from
 * countEntries and entryName: entry 0 is "(none)" and entry i is map i-1 of the type. The host
 * reports each choice to onPopupEvent through the control pointer stored as its user data.
 * getValue turns the host's index into a name kept in name_, and setValue searches the current
 * maps for name_ to set the index, so the name is the lasting state. Until create has looked up
 * the scene-object global, every map count is 0.
 */
#include "panel/controls/vmap_popup_control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "host/host_globals.h"
#include "lwsdk/lw_panel_attribute.h"

namespace {

constexpr const char* kNone = "(none)";
constexpr int kPopupKind = 18;

// Filled just before each creation and not used after it.
LWPanControlDesc sharedPopupDesc{};

void copyName(char* to, const char* from) {
  std::snprintf(to, VMapPopupControl::kNameBytes, "%s", from != nullptr ? from : "");
}

}  // namespace

Control* createVMapPopupControl(GlobalFunc) { return new (std::nothrow) VMapPopupControl(); }

bool VMapPopupControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr || panelServices == nullptr || panelServices->addControl == nullptr) return false;
  applyDescription(*desc);

  // Reset so that no field from an earlier creation carries over into this one.
  sharedPopupDesc = LWPanControlDesc{};
  // The list comes from the two static callbacks, which take the control as their void pointer and
  // answer no entries, or null, when it is null.
  sharedPopupDesc.popup = {kPopupKind, desc->width, &VMapPopupControl::countEntries, &VMapPopupControl::entryName};
  LWControl* host = panelServices->addControl(panel, "CustomPopupControl", &sharedPopupDesc,
                                              desc->label != nullptr ? desc->label : "");
  if (host == nullptr) return false;
  adoptHostControl(host);

  // Index 1 is description word 17 (the map type) and index 0 is word 16 (the global lookup).
  mapType_ = static_cast<LWID>(desc->words[1].number);
  const GlobalFunc global = desc->words[0].global;
  sceneObjects_ = lookUpRecord<LWObjectFuncs>(global, LWSCENEOBJECTS_GLOBAL);

  LWValue value{};
  // onPopupEvent casts this user data back to the control.
  value.ptr = {LWT_INTEGER, this};
  host->set(host, LWCTL_USERDATA, &value);
  value = LWValue{};
  value.ptr = {LWT_INTEGER, lwPanelValue<LWCtlEventFunc>(&VMapPopupControl::onPopupEvent)};
  host->set(host, LWCTL_EVENT, &value);

  // These are the same finishing steps as CustomControl::finishCreation: the described position,
  // the initial state and, under CONTROL_KEEP_BOUND, selection by the bound variable's name.
  setPosition(describedX_, describedY_);
  if (state_ == STATE_GHOSTED) setEnabled(false);
  else if (state_ == STATE_HIDDEN) setVisible(false);
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) setValue(nullptr);
  return true;
}

int VMapPopupControl::mapCount() const {
  return sceneObjects_ != nullptr ? sceneObjects_->numVMaps(mapType_) : 0;
}

const char* VMapPopupControl::mapName(int index) const {
  if (sceneObjects_ == nullptr || index < 0 || index >= mapCount()) return nullptr;
  return sceneObjects_->vmapName(mapType_, index);
}

int VMapPopupControl::hostIndex() const {
  // The cast is there because nativeControl is not const; the host's value is only read.
  LWControl* host = const_cast<VMapPopupControl*>(this)->nativeControl();
  // Before creation the popup reads as index 0, the "(none)" entry.
  if (host == nullptr) return 0;
  LWValue value{};
  value.intv = {LWT_INTEGER, 0, 0};
  host->get(host, LWCTL_VALUE, &value);
  return value.intv.value;
}

bool VMapPopupControl::getValue(void* destination) {
  // A null destination means the bound variable; with neither, nothing is read.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  const int index = hostIndex();
  // Maps removed since the choice leave an index that names nothing.
  const char* name = index > 0 ? mapName(index - 1) : nullptr;
  // name_ is refreshed first, so a call with name_ as destination copies nothing more.
  copyName(name_, name != nullptr ? name : kNone);
  if (target != name_) copyName(static_cast<char*>(target), name_);
  return true;
}

bool VMapPopupControl::setValue(const void* source) {
  // A null source means the bound variable; passing name_ itself skips copying it onto itself.
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  if (from != name_) copyName(name_, static_cast<const char*>(from));
  int index = 0;
  const int count = mapCount();
  // With maps "A", "B", "A", the name "A" gives index 1, the first match; an unknown name leaves
  // index 0, "(none)".
  for (int i = 0; i < count; ++i) {
    const char* name = mapName(i);
    if (name != nullptr && std::strcmp(name, name_) == 0) {
      index = i + 1;
      break;
    }
  }
  if (LWControl* host = nativeControl()) {
    LWValue value{};
    value.intv = {LWT_INTEGER, index, 0};
    host->set(host, LWCTL_VALUE, &value);
  }
  return true;
}

int VMapPopupControl::countEntries(void* self) noexcept {
  // The count is one more than the maps, for the leading "(none)"; 3 maps give 4 entries.
  return self != nullptr ? static_cast<VMapPopupControl*>(self)->mapCount() + 1 : 0;
}

const char* VMapPopupControl::entryName(void* self, int index) noexcept {
  if (self == nullptr) return nullptr;
  // Entry i names map i-1, which is null when maps were removed since the list was shown.
  if (index == 0) return kNone;
  return static_cast<VMapPopupControl*>(self)->mapName(index - 1);
}

void VMapPopupControl::onPopupEvent(LWControl*, void* self) noexcept {
  if (self == nullptr) return;
  auto& popup = *static_cast<VMapPopupControl*>(self);
  // This refreshes name_ from the host's index; under CONTROL_KEEP_BOUND the bound variable also
  // gets the name before the handler receives name_ as its event record.
  popup.getValue(popup.name_);
  if ((popup.flags_ & CONTROL_KEEP_BOUND) != 0) popup.getValue(nullptr);
  if (popup.handler_ != nullptr) popup.handler_(&popup, popup.handlerData_, popup.name_);
}
