#include "simhost/host_control.h"

#include <algorithm>
#include <cstring>

#include "simhost/control_paint.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace simhost {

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
  record_->priv_data = this;
  if (!label_.empty()) labelWidth_ = HostFont::instance().width(label_.c_str()) + kLabelGap;
}

std::string HostControl::label() const { return decodeCp932(label_.c_str()); }

void HostControl::fault(const std::string& what) const { panel_.service().fault(typeName_ + ": " + what); }

// --- drawing ---

void HostControl::draw(int mode) {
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
  if (hidden() && panel_.focused == this) panel_.focused = nullptr;
  if (mode == LWDM_ERASE)
    panel_.framebuffer().fill(bounds(), hostColor(HostColor::Background));
  else
    paint(panel_.framebuffer());
}

void HostControl::paint(PixelBuffer& target) const {
  if (hidden()) return;
  const Rect all = bounds();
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
  ++events_;
  if (!event_) return;
  Host* h = Host::current();
  if (!h) return;
  ModuleCallScope call(panel_.service(), *h);
  event_(record_, userData_);
}

// --- attributes ---

namespace {
bool wants(const LWValue* value, int type) { return value && value->type == type; }
}  // namespace

void HostControl::get(int attribute, LWValue* value) {
  if (!value) return fault("get with a null value record");
  auto integer = [&](int v) {
    if (!wants(value, LWV_INT)) return fault("attribute " + std::to_string(attribute) + " read as value type " + std::to_string(value->type));
    value->integer = v;
  };
  switch (attribute) {
    case LWCTL_X: return integer(x_);
    case LWCTL_Y: return integer(y_);
    case LWCTL_W: return integer(bounds().w);
    case LWCTL_H: return integer(bounds().h);
    case LWCTL_LABELWIDTH: return integer(labelWidth_);
    case LWCTL_FLAGS: return integer(flags_);
    case LWCTL_VALUE: return getValue(value);
    case LWCTL_EVENT:
      if (!wants(value, LWV_EVENT)) return fault("event callback read as value type " + std::to_string(value->type));
      value->event = event_;
      return;
    case LWCTL_USERDATA:
      if (!wants(value, LWV_POINTER)) return fault("user data read as value type " + std::to_string(value->type));
      value->pointer = userData_;
      return;
    default:
      fault("get of unknown attribute " + std::to_string(attribute));
  }
}

void HostControl::set(int attribute, const LWValue* value) {
  if (!value) return fault("set with a null value record");
  const bool isInt = wants(value, LWV_INT);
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
      if (needInt()) reshape([&] { x_ = std::clamp(value->integer, -kMaxPosition, kMaxPosition); });
      return;
    case LWCTL_Y:
      if (needInt()) reshape([&] { y_ = std::clamp(value->integer, -kMaxPosition, kMaxPosition); });
      return;
    case LWCTL_W:
      if (needInt()) reshape([&] { setFieldSize(value->integer - labelWidth_, fieldHeight_); });
      return;
    case LWCTL_H:
      if (needInt()) reshape([&] { setFieldSize(fieldWidth_, value->integer); });
      return;
    case LWCTL_LABELWIDTH:
      if (needInt()) reshape([&] { labelWidth_ = std::clamp(value->integer, 0, kMaxControlSide); });
      return;
    case LWCTL_FLAGS:
      if (needInt()) flags_ = value->integer;
      return;
    case LWCTL_VALUE:
      setValue(value);
      repaint();
      return;
    case LWCTL_EVENT:
      if (!wants(value, LWV_EVENT)) return fault("event callback set with value type " + std::to_string(value->type));
      event_ = value->event;
      return;
    case LWCTL_USERDATA:
      if (!wants(value, LWV_POINTER)) return fault("user data set with value type " + std::to_string(value->type));
      userData_ = value->pointer;
      return;
    case LWCTL_ACTIVATE:
      if (!needInt()) return;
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
    case LWV_INT:
    case LWV_REAL:
      if (shape_ == ValueShape::None || shape_ == ValueShape::Text) break;
      if (value->type == LWV_INT)
        value->integer = static_cast<int>(numbers_[0]);
      else
        value->real = numbers_[0];
      return;
    case LWV_INT3:
    case LWV_REAL3:
      if (n != 3) break;
      for (int i = 0; i < 3; ++i) {
        if (value->type == LWV_INT3)
          value->integers[i] = static_cast<int>(numbers_[static_cast<std::size_t>(i)]);
        else
          value->reals[i] = numbers_[static_cast<std::size_t>(i)];
      }
      return;
    case LWV_TEXT:
      if (shape_ != ValueShape::Text) break;
      if (!value->text.buffer || value->text.length <= 0) return fault("text value read into no buffer");
      {
        const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(value->text.length - 1));
        std::memcpy(value->text.buffer, text_.data(), n);
        value->text.buffer[n] = '\0';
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
    case LWV_INT:
    case LWV_REAL:
      if (shape_ == ValueShape::None || shape_ == ValueShape::Text) break;
      numbers_[0] = value->type == LWV_INT ? value->integer : value->real;
      if (integral) numbers_[0] = static_cast<int>(numbers_[0]);
      return;
    case LWV_INT3:
    case LWV_REAL3:
      if (n != 3) break;
      for (std::size_t i = 0; i < 3; ++i) {
        numbers_[i] = value->type == LWV_INT3 ? value->integers[i] : value->reals[i];
        if (integral) numbers_[i] = static_cast<int>(numbers_[i]);
      }
      return;
    case LWV_TEXT:
      if (shape_ != ValueShape::Text) break;
      text_ = value->text.buffer ? value->text.buffer : "";
      if (textLimit_ > 0 && text_.size() > static_cast<std::size_t>(textLimit_ - 1)) text_.resize(static_cast<std::size_t>(textLimit_ - 1));
      return;
    default:
      break;
  }
  fault("value set with value type " + std::to_string(value->type));
}

}  // namespace simhost
