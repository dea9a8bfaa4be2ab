/*
 * Wraps each host control in an LWControl record whose draw, get and set functions find the
 * control again through the host's panel registry and forward to the members here. Drawing first
 * updates the hidden and ghost flags, then erases or paints into the panel's framebuffer. get and
 * set dispatch on the attribute number and check the value record's type, reporting mismatches
 * through fault. Geometry changes erase the old area, refit the panel and repaint. Values are kept
 * by shape, in numbers_ or text_. raiseEvent counts each event and calls the module's callback
 * inside a module call scope.
 */
#include "simhost/host_control.h"

#include <algorithm>
#include <cstring>

#include "lwsdk/lw_panel_attribute.h"
#include "simhost/control_paint.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace simhost {

// Decodes UTF-8 by taking the payload bits of the lead byte, then six bits from each continuation
// byte; e.g. 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9. A sequence cut short by the end
// of the text is appended with the bits read so far.
std::u32string fromUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out += cp;
  }
  return out;
}

HostControl::HostControl(Panel& panel, std::string typeName, ValueShape shape, const char* label)
    : panel_(panel),
      record_(panel.service().newControlRecord()),
      typeName_(std::move(typeName)),
      shape_(shape),
      label_(label ? label : "") {
  // Each call keeps the panel alive to its end: a commit inside it may raise an event that destroys the panel.
  record_->draw = [](LWControl* c, int mode) {
    Host* host = Host::current();
    if (HostControl* h = host ? host->panels().control(c) : nullptr) {
      PanelCallScope scope(host->panels());
      h->draw(mode);
    }
  };
  record_->get = [](LWControl* c, int attribute, LWValue* value) {
    Host* host = Host::current();
    if (HostControl* h = host ? host->panels().control(c) : nullptr) h->get(attribute, value);
  };
  record_->set = [](LWControl* c, int attribute, LWValue* value) {
    Host* host = Host::current();
    if (HostControl* h = host ? host->panels().control(c) : nullptr) {
      PanelCallScope scope(host->panels());
      h->set(attribute, value);
    }
  };
  // of() casts priv_data back to this control.
  record_->priv_data = this;
  // An empty label keeps labelWidth_ at 0, so paint draws no label and the field starts at x_.
  if (!label_.empty()) labelWidth_ = HostFont::instance().width(label_.c_str()) + kLabelGap;
}

// label_ keeps the code page 932 bytes as given; only this accessor converts them to UTF-8.
std::string HostControl::label() const { return decodeCp932(label_.c_str()); }

// Messages carry the control's type name, e.g. "NumControl: draw with unknown mode 7".
void HostControl::fault(const std::string& what) const { panel_.service().fault(typeName_ + ": " + what); }

// --- drawing ---

void HostControl::draw(int mode) {
  // The mode sets the flags before anything is drawn: erase hides, render clears both hidden and
  // ghost, ghost shows the control ghosted, and refresh keeps the flags. An unknown mode changes
  // nothing.
  switch (mode) {
    case LWDM_ERASE:
      flags_ |= LWCTLF_HIDDEN;
      break;
    case LWDM_RENDER:
      flags_ &= ~(LWCTLF_HIDDEN | LWCTLF_GHOST);
      break;
    case LWDM_GHOST:
      flags_ = (flags_ & ~LWCTLF_HIDDEN) | LWCTLF_GHOST;
      break;
    case LWDM_REFRESH:
      break;
    default:
      fault("draw with unknown mode " + std::to_string(mode));
      return;
  }
  // A control hidden by erase gives up the panel's text focus.
  if (hidden() && panel_.focused == this) panel_.focused = nullptr;
  // Refresh on a hidden control paints nothing, because paint returns early when hidden.
  if (mode == LWDM_ERASE)
    panel_.framebuffer().fill(bounds(), hostColor(HostColor::Background));
  else
    paint(panel_.framebuffer());
}

void HostControl::paint(PixelBuffer& target) const {
  if (hidden()) return;
  const Rect all = bounds();
  // The background goes down first, so pixels of an earlier field or label do not show through.
  target.fill(all, hostColor(HostColor::Background));
  if (labelWidth_ > 0)
    paintText(target, decodeCp932Codepoints(label_.c_str()),
             hostColor(ghosted() ? HostColor::GhostText : HostColor::Label), {all.x, all.y, labelWidth_ - 2, kRowHeight}, 1);
  paintField(target, field(), ghosted());
}

