#include "panel/panel_wrapper.h"

#include <exception>
#include <stdexcept>

#include "host/host_globals.h"
#include "lwsdk/lw_messages.h"
#include "lwsdk/lw_panel_attribute.h"
#include "host/win_user.h"
#include "panel/control_table.h"
#include "panel/panel_layout.h"

PanelWrapper::PanelWrapper() : PanelWrapper(moduleControlRegistry()) {}

PanelWrapper::PanelWrapper(const ControlRegistry& registry) : registry_(registry) {}

PanelWrapper::~PanelWrapper() { destroy(); }

// ---------------------------------------------------------------- building

bool PanelWrapper::create(GlobalFunc global, const char* title, const ControlDesc* descriptions) {
  // A rebuild must not leave the old controls behind, nor their host panel.
  destroy();

  global_ = global;
  auto* services = static_cast<LWPanelFuncs*>(lookUpGlobal(global, LWPANELFUNCS_GLOBAL));
  if (services == nullptr) {
    return false;
  }
  // The record's global function is the module's to fill: the host's file
  // requesters call it, and the host leaves it empty.
  services->globalFun = global;
  panelServices_ = services;
  // The host takes its own record here (PAN_PANFUN gives it back); the
  // wrapper reaches the callbacks through the panel's user data instead.
  panel_ = panelServices_->create(title, services);
  if (panel_ == nullptr) {
    return false;
  }

  bool complete = true;
  try {
    for (const ControlDesc* desc = descriptions; desc != nullptr && desc->id >= 0; ++desc) {
      complete = makeControl(*desc) && complete;
    }
  } catch (const std::exception&) {
    // Out of memory part way: keep what was built, the panel still works.
    complete = false;
  }

  installCallbacks();
  setLabelColumn(-1);
  layout();
  // Centred the first time; a rebuilt panel stays where the user had it.
  if (!placed_) {
    const LWDisplayMetrics* metrics = panelServices_->drawFuncs->dispMetrics();
    x_ = (metrics->width - width_) / 2;
    y_ = (metrics->height - height_) / 2;
    placed_ = true;
  }
  move(x_, y_);

  installRelay();
  if (groupTable_ != nullptr) {
    setGroups(groupTable_);
  }
  if (builtHandler_ != nullptr) {
    builtHandler_(this, builtData_);
  }
  return complete;
}

bool PanelWrapper::makeControl(const ControlDesc& desc) {
  Control* made = nullptr;
  try {
    made = registry_.create(desc.typeCode, global_);
  } catch (const std::runtime_error& error) {
    reportFailure(error.what());
    return false;
  }
  if (made == nullptr) {
    return false;  // the factory could not allocate; the panel goes without it
  }
  std::unique_ptr<Control> control(made);
  // A control whose create failed stays in the panel and does nothing.
  control->create(panelServices_, panel_, &desc);
  controls_.push_back(std::move(control));
  return true;
}

void PanelWrapper::reportFailure(const char* text) const {
  const auto* messages =
      lookUpRecord<LWMessageFuncs>(global_, LWMESSAGEFUNCS_GLOBAL);
  if (messages != nullptr) {
    messages->error(text, nullptr);
  }
}

void PanelWrapper::destroy() {
  ok_.reset();
  cancel_.reset();
  groups_.clear();
  if (dispatching_ > 0) {
    // An owner rebuilding from inside an event: the control that raised it is
    // still running, so the old controls are freed when the dispatch ends.
    for (auto& control : controls_) {
      retired_.push_back(std::move(control));
    }
  }
  controls_.clear();
  if (panel_ != nullptr && panelServices_ != nullptr) {
    panelServices_->destroy(panel_);
  }
  panel_ = nullptr;
  openState_ = 0;
}

// ---------------------------------------------------------------- layout and groups

void PanelWrapper::setLabelColumn(int width) {
  labelColumnWidth_ = width >= 0 ? width : labelColumnFromLabels(controls_);
}

void PanelWrapper::layout() {
  const PanelSize size = layoutControls(controls_, columnWidth_, labelColumnWidth_);
  width_ = size.width;
  height_ = size.height;
}

void PanelWrapper::setGroups(const GroupTableEntry* table) {
  groupTable_ = table;
  groups_.clear();
  for (const GroupTableEntry* entry = table; entry != nullptr && entry->groupId >= 0; ++entry) {
    ControlGroup group;
    group.id = entry->groupId;
    for (const auto& control : controls_) {
      for (const int* id = entry->controlIds; id != nullptr && *id >= 0; ++id) {
        if (*id == control->id()) {
          group.controls.push_back(control.get());
          break;
        }
      }
    }
    groups_.push_back(std::move(group));
  }
  for (const auto& control : controls_) {
    if (control->typeCode() == CONTROL_TAB_STRIP) {
      control->attachGroups(&groups_);
    }
  }
}

