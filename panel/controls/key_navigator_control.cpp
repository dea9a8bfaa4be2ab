/*
 * Shows three buttons and turns their events into key edits or scene moves over a set of envelope
 * channels. Each Channel pairs an envelope services table with one envelope handle. setEnvelopes
 * moves this navigator's event callback from old handles to new ones, and the destructor removes
 * it. refreshKeys latches the key button when any channel has a key at the host's current time; it
 * runs after envelope events, time changes, key toggles and moves. Previous and next search every
 * channel and wrap around, and each action raises a KeyNavigatorEvent code to the owner.
 */
#include "panel/controls/key_navigator_control.h"

#include <cmath>

#include "host/host_globals.h"
#include "panel/builtin_glyphs.h"

namespace {

// How a child button is built; kLooks is indexed by child id, so kLooks[KEY], kLooks[PREVIOUS] and
// kLooks[NEXT] match the Button enum's values 0, 1 and 2.
struct ButtonLook {
  int options;     // word 17 of a button
  int glyph;       // built-in glyph number
  int width;       // visible size
};

// By child id: key, previous, next.
constexpr ButtonLook kLooks[3] = {
    {BUTTON_LATCH | BUTTON_CENTER | BUTTON_STYLE1, GLYPH_KEY, 11},
    {BUTTON_PUSH | BUTTON_CENTER, GLYPH_LEFT, 10},
    {BUTTON_PUSH | BUTTON_CENTER, GLYPH_RIGHT, 10},
};
// All three buttons share this height, so height() can report the previous button's alone.
constexpr int kButtonHeight = 19;

// The description points into the glyph's own pixel and palette storage, so it is valid only while
// that glyph lives; an empty palette is passed as null.
GlyphDesc describe(const Glyph& glyph) {
  GlyphDesc desc;
  desc.pixels = glyph.pixels().data();
  desc.palette = glyph.palette().empty() ? nullptr : glyph.palette().data();
  desc.width = glyph.width();
  desc.height = glyph.height();
  desc.count = glyph.paletteCount();
  return desc;
}

template <typename T>
const T* lookUp(GlobalFunc global, const char* name) {
  return lookUpRecord<T>(global, name);
}

}  // namespace

KeyNavigatorControl::KeyNavigatorControl(const LWPanelFuncs* panelServices, LWPanelID panel, GlobalFunc global,
                                         int channelCount, const LWEnvelopeID* envelopes)
    : command_(global) {
  keepPanel(panelServices, panel);
  global_ = global;
  const LWEnvelopeFuncs* envelopeServices = lookUp<LWEnvelopeFuncs>(global, LWENVELOPEFUNCS_GLOBAL);
  // A negative or zero count gives no channels. Every channel starts with the same services table
  // and a null handle, so setEnvelopes treats each given handle as a change and hooks it.
  channels_.assign(static_cast<std::size_t>(channelCount > 0 ? channelCount : 0), Channel{envelopeServices, nullptr});
  for (int i = 0; i < 3; ++i) {
    const GlyphDesc glyph = describe(builtInGlyph(kLooks[i].glyph));
    buttons_[i] = std::make_unique<ButtonControl>(panelServices, panel, nullptr, kLooks[i].width, kButtonHeight,
                                                  global, kLooks[i].options, &glyph);
    // The id is the index into kLooks and the Button value that onChild switches on.
    buttons_[i]->setId(i);
    buttons_[i]->setEventHandler(&KeyNavigatorControl::childEvent, this);
  }
  // Lays the buttons out once so they have overlapping positions before the owner places the
  // navigator.
  setPosition(0, 0);
  if (envelopes != nullptr) setEnvelopes(envelopes);
}

KeyNavigatorControl::~KeyNavigatorControl() {
  // The host keeps calling whatever callback an envelope holds.
  for (Channel& channel : channels_) {
    if (channel.services != nullptr && channel.envelope != nullptr) {
      channel.services->setEnvEvent(channel.envelope, nullptr, this);  // unhooks only ours
    }
  }
}

// When envelopes is non-null it must hold at least channelCount() handles; a null array releases
// every channel. A handle that is unchanged keeps its callback, and an old handle is unhooked
// before the new one is hooked.
void KeyNavigatorControl::setEnvelopes(const LWEnvelopeID* envelopes) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& channel = channels_[i];
    const LWEnvelopeID next = envelopes != nullptr ? envelopes[i] : nullptr;
    if (next == channel.envelope) continue;
    if (channel.services != nullptr && channel.envelope != nullptr) {
      channel.services->setEnvEvent(channel.envelope, nullptr, this);  // unhooks only ours
    }
    channel.envelope = next;
    if (channel.services != nullptr && next != nullptr) {
      channel.services->setEnvEvent(next, &KeyNavigatorControl::envelopeEvent, this);
    }
  }
  // Runs once after all channels change, so the key button reflects the complete new set.
  refreshKeys();
}

