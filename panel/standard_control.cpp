/*
 * Wraps one host-built control described by an entry of the standard kinds table. create stores
 * the described limits as int or real by value kind. createHostControl then turns the kind's word
 * sources into the host's descriptor through KindSources, adds the control, and registers this
 * object and onHostEvent with it. getValue and putValue move values between a bound variable's
 * memory and the host, converting by value kind, scaling percentages and clamping to the limits.
 * The visibility setters keep state_ and shown_ and redraw only when the host's flags show a
 * different look.
 */
#include "panel/standard_control.h"

#include <cstring>
#include <limits>
#include <new>

#include "lwsdk/lw_panel_attribute.h"
#include "panel/standard_kinds.h"

namespace {

// The text control's lines when the description gives none.
const char* const kNoLines[] = {nullptr};

// Description limits are doubles; an int kind keeps them truncated, saturated
// so that a huge limit cannot overflow the conversion.
int truncateToInt(double value) {
  // The negated test also catches NaN, which compares false with everything. NaN becomes 0, values
  // at or below the int minimum saturate there, and 1e12 gives the int maximum. 3.9 truncates to 3
  // and -3.9 to -3.
  if (!(value > static_cast<double>(std::numeric_limits<int>::min()))) {
    return value != value ? 0 : std::numeric_limits<int>::min();
  }
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

const void* wordPointer(const ControlWord* words, int index) {
  const void* pointer = nullptr;
  if (words != nullptr) {
    // The word's first pointer-sized bytes are copied rather than cast, reading a pointer stored
    // in the word; a null word array gives null.
    std::memcpy(&pointer, &words[index], sizeof(pointer));
  }
  return pointer;
}

// The sources of one kinds table entry, resolved for one creation.
struct KindSources {
  const KindWordSource* sources;
  int width, height;
  const ControlWord* words;

  // A number field: a constant, the width or height, or word 16 or 17 as a number.
  int number(int i) const {
    switch (sources[i].source) {
      case KindWord::Constant: return sources[i].constant;
      case KindWord::Width: return width;
      case KindWord::Height: return height;
      case KindWord::Word16:
      case KindWord::Word17:
        // Word 16 is words[0] and word 17 is words[1]; the number is truncated to int, and a
        // missing word array gives 0.
        return words != nullptr ? static_cast<int>(words[sources[i].source == KindWord::Word16 ? 0 : 1].number) : 0;
      default: return 0;
    }
  }
  // A pointer field: word 16 or 17, or the text lines; null for anything else.
  void* pointer(int i) const {
    const void* p = nullptr;
    switch (sources[i].source) {
      case KindWord::Word16: p = wordPointer(words, 0); break;
      case KindWord::Word17: p = wordPointer(words, 1); break;
      // Text lines fall back to kNoLines, a list whose first entry is null, so this source never
      // hands the host a null list.
      case KindWord::TextLines: p = wordPointer(words, 0) != nullptr ? wordPointer(words, 0) : kNoLines; break;
      default: break;
    }
    return const_cast<void*>(p);  // the host only reads what it is given
  }
  // A callback field: the adapter when the entry names it there.
  template <class F>
  F adapter(int i, KindWord which, F function) const {
    // The callback goes to the host only when the entry's source at i is the expected one;
    // otherwise that slot is null.
    return sources[i].source == which ? function : nullptr;
  }
};

}  // namespace

Control* createStandardControl(GlobalFunc /*global*/) {
  // nothrow new returns null when allocation fails, which makeControl treats as a control the
  // factory could not allocate.
  return new (std::nothrow) StandardControl();
}

StandardControl::StandardControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode, const char* label,
                                 int width, int height, const ControlWord* kindWords) {
  // The type code is set first so that it stays even if host creation fails; on success
  // createHostControl replaces it with the kind's kept code.
  typeCode_ = typeCode;
  createHostControl(panelServices, panel, typeCode, label, width, height, kindWords);
}

