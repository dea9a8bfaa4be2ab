/*
 * Builds one row for a host parameter: a label, a value field chosen from the record's value type
 * and vector flag, an optional key navigator, and "E" and "T" latch buttons for the envelope and
 * texture state. create reads the record and options from the description words and registers for
 * host notifications, which the destructor removes. refreshChildren pulls the value from the host
 * into the field and ghosts the field when the parameter is enveloped but has no key now. It also
 * syncs the navigator and both latch buttons. A field edit is clamped, written into keys and then
 * into the host, and raised to the owner; host notifications and time changes run refreshChildren
 * again.
 */
#include "panel/controls/parameter_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/host_globals.h"
#include "panel/controls/color_field_control.h"
#include "panel/controls/drag_number_control.h"
#include "panel/standard_control.h"

namespace {

// "E" and "T": latch buttons with a centred caption.
constexpr int kEditorButtonOptions = BUTTON_LATCH | BUTTON_CENTER;
// The colour field is built at this fixed size, whatever size the description asks for.
constexpr int kColorFieldWidth = 100;
constexpr int kColorFieldHeight = 22;

// Value types as the record keeps them.
enum ValueType : int {
  TYPE_NUMBER = 0x10,
  TYPE_PERCENT = 0x20,
  TYPE_DISTANCE = 0x30,
  TYPE_ANGLE = 0x40,
  TYPE_COLOR = 0x50,  // the record clears the low bits of the creation code 0x51
  TYPE_COLOR_CODE = 0x51,
};

// None leaves field_ null, so every user of field_ checks it first.
enum class FieldKind { None, DragNumber, Standard, Color };

struct FieldChoice {
  FieldKind kind = FieldKind::None;
  int code = 0;  // standard control code
};

// Percentages and angles have no vector field.
FieldChoice chooseField(int valueType, bool vector) {
  // Distances and plain numbers get a drag field when scalar and a standard control when vector; a
  // percentage or angle gets a standard control when scalar and nothing when vector. Colour
  // ignores the vector flag, and an unknown type gives None.
  switch (valueType) {
    case TYPE_NUMBER:
      return vector ? FieldChoice{FieldKind::Standard, 0x10120104} : FieldChoice{FieldKind::DragNumber, 0x10020103};
    case TYPE_PERCENT:
      return vector ? FieldChoice{} : FieldChoice{FieldKind::Standard, 0x10070109};
    case TYPE_DISTANCE:
      return vector ? FieldChoice{FieldKind::Standard, 0x10120106} : FieldChoice{FieldKind::DragNumber, 0x10020108};
    case TYPE_ANGLE:
      return vector ? FieldChoice{} : FieldChoice{FieldKind::Standard, 0x1002010a};
    case TYPE_COLOR:
    case TYPE_COLOR_CODE:
      return FieldChoice{FieldKind::Color, 0};
    default:
      return FieldChoice{};
  }
}

template <typename T>
const T* lookUp(GlobalFunc global, const char* name) {
  return lookUpRecord<T>(global, name);
}

}  // namespace

// The nothrow form yields null instead of throwing when allocation fails.
Control* createParameterControl(GlobalFunc) { return new (std::nothrow) ParameterControl(); }

ParameterControl::~ParameterControl() {
  // Later host events must not reach a freed control.
  if (record_ != nullptr) record_->setControlNotification(nullptr, nullptr);
}

