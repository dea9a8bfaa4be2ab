/*
 * Wraps a host number field and owns a ButtonControl placed against the field's right edge.
 * Geometry, visibility, enabling, shown state, redraw and refresh go first to the field, then to
 * the button, while drawing and input events go only to the button. The button's handler, onDrag,
 * keeps the field's value at the press and on each step sets start plus the sideways distance,
 * reads back the value the field accepted and passes it to the owner's handler. buildButton must
 * run once the field exists, from the constructor or from create.
 */
#include "panel/controls/drag_number_control.h"

#include <new>

#include "panel/standard_kinds.h"

namespace {

// No caption, the horizontal marker, centred.
constexpr int kDragButtonOptions = BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL | BUTTON_CENTER;

}  // namespace

DragNumberControl::DragNumberControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode,
                                     const char* label, GlobalFunc global)
    : StandardControl(panelServices, panel, typeCode, label, 0, 0, nullptr) {
  buildButton(panelServices, panel, global);
}

DragNumberControl::~DragNumberControl() = default;

bool DragNumberControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (!StandardControl::create(panelServices, panel, desc)) return false;
  // The button's global comes from the description's first word.
  buildButton(panelServices, panel, desc->words[0].global);
  return true;
}

void DragNumberControl::buildButton(const LWPanelFuncs* panelServices, LWPanelID panel, GlobalFunc global) {
  // The button has no caption, is kButtonSize square and is given this control as the handler's
  // data.
  button_ = std::make_unique<ButtonControl>(panelServices, panel, nullptr, kButtonSize, kButtonSize, global,
                                            kDragButtonOptions, nullptr);
  button_->setEventHandler(&DragNumberControl::onDrag, this);
  // Calling setPosition again places the new button against the field's current right edge.
  setPosition(x(), y());
}

int DragNumberControl::width() const {
  // width covers the button as well, so neighbours are laid out past it.
  return StandardControl::width() + (button_ ? button_->width() : 0);
}

void DragNumberControl::setPosition(int x, int y) {
  StandardControl::setPosition(x, y);
  // The button sits at the field's own x plus the field's width, on the same row.
  if (button_) button_->setPosition(StandardControl::x() + StandardControl::width(), StandardControl::y());
}

void DragNumberControl::setVisible(bool visible) {
  StandardControl::setVisible(visible);
  if (button_) button_->setVisible(visible);
}

void DragNumberControl::setEnabled(bool enabled) {
  StandardControl::setEnabled(enabled);
  if (button_) button_->setEnabled(enabled);
}

void DragNumberControl::setShown(bool shown) {
  StandardControl::setShown(shown);
  if (button_) button_->setShown(shown);
}

void DragNumberControl::redraw() {
  StandardControl::redraw();
  if (button_) button_->redraw();
}

void DragNumberControl::refresh() {
  StandardControl::refresh();
  if (button_) button_->refresh();
}

void DragNumberControl::onDraw(int mode) {
  if (button_) button_->onDraw(mode);
}

int DragNumberControl::onMouseButton(int flags, int x, int y) {
  // Without a button the event is not handled and 0 is returned.
  return button_ ? button_->onMouseButton(flags, x, y) : 0;
}

int DragNumberControl::onMouseMove(int flags, int x, int y) {
  return button_ ? button_->onMouseMove(flags, x, y) : 0;
}

int DragNumberControl::onKey(int qualifiers, int key) {
  return button_ ? button_->onKey(qualifiers, key) : 0;
}

// The button tells the phase by its value (1 press, 2 step, 0 release) and
// the horizontal pixels since the press in the first word of its record.
void DragNumberControl::onDrag(Control* button, void* self, void* eventRecord) {
  auto& field = *static_cast<DragNumberControl*>(self);
  int phase = 0;
  button->getValue(&phase);
  // The field's kind chooses which member of the ControlLimit values is read and written.
  const bool integer = valueKindOf(field.typeCode_) == VALUE_INT;
  if (phase == 1) {
    // A press only records the starting value; nothing is set or reported.
    field.getValue(integer ? static_cast<void*>(&field.start_.integer) : static_cast<void*>(&field.start_.real));
    return;
  }
  if (phase != 2 && phase != 0) return;
  // dx is signed and counts from the press, not from the last step. For example, integer start 10
  // and dx -3 gives 7, and real start 1.5 and dx 20 gives 1.7.
  const int dx = *static_cast<const int*>(eventRecord);
  void* value = integer ? static_cast<void*>(&field.reported_.integer) : static_cast<void*>(&field.reported_.real);
  if (integer) field.reported_.integer = field.start_.integer + dx;
  else field.reported_.real = field.start_.real + dx * kRealStep;
  field.setValue(value);
  // Report what the field shows, after its own clamping.
  field.getValue(value);
  if (field.handler_ != nullptr) field.handler_(&field, field.handlerData_, value);
}