bool StandardControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) {
    return false;
  }
  applyDescription(*desc);

  const int kind = valueKindOf(desc->typeCode);
  // The limits are kept in the int or real member that putValue reads for this value kind; other
  // kinds keep none.
  if (kind == VALUE_INT) {
    minimum_.integer = truncateToInt(desc->minimum);
    maximum_.integer = truncateToInt(desc->maximum);
  } else if (kind == VALUE_REAL) {
    minimum_.real = desc->minimum;
    maximum_.real = desc->maximum;
  }

  const char* label = desc->label != nullptr ? desc->label : "";
  if (!createHostControl(panelServices, panel, desc->typeCode, label, desc->width, desc->height, desc->words)) {
    return false;
  }

  // The control is placed at the described position, then given its initial state; any other
  // initial state changes nothing here.
  setPosition(describedX_, describedY_);
  if (desc->initialState == STATE_GHOSTED) {
    setEnabled(false);
  } else if (desc->initialState == STATE_HIDDEN) {
    setVisible(false);
  }
  // With CONTROL_KEEP_BOUND, the bound variable is shown at once and, when clamping is on, clamped
  // in place.
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) {
    setValue(nullptr);
  }
  return true;
}

bool StandardControl::createHostControl(const LWPanelFuncs* panelServices, LWPanelID panel, int typeCode,
                                        const char* label, int width, int height, const ControlWord* kindWords) {
  const StandardKind* kind = findStandardKind(typeCode);
  if (kind == nullptr || panelServices == nullptr || panelServices->addControl == nullptr) {
    return false;
  }
  // A multi list box keeps its column widths from word 16.
  if (kind->keptCode == STANDARD_MULTI_LIST_BOX) {
    columnWidths_ = static_cast<const int*>(wordPointer(kindWords, 0));
  }

  LWPanControlDesc desc = hostDescriptor(*kind, width, height, kindWords);
  host_ = panelServices->addControl(panel, kind->hostType, &desc, label != nullptr ? label : "");
  // On failure host_ stays null and typeCode_ keeps its earlier value, so the value, attribute and
  // visibility methods return early.
  if (host_ == nullptr) {
    return false;
  }
  typeCode_ = kind->keptCode;

  // User data first: the host hands it to the event callback.
  LWValue value{};
  value.ptr = {LWT_INTEGER, this};
  host_->set(host_, LWCTL_USERDATA, &value);
  value = LWValue{};
  value.ptr = {LWT_INTEGER, lwPanelValue<LWCtlEventFunc>(&StandardControl::onHostEvent)};
  host_->set(host_, LWCTL_EVENT, &value);

  text_.clear();
  if (kind->keptCode == STANDARD_EDIT || kind->keptCode == STANDARD_INFO) {
    // Only edit and info kinds get a text buffer, sized to the width (width 40 gives 40 bytes).
    // Other kinds keep it empty, so getValue and putValue skip text transfers.
    text_.assign(static_cast<std::size_t>(width > 0 ? width : 0), '\0');
  }
  return true;
}