bool KeyNavigatorControl::hasEnvelope() const {
  for (const Channel& channel : channels_) {
    if (channel.services != nullptr && channel.envelope != nullptr) return true;
  }
  return false;
}

LWTime KeyNavigatorControl::now() const {
  return hostTime(global_);
}

// False for a channel lacking services or a handle, so callers may pass any channel.
bool KeyNavigatorControl::keyAt(const Channel& channel, LWTime time) const {
  return channel.services != nullptr && channel.envelope != nullptr &&
         channel.services->findKey(channel.envelope, time) != nullptr;
}

void KeyNavigatorControl::refreshKeys() {
  // While disabled, the key button keeps whatever value it last had.
  if (!isEnabled()) return;
  const LWTime time = now();
  int value = 0;
  for (const Channel& channel : channels_) {
    // One key on any channel is enough: with three channels and a key only on the second, value
    // becomes 1.
    if (keyAt(channel, time)) value = 1;
  }
  // Sets the value only when it differs, so an unchanged state does not redraw the button.
  if (buttons_[KEY]->value() != value) buttons_[KEY]->setValue(&value);
}

// ---------------------------------------------------------------- key times

namespace {

// A key's time through the host's attribute query.
LWTime keyTime(const LWEnvelopeFuncs& env, LWEnvelopeID envelope, LWEnvKeyframeID key) {
  // Stays 0.0 if keyGet writes nothing.
  double time = 0.0;
  env.keyGet(envelope, key, LWKEY_TIME, &time);
  return time;
}

}  // namespace

// Starts from the key that prevKey gives for a null start and walks backward until a key falls
// strictly before now; the latest such time over all channels wins. At now 2.0, with channel A
// keyed at 1 and 3 and channel B at 0 and 1.5, A gives 1 and B gives 1.5, so the result is 1.5. At
// now 0.5 with every key at 1 or later, the result wraps to the latest key. It is empty when no
// channel has a key.
std::optional<LWTime> KeyNavigatorControl::previousKeyTime() const {
  const LWTime t = now();
  std::optional<LWTime> earlier, lastKey;
  for (const Channel& channel : channels_) {
    if (channel.services == nullptr || channel.envelope == nullptr) continue;
    const LWEnvelopeFuncs& env = *channel.services;
    LWEnvKeyframeID key = env.prevKey(channel.envelope, nullptr);
    if (key == nullptr) continue;
    const LWTime last = keyTime(env, channel.envelope, key);
    if (!lastKey || last > *lastKey) lastKey = last;
    for (; key != nullptr; key = env.prevKey(channel.envelope, key)) {
      const LWTime time = keyTime(env, channel.envelope, key);
      if (time < t) {
        if (!earlier || time > *earlier) earlier = time;
        break;
      }
    }
  }
  // Nothing earlier: wrap around to the latest key.
  return earlier ? earlier : lastKey;
}

// Mirrors previousKeyTime: walks forward for the earliest key strictly after now over all
// channels. A key exactly at now is skipped, so repeated presses advance. With no later key, the
// result wraps to the earliest key.
std::optional<LWTime> KeyNavigatorControl::nextKeyTime() const {
  const LWTime t = now();
  std::optional<LWTime> later, firstKey;
  for (const Channel& channel : channels_) {
    if (channel.services == nullptr || channel.envelope == nullptr) continue;
    const LWEnvelopeFuncs& env = *channel.services;
    LWEnvKeyframeID key = env.nextKey(channel.envelope, nullptr);
    if (key == nullptr) continue;
    const LWTime first = keyTime(env, channel.envelope, key);
    if (!firstKey || first < *firstKey) firstKey = first;
    for (; key != nullptr; key = env.nextKey(channel.envelope, key)) {
      const LWTime time = keyTime(env, channel.envelope, key);
      if (time > t) {
        if (!later || time < *later) later = time;
        break;
      }
    }
  }
  // Nothing later: wrap around to the earliest key.
  return later ? later : firstKey;
}

// ---------------------------------------------------------------- events

void KeyNavigatorControl::childEvent(Control* button, void* self, void* eventRecord) {
  static_cast<KeyNavigatorControl*>(self)->onChild(button, eventRecord);
}

void KeyNavigatorControl::onChild(Control* button, const void* eventRecord) {
  // The record's first word is the button's value; previous and next act only when it is nonzero.
  const int value = *static_cast<const int*>(eventRecord);
  switch (button->id()) {
    case KEY:
      toggleKeys(value != 0);
      break;
    case PREVIOUS:
      if (value != 0) moveTo(previousKeyTime(), KEYNAV_MOVED_PREVIOUS);
      break;
    case NEXT:
      if (value != 0) moveTo(nextKeyTime(), KEYNAV_MOVED_NEXT);
      break;
    default:
      break;
  }
}