bool ParameterControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  // Without a description nothing is built and creation fails.
  if (desc == nullptr) return false;
  applyDescription(*desc);
  minimum_.real = desc->minimum;
  maximum_.real = desc->maximum;
  keepPanel(panelServices, panel);

  const GlobalFunc global = desc->words[0].global;
  global_ = global;
  // The record is written through later: setVal, setState and the notification hook all go through
  // it.
  record_ = static_cast<ParameterRecord*>(const_cast<void*>(desc->words[1].pointer));
  options_ = static_cast<int>(desc->words[2].number);
  if (record_ != nullptr) {
    vparm_ = record_->parameterFunctions();
    envelopes_ = record_->envelopeFunctions();
    valueType_ = record_->types().valueType;
    record_->setControlNotification(&ParameterControl::parameterEvent, this);
  }
  // Without a record, neither flag is set, so no navigator and no "E" or "T" button is made.
  const bool enveloped = record_ != nullptr && record_->types().envelopeFlag;
  const bool textured = record_ != nullptr && record_->types().textureFlag;

  label_ = std::make_unique<StaticTextControl>(panelServices, panel, desc->label, global);
  buildValueField(global);
  // The label's text on the value field's first line of text, like a host
  // control's label: not below it, where the next row covers it. A host
  // vector field stands its three components in rows (a colour field is one row).
  const bool colour = valueType_ == TYPE_COLOR || valueType_ == TYPE_COLOR_CODE;
  // A colour field is one row; other fields have one row per component, so the label lines up with
  // the first row's text. For example, a three-component field 54 pixels high takes its text top
  // from an 18-pixel row.
  const int rows = colour ? 1 : components();
  if (field_) label_->setTextTop(draw_.textTop(field_->height() / rows));
  // The navigator needs both an enveloped record and the option bit. When the parameter is not
  // ready, it starts with null handles, and refreshChildren hands it the real ones later.
  if (enveloped && (options_ & PARAMETER_KEY_NAVIGATOR) != 0) {
    LWEnvelopeID list[3] = {nullptr, nullptr, nullptr};
    if (parameterReady()) vparm_->getEnv(record_->handle(), list);
    navigator_ = std::make_unique<KeyNavigatorControl>(panelServices, panel, global, components(), list);
    navigator_->setId(NAVIGATOR);
    navigator_->setEventHandler(&ParameterControl::childEvent, this);
  }
  if (enveloped) {
    envelopeButton_ = std::make_unique<ButtonControl>(panelServices, panel, "E", kEditorButtonSize,
                                                      kEditorButtonSize, global, kEditorButtonOptions, nullptr);
    envelopeButton_->setId(ENVELOPE_BUTTON);
    envelopeButton_->setEventHandler(&ParameterControl::childEvent, this);
  }
  if (textured) {
    textureButton_ = std::make_unique<ButtonControl>(panelServices, panel, "T", kEditorButtonSize,
                                                     kEditorButtonSize, global, kEditorButtonOptions, nullptr);
    textureButton_->setId(TEXTURE_BUTTON);
    textureButton_->setEventHandler(&ParameterControl::childEvent, this);
  }

  // Brings the new children in line with the host's value and state before creation finishes.
  refreshChildren();
  finishCreation();
  return true;
}

void ParameterControl::buildValueField(GlobalFunc global) {
  const bool vector = record_ != nullptr && record_->types().vectorFlag;
  const FieldChoice choice = chooseField(valueType_, vector);
  switch (choice.kind) {
    case FieldKind::None:
      return;
    case FieldKind::DragNumber:
      field_ = std::make_unique<DragNumberControl>(draw_.panelServices, draw_.panel, choice.code, "", global);
      break;
    case FieldKind::Standard:
      // The standard control gets no size of its own here.
      field_ = std::make_unique<StandardControl>(draw_.panelServices, draw_.panel, choice.code, "", 0, 0, nullptr);
      break;
    case FieldKind::Color:
      field_ = std::make_unique<ColorFieldControl>(draw_.panelServices, draw_.panel, "", kColorFieldWidth,
                                                   kColorFieldHeight, global);
      break;
  }
  field_->setId(VALUE_FIELD);
  field_->setEventHandler(&ParameterControl::childEvent, this);
}

// ---------------------------------------------------------------- values

void ParameterControl::readParameter(double* into) const {
  // When the parameter is not ready, into is left as it was. The copy is seeded from into, so any
  // component getVal leaves unwritten keeps its old value; into must hold three doubles.
  if (!parameterReady()) return;
  double result[3] = {into[0], into[1], into[2]};
  vparm_->getVal(record_->handle(), now(), nullptr, result);
  std::copy(result, result + 3, into);
}

bool ParameterControl::getValue(void* destination) {
  // A null destination falls back to the bound value_; with neither, nothing is written.
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  readParameter(values_);
  // Copies only components() doubles, after reading the host value afresh.
  std::memcpy(target, values_, static_cast<std::size_t>(components()) * sizeof(double));
  return true;
}

bool ParameterControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  // source must hold components() doubles; each one is clamped before the host sees it.
  std::memcpy(values_, from, static_cast<std::size_t>(components()) * sizeof(double));
  for (int i = 0; i < components(); ++i) values_[i] = clampReal(values_[i]);
  if (parameterReady()) vparm_->setVal(record_->handle(), values_);
  // Re-reads the host after the write, so the field shows what the host kept.
  refreshChildren();
  return true;
}

// A colour field shows bytes; the parameter holds 0-1 per component.
void ParameterControl::pushToField(const double* values) {
  if (!field_) return;
  if (chooseField(valueType_, components() == 3).kind == FieldKind::Color) {
    ColorBytes bytes{};
    for (std::size_t i = 0; i < 3; ++i) {
      // Rounds to nearest and clamps: 0.5 gives lround(127.5) = 128, and 1.2 gives 306, which
      // clamps to 255.
      bytes[i] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(values[i] * 255.0)), 0, 255));
    }
    field_->setValue(bytes.data());
  } else {
    field_->setValue(values);
  }
}