LWPanControlDesc StandardControl::hostDescriptor(const StandardKind& kind, int width, int height,
                                                 const ControlWord* kindWords) {
  // s reads the kind's word sources against this creation's width, height and description words.
  const KindSources s{kind.words, width, height, kindWords};
  const int type = kind.descriptorKind;
  // Each variant is assigned whole, so the fields the entry leaves unset are 0.
  LWPanControlDesc desc{};
  // descriptorKind picks the union variant to fill. Each case reads the sources by position; for
  // example, a range takes sources 0 to 2 as its three numbers.
  switch (type) {
    case 1:
      desc.string = {type, s.number(0)};
      break;
    case 9:
      desc.choice = {type, static_cast<const char**>(s.pointer(0)), s.number(1)};
      break;
    case 12:
      desc.text = {type, static_cast<const char**>(s.pointer(0))};
      break;
    case 15:
      desc.range = {type, s.number(0), s.number(1), s.number(2)};
      break;
    case 16:
      desc.lwitem = {type, s.pointer(0), s.number(1), static_cast<char**>(s.pointer(2)), s.number(3), s.number(4)};
      break;
    case 18:
      // The host tells a custom popup from a list box by the type name.
      if (kind.keptCode == STANDARD_CUSTOM_POPUP) {
        desc.popup = {type, s.number(0), s.adapter(1, KindWord::Count, &dataCount),
                      s.adapter(2, KindWord::Name, &dataName)};
      } else {
        desc.listbox = {type, s.number(0), s.number(1), s.number(2), s.adapter(3, KindWord::Count, &dataCount),
                        s.adapter(4, KindWord::Name, &dataName)};
      }
      break;
    case 19:
      desc.area = {type, s.number(0), s.number(1)};
      break;
    case 20:
      desc.xpanel = {type, s.number(0), s.number(1), s.pointer(2)};
      break;
    case 21:
      desc.tree = {type,
                   s.number(0),
                   s.number(1),
                   s.adapter(2, KindWord::ChildCount, &dataChildCount),
                   s.adapter(3, KindWord::Child, &dataChild),
                   s.adapter(4, KindWord::NodeInfo, &dataNodeInfo),
                   nullptr};
      break;
    case 22:
      desc.multiList = {type,
                        s.number(0),
                        s.number(1),
                        s.number(2),
                        s.adapter(3, KindWord::Count, &dataCount),
                        s.adapter(4, KindWord::Cell, &dataCell),
                        s.adapter(5, KindWord::ColumnWidth, &dataColumnWidth)};
      break;
    default:
      desc.type = type;  // kinds without fields
      break;
  }
  return desc;
}

// ---------------------------------------------------------------- values

bool StandardControl::getValue(void* destination) {
  if (destination == nullptr) {
    // A null destination means the bound variable; with neither, or without a host control,
    // nothing is read.
    destination = value_;
  }
  if (destination == nullptr || host_ == nullptr) {
    return false;
  }
  const bool vector = isVectorKind(typeCode_);
  LWValue value{};
  switch (valueKindOf(typeCode_)) {
    case VALUE_INT:
      // Vector kinds copy three components out of the host's value, scalar kinds one.
      if (vector) {
        value.ivec = {LWT_VINT, {0, 0, 0}, 0};
        host_->get(host_, LWCTL_VALUE, &value);
        std::memcpy(destination, value.ivec.val, 3 * sizeof(int));
      } else {
        value.intv = {LWT_INTEGER, 0, 0};
        host_->get(host_, LWCTL_VALUE, &value);
        std::memcpy(destination, &value.intv.value, sizeof(int));
      }
      break;
    case VALUE_REAL:
      if (vector) {
        value.fvec = {LWT_VFLOAT, {0.0, 0.0, 0.0}, 0.0};
        host_->get(host_, LWCTL_VALUE, &value);
        std::memcpy(destination, value.fvec.val, 3 * sizeof(double));
      } else {
        value.flt = {LWT_FLOAT, 0.0, 0.0};
        host_->get(host_, LWCTL_VALUE, &value);
        std::memcpy(destination, &value.flt.value, sizeof(double));
      }
      break;
    case VALUE_TEXT:
      // The host writes straight into the destination, given textLength() as the size. Without a
      // buffer nothing is read, yet true is still returned.
      if (!text_.empty()) {
        value.str = {LWT_STRING, static_cast<char*>(destination), textLength()};
        host_->get(host_, LWCTL_VALUE, &value);
      }
      break;
    case VALUE_ITEM:
    case VALUE_CHANNEL:
    case VALUE_NODE:
      value.intv = {LWT_INTEGER, 0, 0};
      host_->get(host_, LWCTL_VALUE, &value);
      std::memcpy(destination, &value.intv.value, sizeof(int));
      break;
    case VALUE_PERCENT: {
      value.flt = {LWT_FLOAT, 0.0, 0.0};
      host_->get(host_, LWCTL_VALUE, &value);
      // The host shows a percentage and the variable holds a fraction, so 25 reads back as 0.25.
      const double fraction = value.flt.value / 100.0;
      std::memcpy(destination, &fraction, sizeof(double));
      break;
    }
    default:
      return false;
  }
  // lastValue_ records where the value last went, set only when a value kind matched.
  lastValue_ = destination;
  return true;
}