void HostControl::repaint() {
  if (panel_.isOpen()) paint(panel_.framebuffer());
}

void HostControl::raiseEvent() {
  // The count grows even when no callback is set or no host is current, so eventsRaised sees every
  // event.
  ++events_;
  if (!event_) return;
  Host* h = Host::current();
  if (!h) return;
  ModuleCallScope call(panel_.service(), *h);
  event_(record_, userData_);
}

// --- attributes ---

namespace {
// A null record counts as the wrong type.
bool wants(const LWValue* value, int type) { return value && value->type == type; }
}  // namespace

// Positions, sizes, flags and label width travel in intv.value; user data and
// the event callback in ptr.ptr. The attribute alone says which: the host has
// no value type for a pointer, and records for both are typed LWT_INTEGER.
void HostControl::get(int attribute, LWValue* value) {
  if (!value) return fault("get with a null value record");
  // On a type mismatch, the integer and pointer writers report a fault and leave the record
  // untouched.
  auto typedInt = [&]() {
    const bool isInt = wants(value, LWT_INTEGER);
    if (!isInt) fault("attribute " + std::to_string(attribute) + " read as value type " + std::to_string(value->type));
    return isInt;
  };
  auto integer = [&](int v) {
    if (typedInt()) value->intv.value = v;
  };
  auto pointer = [&](void* p) {
    if (typedInt()) value->ptr.ptr = p;
  };
  switch (attribute) {
    case LWCTL_X: return integer(x_);
    case LWCTL_Y: return integer(y_);
    // Width is reported as label plus field, the same total that set of LWCTL_W takes.
    case LWCTL_W: return integer(bounds().w);
    case LWCTL_H: return integer(bounds().h);
    case LWCTL_LABELWIDTH: return integer(labelWidth_);
    case LWCTL_FLAGS: return integer(flags_);
    case LWCTL_VALUE: return getValue(value);
    case LWCTL_EVENT: return pointer(lwPanelValue(event_));
    case LWCTL_USERDATA: return pointer(userData_);
    default:
      fault("get of unknown attribute " + std::to_string(attribute));
  }
}

void HostControl::set(int attribute, const LWValue* value) {
  if (!value) return fault("set with a null value record");
  const bool isInt = wants(value, LWT_INTEGER);
  auto needInt = [&]() {
    if (!isInt) fault("attribute " + std::to_string(attribute) + " set with value type " + std::to_string(value->type));
    return isInt;
  };
  // A control that moves or resizes on a shown panel leaves the background behind.
  auto reshape = [&](auto change) {
    const bool shown = panel_.isOpen() && !hidden();
    if (shown) panel_.framebuffer().fill(bounds(), hostColor(HostColor::Background));
    change();
    panel_.fitToControls();
    if (shown) paint(panel_.framebuffer());
  };
  switch (attribute) {
    case LWCTL_X:
      if (needInt()) reshape([&] { x_ = std::clamp(value->intv.value, -kMaxPosition, kMaxPosition); });
      return;
    case LWCTL_Y:
      if (needInt()) reshape([&] { y_ = std::clamp(value->intv.value, -kMaxPosition, kMaxPosition); });
      return;
    case LWCTL_W:
      // W includes the label; e.g. labelWidth_ 40 and W 100 give a 60-pixel field, and W below 40
      // clamps the field to 0.
      if (needInt()) reshape([&] { setFieldSize(value->intv.value - labelWidth_, fieldHeight_); });
      return;
    case LWCTL_H:
      if (needInt()) reshape([&] { setFieldSize(fieldWidth_, value->intv.value); });
      return;
    case LWCTL_LABELWIDTH:
      if (needInt()) reshape([&] { labelWidth_ = std::clamp(value->intv.value, 0, kMaxControlSide); });
      return;
    case LWCTL_FLAGS:
      // Flags change without a repaint or a focus change; the next draw call shows them.
      if (needInt()) flags_ = value->intv.value;
      return;
    case LWCTL_VALUE:
      // The repaint happens even when setValue rejected the type, so the field shows whatever
      // value it already held.
      setValue(value);
      repaint();
      return;
    case LWCTL_EVENT:
      if (needInt()) event_ = lwPanelPointer<LWCtlEventFunc>(value->ptr.ptr);
      return;
    case LWCTL_USERDATA:
      if (needInt()) userData_ = value->ptr.ptr;
      return;
    case LWCTL_ACTIVATE:
      if (!needInt()) return;
      // Only a shown, unghosted text control takes focus. The previous holder is told it lost
      // focus before this one is told it gained it.
      if (takesText() && !hidden() && !ghosted()) {
        if (panel_.focused && panel_.focused != this) panel_.focused->focus(false);
        panel_.focused = this;
        focus(true);
      }
      return;
    default:
      fault("set of unknown attribute " + std::to_string(attribute));
  }
}

