#pragma once
// KeyNavigatorControl: the three buttons an enveloped parameter shows: move
// the scene to the previous key of the parameter's envelopes, create or
// delete keys at the current time, move to the next key. It follows its
// envelopes through their event callbacks and removes those callbacks again
// when it lets an envelope go or is destroyed, so the host never calls a
// freed navigator.

#include <memory>
#include <optional>
#include <vector>

#include "host/host_command.h"
#include "lwsdk/lw_envelope.h"
#include "host/host_clock.h"
#include "panel/controls/button_control.h"
#include "panel/custom_control.h"

// The event record's only word.
enum KeyNavigatorEvent : int {
  KEYNAV_MOVED_PREVIOUS = 0,
  KEYNAV_MOVED_NEXT = 1,
  KEYNAV_KEYS_CHANGED = 2,
};

class KeyNavigatorControl : public CustomControl {
 public:
  // Child ids of the buttons.
  enum Button : int { KEY = 0, PREVIOUS = 1, NEXT = 2 };
  static constexpr int kOverlap = 4;  // neighbours overlap by this much

  // channelCount envelope handles (null for none) from envelopes.
  KeyNavigatorControl(const LWPanelFuncs* panelServices, LWPanelID panel, GlobalFunc global, int channelCount,
                      const LWEnvelopeID* envelopes);
  ~KeyNavigatorControl() override;

  // Built only by a parameter control.
  bool create(const LWPanelFuncs*, LWPanelID, const ControlDesc*) override { return false; }

  // Moves the event callbacks from the envelopes that change to the new ones, then refreshes.
  void setEnvelopes(const LWEnvelopeID* envelopes);
  bool hasEnvelope() const;
  // Key button value from the keys at the current time (only while enabled).
  void refreshKeys();

  int x() const override { return buttons_[PREVIOUS]->x(); }
  int y() const override { return buttons_[PREVIOUS]->y(); }
  void setPosition(int x, int y) override;
  int width() const override;
  int height() const override { return buttons_[PREVIOUS]->height(); }
  void setSize(int, int) override {}
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void redraw() override;
  void refresh() override;
  void setShown(bool shown) override;
  void onDraw(int mode) override;
  int onMouseButton(int flags, int x, int y) override;
  int onMouseMove(int flags, int x, int y) override;
  int onKey(int qualifiers, int key) override;
  void onNewTime(LWFrame, LWTime) override { refreshKeys(); }

  ButtonControl& button(Button which) const { return *buttons_[which]; }
  int channelCount() const { return static_cast<int>(channels_.size()); }
  LWEnvelopeID envelope(int channel) const { return channels_[static_cast<std::size_t>(channel)].envelope; }
  // Nearest key time before / after the current time over all channels, with wrap-around.
  std::optional<LWTime> previousKeyTime() const;
  std::optional<LWTime> nextKeyTime() const;

 private:
  struct Channel {
    const LWEnvelopeFuncs* services = nullptr;
    LWEnvelopeID envelope = nullptr;
  };

  LWTime now() const;
  bool keyAt(const Channel& channel, LWTime time) const;
  void toggleKeys(bool create);
  void moveTo(std::optional<LWTime> time, int event);
  void onChild(Control* button, const void* eventRecord);
  void onEnvelope(LWEnvelopeID envelope, int event);

  static void childEvent(Control* button, void* self, void* eventRecord);
  static int envelopeEvent(void* self, LWEnvelopeID envelope, int event, void* eventData);

  GlobalFunc global_ = nullptr;  // time and frame rate are asked for each time
  HostCommand command_;
  std::vector<Channel> channels_;
  std::unique_ptr<ButtonControl> buttons_[3];
  int event_ = 0;
};