bool StandardControl::setValue(const void* source) {
  // The bound variable is clamped in place so that it holds what the control shows.
  return source != nullptr ? putValue(source, nullptr) : putValue(value_, value_);
}

// source is only read. clampTarget, when not null, receives the clamped components, which is how
// setValue clamps the bound variable itself.
bool StandardControl::putValue(const void* source, void* clampTarget) {
  if (source == nullptr || host_ == nullptr) {
    return false;
  }
  const bool vector = isVectorKind(typeCode_);
  const int components = vector ? 3 : 1;
  const bool clamping = (flags_ & (CONTROL_CLAMP_MIN | CONTROL_CLAMP_MAX)) != 0;
  LWValue value{};
  switch (valueKindOf(typeCode_)) {
    case VALUE_INT: {
      int ints[3] = {};
      // Only components values are read from source; for a scalar, the rest of the array stays 0.
      std::memcpy(ints, source, components * sizeof(int));
      // Each bound applies only if its flag is set: with minimum 0, maximum 10 and only
      // CONTROL_CLAMP_MAX, 15 becomes 10 but -3 stays -3. The target is written only when some
      // clamp flag is set.
      if (clamping) {
        for (int i = 0; i < components; ++i) {
          if ((flags_ & CONTROL_CLAMP_MIN) != 0 && ints[i] < minimum_.integer) ints[i] = minimum_.integer;
          if ((flags_ & CONTROL_CLAMP_MAX) != 0 && ints[i] > maximum_.integer) ints[i] = maximum_.integer;
        }
        if (clampTarget != nullptr) std::memcpy(clampTarget, ints, components * sizeof(int));
      }
      if (vector) {
        value.ivec = {LWT_VINT, {ints[0], ints[1], ints[2]}, 0};
      } else {
        value.intv = {LWT_INTEGER, ints[0], 0};
      }
      break;
    }
    case VALUE_REAL: {
      double reals[3] = {};
      std::memcpy(reals, source, components * sizeof(double));
      if (clamping) {
        for (int i = 0; i < components; ++i) {
          if ((flags_ & CONTROL_CLAMP_MIN) != 0 && reals[i] < minimum_.real) reals[i] = minimum_.real;
          if ((flags_ & CONTROL_CLAMP_MAX) != 0 && reals[i] > maximum_.real) reals[i] = maximum_.real;
        }
        if (clampTarget != nullptr) std::memcpy(clampTarget, reals, components * sizeof(double));
      }
      if (vector) {
        value.fvec = {LWT_VFLOAT, {reals[0], reals[1], reals[2]}, 0.0};
      } else {
        value.flt = {LWT_FLOAT, reals[0], 0.0};
      }
      break;
    }
    case VALUE_TEXT:
      if (text_.empty()) {
        break;  // a kind without a text buffer transfers nothing
      }
      // The host only reads a text it is given.
      value.str = {LWT_STRING, const_cast<char*>(static_cast<const char*>(source)), textLength()};
      break;
    case VALUE_ITEM:
    case VALUE_CHANNEL:
    case VALUE_NODE: {
      int index = 0;
      std::memcpy(&index, source, sizeof(int));
      value.intv = {LWT_INTEGER, index, 0};
      break;
    }
    case VALUE_PERCENT: {
      double fraction = 0.0;
      std::memcpy(&fraction, source, sizeof(double));
      // The fraction is scaled back for the host, so 0.25 is sent as 25.
      value.flt = {LWT_FLOAT, fraction * 100.0, 0.0};
      break;
    }
    default:
      return false;
  }
  if (value.type != LWT_NULL) {
    host_->set(host_, LWCTL_VALUE, &value);
  }
  lastValue_ = source;
  return true;
}

