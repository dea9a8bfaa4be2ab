// The modal run of a panel: the wrapper's own OK and Cancel buttons, their
// area, and the host's event loop until the dialog closes.

#include <algorithm>
#include <stdexcept>

#include "panel/panel_wrapper.h"

namespace {

constexpr int kButtonAreaWidth = 100;   // buttons on the right
constexpr int kButtonAreaHeight = 35;   // buttons at the bottom
constexpr int kMinimumRightHeight = 54;
constexpr int kMinimumBottomWidth = 220;

}  // namespace

bool PanelWrapper::runModal(bool buttonsRight, Control* activate, int flags) {
  if (panel_ == nullptr) {
    return false;
  }
  modalFlags_ = MODAL_RUNNING | (buttonsRight ? MODAL_BUTTONS_RIGHT : 0);
  dialogResult_ = 0;
  if (buttonsRight) {
    height_ = std::max(height_, kMinimumRightHeight);
  } else {
    width_ = std::max(width_, kMinimumBottomWidth);
  }
  makeDialogButtons(buttonsRight);
  if (buttonsRight) {
    width_ += kButtonAreaWidth;
  } else {
    height_ += kButtonAreaHeight;
  }

  // The host draws no buttons of its own and does not block; the loop below
  // does. Enter and Esc come to the dialog rather than closing it: the
  // dialog decides what they mean, and a close by the host would read as Cancel.
  openHost((flags | LWPANF_NOBUTTONS | LWPANF_PASSALLKEYS) & ~LWPANF_BLOCKING, height_);
  if (activate != nullptr) {
    activate->activate();
  }
  while (panelServices_->handle(panel_, 1) == LWPAN_HANDLE_OPEN) {
  }
  const bool accepted = dialogResult_ > 0;

  if (buttonsRight) {
    width_ -= kButtonAreaWidth;
  } else {
    height_ -= kButtonAreaHeight;
  }
  modalFlags_ = 0;
  dialogResult_ = 0;
  ok_.reset();
  cancel_.reset();
  return accepted;
}

void PanelWrapper::makeDialogButtons(bool buttonsRight) {
  struct Place {
    const char* label;
    int x, y;
    std::unique_ptr<Control>* slot;
  };
  const Place places[2] = {
      buttonsRight ? Place{"OK", width_ + 10, 2, &ok_} : Place{"OK", 20, height_ + 5, &ok_},
      buttonsRight ? Place{"Cancel", width_ + 10, 24, &cancel_}
                   : Place{"Cancel", width_ - 100, height_ + 5, &cancel_},
  };
  for (const Place& place : places) {
    Control* made = nullptr;
    try {
      made = registry_.create(CONTROL_BUTTON, global_);
    } catch (const std::runtime_error&) {
      // A module built without the button runs its dialogs without buttons:
      // Enter, Esc or the host's close still end them.
      return;
    }
    if (made == nullptr) {
      continue;
    }
    place.slot->reset(made);
    ControlDesc desc;
    desc.id = 0;
    desc.typeCode = CONTROL_BUTTON;
    desc.label = place.label;
    desc.width = 80;
    desc.height = 19;
    desc.words[0].global = global_;
    made->create(panelServices_, panel_, &desc);
    made->setEventHandler(&PanelWrapper::dialogHandler, this);
    made->setPosition(place.x, place.y);
  }
}

void PanelWrapper::dialogHandler(Control* control, void* userData, void* /*eventRecord*/) {
  auto* panel = static_cast<PanelWrapper*>(userData);
  if (panel == nullptr || control == nullptr) {
    return;
  }
  // The panel closes at the next mouse-button release.
  if (control == panel->ok_.get()) {
    panel->dialogResult_ = 1;
  } else if (control == panel->cancel_.get()) {
    panel->dialogResult_ = -1;
  }
}

void PanelWrapper::drawButtonArea() {
  const DrawFuncs* draw = panelServices_->drawFuncs;
  if ((modalFlags_ & MODAL_BUTTONS_RIGHT) != 0) {
    draw->drawBorder(panel_, 1, width_ - kButtonAreaWidth, 0, kButtonAreaWidth, height_);
    draw->drawRGBBox(panel_, 128, 128, 128, width_ - kButtonAreaWidth + 1, 1, kButtonAreaWidth - 2, height_ - 2);
  } else {
    draw->drawBorder(panel_, 1, 0, height_ - kButtonAreaHeight, width_, kButtonAreaHeight);
    draw->drawRGBBox(panel_, 128, 128, 128, 1, height_ - kButtonAreaHeight + 1, width_ - 2, kButtonAreaHeight - 2);
  }
}
