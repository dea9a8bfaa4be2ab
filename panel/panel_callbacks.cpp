// The host panel's callbacks. Each recovers the wrapper from the panel's user
// data and forwards to it; no exception goes back into the host.

#include "panel/panel_wrapper.h"

#include "lwsdk/lw_panel_attribute.h"

namespace {

// Runs one notification against the wrapper that installCallbacks stored as the panel's user data;
// a null user data drops the notification.
template <class Call>
void forward(void* userData, Call call) noexcept {
  auto* panel = static_cast<PanelWrapper*>(userData);
  if (panel == nullptr) {
    return;
  }
  try {
    call(*panel);
  } catch (...) {
    // The notification is lost; the panel stays usable.
  }
}

void panelDraw(LWPanelID, void* userData, int mode) {
  forward(userData, [mode](PanelWrapper& panel) { panel.onDraw(mode); });
}

void panelMouseButton(LWPanelID, void* userData, int flags, int x, int y) {
  forward(userData, [=](PanelWrapper& panel) { panel.onMouseButton(flags, x, y); });
}

void panelMouseMove(LWPanelID, void* userData, int flags, int x, int y) {
  forward(userData, [=](PanelWrapper& panel) { panel.onMouseMove(flags, x, y); });
}

// The key callbacks always answer 0 to the host, whatever the controls did with the key.
int panelKey(LWPanelID, void* userData, LWDualKey key) {
  forward(userData, [key](PanelWrapper& panel) { panel.onKey(key); });
  return 0;
}

int panelSecondKey(LWPanelID, void* userData, LWDualKey key) {
  forward(userData, [key](PanelWrapper& panel) { panel.onSecondKey(key); });
  return 0;
}

void panelOpen(LWPanelID, void* userData) {
  forward(userData, [](PanelWrapper& panel) { panel.onOpen(); });
}

void panelClose(LWPanelID, void* userData) {
  forward(userData, [](PanelWrapper& panel) { panel.onClose(); });
}

void panelActivate(LWPanelID, void* userData) {
  forward(userData, [](PanelWrapper& panel) { panel.onActivate(); });
}

}  // namespace

void PanelWrapper::installCallbacks() {
  // Every callback gets this wrapper back as its user data and dereferences it, so the wrapper has
  // to stay alive while the host can call them.
  void* self = this;
  LWPanDrawFunc draw = &panelDraw;
  LWPanMouseFunc mouseButton = &panelMouseButton;
  LWPanMouseFunc mouseMove = &panelMouseMove;
  LWPanKeyFunc key = &panelKey;
  LWPanKeyFunc secondKey = &panelSecondKey;
  LWPanHookFunc openHook = &panelOpen;
  LWPanHookFunc closeHook = &panelClose;
  LWPanHookFunc activateHook = &panelActivate;
  panelServices_->set(panel_, LWPAN_USERDATA, lwPanelValue(self));
  panelServices_->set(panel_, LWPAN_DRAW, lwPanelValue(draw));
  panelServices_->set(panel_, LWPAN_MOUSEBUTTON, lwPanelValue(mouseButton));
  panelServices_->set(panel_, LWPAN_MOUSEMOVE, lwPanelValue(mouseMove));
  panelServices_->set(panel_, LWPAN_KEY, lwPanelValue(key));
  // Key releases go to onSecondKey, which hands them to the controls like onKey does but without
  // the dialog's Enter and Esc handling.
  panelServices_->set(panel_, LWPAN_KEYUP, lwPanelValue(secondKey));
  panelServices_->set(panel_, LWPAN_OPEN, lwPanelValue(openHook));
  panelServices_->set(panel_, LWPAN_CLOSE, lwPanelValue(closeHook));
  panelServices_->set(panel_, LWPAN_ACTIVATE, lwPanelValue(activateHook));
}

// ---------------------------------------------------------------- notifications