// ---------------------------------------------------------------- host attributes

int StandardControl::hostInt(int attribute) const {
  if (host_ == nullptr) {
    return 0;
  }
  LWValue value{};
  value.intv = {LWT_INTEGER, 0, 0};
  host_->get(host_, attribute, &value);
  // Without a host control, or if the host leaves the value untouched, the answer is 0.
  return value.intv.value;
}

void StandardControl::hostDraw(int mode) const {
  if (host_ != nullptr) {
    host_->draw(host_, mode);
  }
}

int StandardControl::height() const {
  // The host counts the text control's bottom margin in its height.
  const int height = hostInt(LWCTL_H);
  // For example, a text control the host reports as 40 high counts as 25.
  return typeCode_ == STANDARD_TEXT ? height - 15 : height;
}

void StandardControl::setPosition(int x, int y) {
  if (host_ == nullptr) {
    return;
  }
  LWValue value{};
  value.intv = {LWT_INTEGER, x, 0};
  host_->set(host_, LWCTL_X, &value);
  value.intv = {LWT_INTEGER, y, 0};
  host_->set(host_, LWCTL_Y, &value);
}

void StandardControl::activate() {
  if (host_ == nullptr) {
    return;
  }
  LWValue value{};
  value.intv = {LWT_INTEGER, 0, 0};
  host_->set(host_, LWCTL_ACTIVATE, &value);
}

void StandardControl::setEventHandler(EventHandler handler, void* userData) {
  handler_ = handler;
  handlerData_ = userData;
}

// ---------------------------------------------------------------- visibility

// The host keeps no hidden state for us; its flags only tell how it last drew
// the control, so each change draws with the mode that shows the new state.

void StandardControl::setVisible(bool visible) {
  if (host_ == nullptr) {
    return;
  }
  // Showing redraws only a control the host last drew hidden or ghosted, and hiding erases only
  // one not already hidden; while shown_ is false nothing is drawn.
  const int flags = hostFlags();
  if (visible) {
    // state_ holds a single state, so making a ghosted control visible also makes it enabled, as
    // setEnabled(true) makes a hidden one visible.
    state_ = STATE_NORMAL;
    if (shown_ && (flags & (LWCTLF_HIDDEN | LWCTLF_GHOST)) != 0) hostDraw(LWDM_RENDER);
  } else {
    state_ = STATE_HIDDEN;
    if (shown_ && (flags & LWCTLF_HIDDEN) == 0) hostDraw(LWDM_ERASE);
  }
}

void StandardControl::setEnabled(bool enabled) {
  if (host_ == nullptr) {
    return;
  }
  const int flags = hostFlags();
  if (enabled) {
    state_ = STATE_NORMAL;
    if (shown_ && (flags & (LWCTLF_HIDDEN | LWCTLF_GHOST)) != 0) hostDraw(LWDM_RENDER);
  } else {
    state_ = STATE_GHOSTED;
    if (shown_ && (flags & LWCTLF_GHOST) == 0) hostDraw(LWDM_GHOST);
  }
}

void StandardControl::setShown(bool shown) {
  if (host_ == nullptr) {
    return;
  }
  // shown_ is set first because the visibility setters consult it on later calls.
  shown_ = shown;
  const int flags = hostFlags();
  if (!shown) {
    if ((flags & LWCTLF_HIDDEN) == 0) hostDraw(LWDM_ERASE);
    return;
  }
  if (isVisible()) {
    if ((flags & (LWCTLF_HIDDEN | LWCTLF_GHOST)) != 0) hostDraw(LWDM_RENDER);
    // The flags are read again because the render above may have changed them; a disabled control
    // is then ghosted over its fresh render.
    if (!isEnabled() && (hostFlags() & LWCTLF_GHOST) == 0) hostDraw(LWDM_GHOST);
  } else if ((flags & LWCTLF_HIDDEN) == 0) {
    hostDraw(LWDM_ERASE);
  }
}