// A key created on a channel takes the envelope's value there, so the curve
// does not jump.
void KeyNavigatorControl::toggleKeys(bool create) {
  // When creating, each channel without a key at now gets one; when deleting, each keyed channel
  // loses its key at now. Deleting relies on keyAt being true only when services and a handle
  // exist.
  const LWTime time = now();
  bool changed = false;
  for (Channel& channel : channels_) {
    const bool hasKey = keyAt(channel, time);
    if (create && !hasKey) {
      // A channel without an envelope counts as lacking a key.
      changed = true;
      if (channel.services == nullptr || channel.envelope == nullptr) continue;
      const double value = channel.services->evaluate(channel.envelope, time);
      channel.services->createKey(channel.envelope, time, value);
    } else if (!create && hasKey) {
      changed = true;
      channel.services->destroyKey(channel.envelope, channel.services->findKey(channel.envelope, time));
    }
  }
  // When nothing changed, there is no refresh and the owner gets no event.
  if (!changed) return;
  refreshKeys();
  event_ = KEYNAV_KEYS_CHANGED;
  raise(&event_);
}

void KeyNavigatorControl::moveTo(std::optional<LWTime> time, int event) {
  // An empty time means no channel has a key, so the scene stays put.
  if (!time) return;
  const double fps = hostFramesPerSecond(global_);
  // Nearest, not truncated: a key's time times the rate may fall just below
  // its whole frame (123 / 30 * 30), and truncating would land a frame early.
  command_.goToFrame(static_cast<int>(std::lround(*time * fps)));
  // Refreshes the key button before the event, so the owner sees the state at the new frame.
  refreshKeys();
  event_ = event;
  raise(&event_);
}

// Always answers 0 to the host, whatever the event.
int KeyNavigatorControl::envelopeEvent(void* self, LWEnvelopeID envelope, int event, void*) {
  static_cast<KeyNavigatorControl*>(self)->onEnvelope(envelope, event);
  return 0;
}

// Only the first channel holding this handle is handled; events for other envelopes are ignored.
void KeyNavigatorControl::onEnvelope(LWEnvelopeID envelope, int event) {
  for (Channel& channel : channels_) {
    if (channel.envelope != envelope) continue;
    if (event == LWEEVNT_DESTROY) {
      // Dropping the handle keeps setEnvelopes and the destructor from calling setEnvEvent on a
      // destroyed envelope.
      channel.envelope = nullptr;
      refreshKeys();
    } else if (event >= LWEEVNT_KEY_INSERT && event <= LWEEVNT_KEY_TIME) {
      refreshKeys();
    }
    return;
  }
}

// ---------------------------------------------------------------- placement and passing on

void KeyNavigatorControl::setPosition(int x, int y) {
  // Places previous, key and next from left to right, each overlapping the one before it by
  // kOverlap. With the kLooks widths 10, 11 and 10 at x 0, previous sits at 0, key at 6 and next
  // at 13, ending at 23.
  x_ = x;
  y_ = y;
  const int previousWidth = buttons_[PREVIOUS]->width();
  buttons_[PREVIOUS]->setPosition(x, y);
  buttons_[KEY]->setPosition(x + previousWidth - kOverlap, y);
  buttons_[NEXT]->setPosition(x + previousWidth + buttons_[KEY]->width() - 2 * kOverlap, y);
}

int KeyNavigatorControl::width() const {
  // Matches setPosition: 10 + 11 + 10 - 8 = 23 with the kLooks widths.
  return buttons_[0]->width() + buttons_[1]->width() + buttons_[2]->width() - 2 * kOverlap;
}

void KeyNavigatorControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  for (auto& button : buttons_) button->setVisible(visible);
}

void KeyNavigatorControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  for (auto& button : buttons_) button->setEnabled(enabled);
}

void KeyNavigatorControl::redraw() {
  for (auto& button : buttons_) button->redraw();
}

void KeyNavigatorControl::refresh() {
  for (auto& button : buttons_) button->refresh();
}

void KeyNavigatorControl::setShown(bool shown) {
  shown_ = shown;
  for (auto& button : buttons_) button->setShown(shown);
}

void KeyNavigatorControl::onDraw(int mode) {
  for (auto& button : buttons_) button->onDraw(mode);
}

// Passed on until a button reports that it handled the event: an event may
// move the scene, and the handler may then destroy this navigator.
int KeyNavigatorControl::onMouseButton(int flags, int x, int y) {
  // Buttons are asked in array order: key, previous, then next. The first positive result returns
  // at once, and no later button is touched after a handler may have destroyed this navigator.
  // Otherwise the next button's result is returned.
  int result = 0;
  for (auto& button : buttons_) {
    const int handled = button->onMouseButton(flags, x, y);
    if (handled > 0) return handled;
    result = handled;
  }
  return result;
}

int KeyNavigatorControl::onMouseMove(int flags, int x, int y) {
  // Every button sees each move and key, and this always reports 0.
  for (auto& button : buttons_) button->onMouseMove(flags, x, y);
  return 0;
}

int KeyNavigatorControl::onKey(int qualifiers, int key) {
  for (auto& button : buttons_) button->onKey(qualifiers, key);
  return 0;
}