// ---------------------------------------------------------------- events and values

void PanelWrapper::setEventHandler(PanelEventHandler handler, void* ownerData) {
  handler_ = handler;
  ownerData_ = ownerData;
  installRelay();
}

void PanelWrapper::setBuiltHandler(PanelBuiltHandler handler, void* ownerData) {
  builtHandler_ = handler;
  builtData_ = ownerData;
}

void PanelWrapper::installRelay() {
  for (const auto& control : controls_) {
    control->setEventHandler(&PanelWrapper::relay, this);
  }
}

void PanelWrapper::relay(Control* control, void* userData, void* eventRecord) {
  auto* panel = static_cast<PanelWrapper*>(userData);
  if (panel != nullptr && panel->handler_ != nullptr) {
    const DispatchScope scope(*panel);
    panel->handler_(panel, control, panel->ownerData_, eventRecord);
  }
}

PanelWrapper::DispatchScope::DispatchScope(PanelWrapper& panel) : panel_(panel), watch_(panel.liveness_.watch()) {
  ++panel_.dispatching_;
}

PanelWrapper::DispatchScope::~DispatchScope() {
  if (!watch_.alive()) {
    return;  // the wrapper ended during the dispatch
  }
  if (--panel_.dispatching_ == 0) {
    panel_.retired_.clear();
  }
}

void PanelWrapper::loadValues() {
  for (const auto& control : controls_) {
    control->setValue(nullptr);
  }
}

void PanelWrapper::storeValues() {
  for (const auto& control : controls_) {
    control->getValue(nullptr);
  }
}

Control* PanelWrapper::findControl(int id) const {
  for (const auto& control : controls_) {
    if (control->id() == id) {
      return control.get();
    }
  }
  return nullptr;
}

Control* PanelWrapper::nextControl(const Control* previous) const {
  if (previous == nullptr) {
    return controls_.empty() ? nullptr : controls_.front().get();
  }
  for (std::size_t i = 0; i + 1 < controls_.size(); ++i) {
    if (controls_[i].get() == previous) {
      return controls_[i + 1].get();
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- window

int PanelWrapper::open(int flags) {
  if (panel_ == nullptr) {
    return 0;
  }
  // Without 0x40 the host adds its own buttons below the controls.
  return openHost(flags, height_ + ((flags & LWPANF_NOBUTTONS) != 0 ? 0 : 35));
}

int PanelWrapper::openHost(int flags, int heightToSet) {
  const int result = panelServices_->open(panel_, flags);
  int x = x_;
  int y = y_;
  int width = width_;
  panelServices_->set(panel_, LWPAN_X, &x);
  panelServices_->set(panel_, LWPAN_Y, &y);
  if (width > 0) {
    panelServices_->set(panel_, LWPAN_W, &width);
  }
  if (heightToSet > 0) {
    panelServices_->set(panel_, LWPAN_H, &heightToSet);
  }
  focus();
  return result;
}

void PanelWrapper::close() {
  if (panel_ != nullptr) {
    panelServices_->close(panel_);
  }
}

void PanelWrapper::focus() {
  if (panel_ == nullptr) {
    return;
  }
  // The host answers with its display record; the window is one of its members.
  const HostDisplayInfo* display = nullptr;
  panelServices_->get(panel_, LWPAN_HOSTDISPLAY, &display);
  const WinUser& user = winUser();
  if (user.setFocus != nullptr && display != nullptr && display->window != nullptr) {
    user.setFocus(display->window);
  }
}

int PanelWrapper::panelState(int& x, int& y) const {
  x = x_;
  y = y_;
  if (panel_ != nullptr) {
    panelServices_->get(panel_, LWPAN_X, &x);
    panelServices_->get(panel_, LWPAN_Y, &y);
  }
  return openState_;
}

void PanelWrapper::setTitle(const char* title) {
  if (panel_ != nullptr) {
    const char* text = title;
    panelServices_->set(panel_, LWPAN_TITLE, lwPanelValue(text));
  }
}

void PanelWrapper::move(int x, int y) {
  x_ = x;
  y_ = y;
  if (panel_ != nullptr) {
    panelServices_->set(panel_, LWPAN_X, &x);
    panelServices_->set(panel_, LWPAN_Y, &y);
  }
}