void PanelWrapper::onDraw(int mode) {
  // Each loop below asks the scope whether the panel is still alive before each control, so
  // dispatch stops once the panel has been ended.
  const DispatchScope scope(*this);
  // During a modal run, the wrapper's button area and its OK and Cancel buttons are painted before
  // the controls.
  if ((modalFlags_ & MODAL_RUNNING) != 0) {
    drawButtonArea();
    if (ok_ != nullptr) ok_->onDraw(mode);
    if (cancel_ != nullptr) cancel_->onDraw(mode);
  }
  for (std::size_t i = 0; scope.panelAlive() && i < controls_.size(); ++i) {
    controls_[i]->onDraw(mode);
  }
}

void PanelWrapper::onMouseButton(int flags, int x, int y) {
  const DispatchScope scope(*this);
  if ((modalFlags_ & MODAL_RUNNING) != 0) {
    // The dialog buttons see the event before the panel's controls; a press sets dialogResult_
    // through dialogHandler.
    if (ok_ != nullptr) ok_->onMouseButton(flags, x, y);
    if (cancel_ != nullptr) cancel_->onMouseButton(flags, x, y);
    // A dialog button decided at its press; the release ends the dialog.
    if ((flags & LWMOUSE_DOWN) == 0 && dialogResult_ != 0) {
      close();
      return;
    }
  }
  // A control's event may open a modal run during which the host ends this
  // panel's owner, and the panel with it: the loop stops there.
  for (std::size_t i = 0; scope.panelAlive() && i < controls_.size(); ++i) {
    controls_[i]->onMouseButton(flags, x, y);
  }
}

void PanelWrapper::onMouseMove(int flags, int x, int y) {
  const DispatchScope scope(*this);
  if ((modalFlags_ & MODAL_RUNNING) != 0) {
    if (ok_ != nullptr) ok_->onMouseMove(flags, x, y);
    if (cancel_ != nullptr) cancel_->onMouseMove(flags, x, y);
  }
  for (std::size_t i = 0; scope.panelAlive() && i < controls_.size(); ++i) {
    controls_[i]->onMouseMove(flags, x, y);
  }
}

int PanelWrapper::qualifiers() const {
  // This answers 0 when there is no host panel.
  int held = 0;
  if (panel_ != nullptr) {
    panelServices_->get(panel_, LWPAN_QUALIFIERS, &held);
  }
  return held;
}

int PanelWrapper::onKey(int key) {
  const DispatchScope scope(*this);
  // The qualifiers are read once per key and passed to every control.
  const int held = qualifiers();
  // Only the low 16 bits are compared as the key code; the full value still goes to the controls.
  const int code = key & 0xffff;
  // A dialog asks the host for every key, so Enter and Esc are its own to act on.
  if ((modalFlags_ & MODAL_RUNNING) != 0 && (lwIsEnterKey(code) || code == LWKEY_ESC)) {
    // Esc gives -1, which runModal reads as refused, and Enter gives 1, accepted; the controls
    // still get the key afterwards while the panel is alive.
    dialogResult_ = code == LWKEY_ESC ? -1 : 1;
    close();
  }
  for (std::size_t i = 0; scope.panelAlive() && i < controls_.size(); ++i) {
    controls_[i]->onKey(held, key);
  }
  return 0;
}

int PanelWrapper::onSecondKey(int key) {
  const DispatchScope scope(*this);
  const int held = qualifiers();
  for (std::size_t i = 0; scope.panelAlive() && i < controls_.size(); ++i) {
    controls_[i]->onKey(held, key);
  }
  return 0;
}

// openState_ is 1 between the host's open and close notifications.
void PanelWrapper::onOpen() { openState_ = 1; }

void PanelWrapper::onClose() {
  openState_ = 0;
  if (panel_ != nullptr) {
    // The panel's position at close is kept in x_ and y_.
    panelServices_->get(panel_, LWPAN_X, &x_);
    panelServices_->get(panel_, LWPAN_Y, &y_);
  }
}