void ParameterControl::readField(double* into) {
  if (!field_) return;
  if (chooseField(valueType_, components() == 3).kind == FieldKind::Color) {
    ColorBytes bytes{};
    field_->getValue(bytes.data());
    // The inverse of pushToField without rounding: 128 reads back as about 0.502.
    for (std::size_t i = 0; i < 3; ++i) into[i] = bytes[i] / 255.0;
  } else {
    field_->getValue(into);
  }
}

void ParameterControl::refreshChildren() {
  // Does nothing while disabled or before the parameter is ready, leaving every child as it was.
  if (!isEnabled() || !parameterReady()) return;
  double current[3] = {values_[0], values_[1], values_[2]};
  readParameter(current);
  pushToField(current);

  const int state = vparm_->getState(record_->handle());
  const bool enveloped = (state & LWVPSF_ENV) != 0;
  LWEnvelopeID list[3] = {nullptr, nullptr, nullptr};
  vparm_->getEnv(record_->handle(), list);
  if (field_) {
    bool editable = true;
    // An enveloped field is editable only if some component's envelope has a key now. For example,
    // with a key on the x envelope alone, the whole field stays editable.
    if (enveloped) {
      editable = false;
      const LWTime time = now();
      for (LWEnvelopeID envelope : list) {
        if (envelope != nullptr && envelopes_ != nullptr && envelopes_->findKey(envelope, time) != nullptr) {
          editable = true;
        }
      }
    }
    if (field_->isEnabled() != editable) field_->setEnabled(editable);
  }
  if (navigator_) {
    // The navigator is enabled exactly when the parameter is enveloped, and it is handed the
    // current handles each time; it skips any that did not change.
    if (navigator_->isEnabled() != enveloped) navigator_->setEnabled(enveloped);
    navigator_->setEnvelopes(list);
  }
  // Each latch button follows its state bit and is set only when it differs.
  int bit = enveloped ? 1 : 0;
  if (envelopeButton_ && envelopeButton_->value() != bit) envelopeButton_->setValue(&bit);
  bit = (state & LWVPSF_TEX) != 0 ? 1 : 0;
  if (textureButton_ && textureButton_->value() != bit) textureButton_->setValue(&bit);
}

// Only the components whose envelope has a key right now are keyed.
void ParameterControl::writeKeys(const double* values) {
  // A component whose envelope has no key now is not keyed here; the same value then reaches the
  // host through setValue.
  if (!parameterReady() || envelopes_ == nullptr) return;
  LWEnvelopeID list[3] = {nullptr, nullptr, nullptr};
  vparm_->getEnv(record_->handle(), list);
  const LWTime time = now();
  for (int i = 0; i < components(); ++i) {
    if (list[i] == nullptr) continue;
    if (LWEnvKeyframeID key = envelopes_->findKey(list[i], time)) {
      double value = values[i];
      envelopes_->keySet(list[i], key, LWKEY_VALUE, &value);
    }
  }
}

void ParameterControl::toggleState(int bit, bool on) {
  if (!parameterReady()) return;
  const int state = vparm_->getState(record_->handle());
  // Turning a bit on sets it if missing and opens the matching editor, even when the bit was
  // already set. Turning it off only clears the bit.
  if (on) {
    if ((state & bit) == 0) vparm_->setState(record_->handle(), state | bit);
    void (*editor)(LWVParmID) = bit == LWVPSF_ENV ? vparm_->editEnv : vparm_->editTex;
    if (editor != nullptr) editor(record_->handle());
  } else if ((state & bit) != 0) {
    vparm_->setState(record_->handle(), state & ~bit);
  }
}

// ---------------------------------------------------------------- events

void ParameterControl::childEvent(Control* child, void* self, void* eventRecord) {
  static_cast<ParameterControl*>(self)->onChild(child, eventRecord);
}

void ParameterControl::onChild(Control* child, const void* eventRecord) {
  switch (child->id()) {
    case VALUE_FIELD: {
      // Seeded from values_, so any component the field does not fill keeps its current value.
      double edited[3] = {values_[0], values_[1], values_[2]};
      readField(edited);
      // Clamped before the keys take it, so a key never holds what the field refuses.
      for (int i = 0; i < components(); ++i) edited[i] = clampReal(edited[i]);
      std::copy(edited, edited + 3, values_);
      // Keys are written before setValue, because setValue's refresh reads the host back into the
      // field.
      writeKeys(edited);
      setValue(edited);
      // With a bound value, the result is copied back into it right away.
      if ((flags_ & CONTROL_KEEP_BOUND) != 0) getValue(nullptr);
      event_ = ParameterEvent{PARAMETER_EDITED, values_, 0};
      raise(&event_);
      break;
    }
    // A move or key change from the navigator can change the value shown and whether the field is
    // editable.
    case NAVIGATOR:
      refreshChildren();
      break;
    case ENVELOPE_BUTTON:
    case TEXTURE_BUTTON:
      toggleState(child->id() == ENVELOPE_BUTTON ? LWVPSF_ENV : LWVPSF_TEX,
                  *static_cast<const int*>(eventRecord) != 0);
      refreshChildren();
      break;
    default:
      break;
  }
}