// --- values by shape ---

void HostControl::getValue(LWValue* value) {
  const int n = shape_ == ValueShape::Int3 || shape_ == ValueShape::Real3 ? 3 : 1;
  switch (value->type) {
    case LWT_INTEGER:
    case LWT_FLOAT:
      // A scalar read of a vector shape gives component 0; integer reads truncate, e.g. 2.7 reads
      // as 2.
      if (shape_ == ValueShape::None || shape_ == ValueShape::Text) break;
      if (value->type == LWT_INTEGER)
        value->intv.value = static_cast<int>(numbers_[0]);
      else
        value->flt.value = numbers_[0];
      return;
    case LWT_VINT:
    case LWT_VFLOAT:
      // A vector record on a scalar shape falls through to the fault below.
      if (n != 3) break;
      for (int i = 0; i < 3; ++i) {
        if (value->type == LWT_VINT)
          value->ivec.val[i] = static_cast<int>(numbers_[static_cast<std::size_t>(i)]);
        else
          value->fvec.val[i] = numbers_[static_cast<std::size_t>(i)];
      }
      return;
    case LWT_STRING:
      if (shape_ != ValueShape::Text) break;
      if (!value->str.buf || value->str.bufLen <= 0) return fault("text value read into no buffer");
      {
        // At most bufLen - 1 bytes are copied, followed by a terminator; e.g. "abcdef" into bufLen
        // 4 gives "abc".
        const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(value->str.bufLen - 1));
        std::memcpy(value->str.buf, text_.data(), n);
        value->str.buf[n] = '\0';
      }
      return;
    default:
      break;
  }
  fault("value read as value type " + std::to_string(value->type));
}

void HostControl::setValue(const LWValue* value) {
  const int n = shape_ == ValueShape::Int3 || shape_ == ValueShape::Real3 ? 3 : 1;
  const bool integral = shape_ == ValueShape::Int || shape_ == ValueShape::Int3;
  switch (value->type) {
    case LWT_INTEGER:
    case LWT_FLOAT:
      if (shape_ == ValueShape::None || shape_ == ValueShape::Text) break;
      numbers_[0] = value->type == LWT_INTEGER ? value->intv.value : value->flt.value;
      // Integral shapes truncate toward zero, e.g. -2.7 is stored as -2.
      if (integral) numbers_[0] = static_cast<int>(numbers_[0]);
      return;
    case LWT_VINT:
    case LWT_VFLOAT:
      if (n != 3) break;
      for (std::size_t i = 0; i < 3; ++i) {
        numbers_[i] = value->type == LWT_VINT ? value->ivec.val[i] : value->fvec.val[i];
        if (integral) numbers_[i] = static_cast<int>(numbers_[i]);
      }
      return;
    case LWT_STRING:
      if (shape_ != ValueShape::Text) break;
      text_ = value->str.buf ? value->str.buf : "";
      // A textLimit_ of 0 keeps any length; otherwise textLimit_ - 1 bytes are kept, e.g. a limit
      // of 8 keeps 7.
      if (textLimit_ > 0 && text_.size() > static_cast<std::size_t>(textLimit_ - 1)) text_.resize(static_cast<std::size_t>(textLimit_ - 1));
      return;
    default:
      break;
  }
  fault("value set with value type " + std::to_string(value->type));
}

}  // namespace simhost