int ParameterControl::parameterEvent(LWVParmID, void* self, int event, void* value) {
  return static_cast<ParameterControl*>(self)->onParameterEvent(event, value);
}

int ParameterControl::onParameterEvent(int event, void* value) {
  // Every host code but the texture editor's size request tells of a change
  // in value, envelopes or texture. That request's data is six doubles for
  // the host, never a number for the owner, so the extra value stays 0.
  (void)value;
  if (event != LWVPEC_TXAUTOSIZE) {
    refreshChildren();
  }
  // The host's event code is passed on to the owner as the event kind, together with the current
  // values.
  event_ = ParameterEvent{event, values_, 0};
  raise(&event_);
  return 0;
}

// ---------------------------------------------------------------- children

template <typename F>
void ParameterControl::forEachChild(F&& f, bool withLabel) const {
  // This fixed order is both the left-to-right layout and the order of drawing and input.
  // withLabel false skips the label when input is passed on.
  if (withLabel && label_) f(*label_);
  if (field_) f(*field_);
  if (navigator_) f(*navigator_);
  if (envelopeButton_) f(*envelopeButton_);
  if (textureButton_) f(*textureButton_);
}

// The row's position is the label's, since setPosition puts the label first.
int ParameterControl::x() const { return label_ ? label_->x() : x_; }
int ParameterControl::y() const { return label_ ? label_->y() : y_; }

int ParameterControl::advance(const Control& child) const {
  // A label with text advances by its label width; an empty label advances by its own width.
  if (&child == label_.get() && !label_->text().empty()) return label_->labelWidth();
  return child.width();
}

void ParameterControl::setPosition(int x, int y) {
  x_ = x;
  y_ = y;
  // For example, at x 10, a label advancing 60 puts a colour field at 70, and the next child
  // starts at 170.
  int at = x;
  forEachChild([&](Control& child) {
    child.setPosition(at, y);
    at += advance(child);
  });
}

int ParameterControl::width() const {
  int sum = 0;
  forEachChild([&](Control& child) { sum += advance(child); });
  return sum;
}

int ParameterControl::height() const {
  // The field's height, else the label's, else 0 when neither exists.
  if (field_) return field_->height();
  return label_ ? label_->height() : 0;
}

int ParameterControl::labelWidth() const { return label_ ? label_->labelWidth() : 0; }

void ParameterControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  forEachChild([&](Control& child) {
    if (&child != navigator_.get()) child.setVisible(visible);
  });
  if (navigator_) {
    // On showing, the navigator is enabled only while it has an envelope; on hiding, it is made
    // invisible.
    if (visible) navigator_->setEnabled(navigator_->hasEnvelope());
    else navigator_->setVisible(false);
  }
  // Showing enabled every child; the field is ghosted again off the keys.
  if (visible) refreshChildren();
}

void ParameterControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  forEachChild([&](Control& child) {
    if (&child != navigator_.get()) child.setEnabled(enabled);
  });
  // Enabling the row enables the navigator only when it holds an envelope.
  if (navigator_) navigator_->setEnabled(enabled && navigator_->hasEnvelope());
  if (enabled) refreshChildren();
}

void ParameterControl::redraw() {
  forEachChild([](Control& child) { child.redraw(); });
}

void ParameterControl::refresh() {
  forEachChild([](Control& child) { child.refresh(); });
}

void ParameterControl::setShown(bool shown) {
  shown_ = shown;
  forEachChild([&](Control& child) { child.setShown(shown); });
}

void ParameterControl::onDraw(int mode) {
  forEachChild([&](Control& child) { child.onDraw(mode); });
}

void ParameterControl::activate() {
  if (field_) field_->activate();
}

// Input reaches every child except the label, and their results are ignored. Unlike the navigator,
// the row never stops early and always reports 0.
int ParameterControl::onMouseButton(int flags, int x, int y) {
  forEachChild([&](Control& child) { child.onMouseButton(flags, x, y); }, false);
  return 0;
}

int ParameterControl::onMouseMove(int flags, int x, int y) {
  forEachChild([&](Control& child) { child.onMouseMove(flags, x, y); }, false);
  return 0;
}

int ParameterControl::onKey(int qualifiers, int key) {
  forEachChild([&](Control& child) { child.onKey(qualifiers, key); }, false);
  return 0;
}

void ParameterControl::onNewTime(LWFrame frame, LWTime time) {
  // Refreshes before the navigator does, so the field's ghosting and value follow the new time.
  refreshChildren();
  if (navigator_) navigator_->onNewTime(frame, time);
}
