// Key navigator: previous and next key over all channels with wrap-around,
// the key button creating and deleting keys at the current time, and the
// envelope event callbacks it installs and removes.

#include "panel/controls/key_navigator_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "simhost/envelope_service.h"

namespace {

using paramcontrols::ControlFixture;

class KeyNavigator : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    envs = static_cast<const LWEnvelopeFuncs*>(host.lookup(LWENVELOPEFUNCS_GLOBAL));
    ASSERT_NE(envs, nullptr);
  }

  LWEnvelopeID envelope(std::vector<std::pair<int, double>> keys) {
    LWEnvelopeID e = envs->create(nullptr, "Channel", 0);
    for (const auto& [frame, value] : keys) envs->createKey(e, frame / host.framesPerSecond(), value);
    return e;
  }
  KeyNavigatorControl& make(std::vector<LWEnvelopeID> channels) {
    auto& nav = adopt(std::make_unique<KeyNavigatorControl>(funcs, panel, global, static_cast<int>(channels.size()),
                                                            channels.data()));
    nav.setPosition(10, 10);
    nav.setEventHandler(&KeyNavigator::record, this);
    return nav;
  }
  static void record(Control*, void* self, void* event) {
    static_cast<KeyNavigator*>(self)->events.push_back(*static_cast<const int*>(event));
  }
  // Clicks the middle of a button's visible area.
  void press(KeyNavigatorControl& nav, KeyNavigatorControl::Button which, int qualifiers = 0) {
    const ButtonControl& b = nav.button(which);
    input().click(b.x() + (b.width() - ButtonControl::kExtraWidth) / 2, b.y() + ButtonControl::kTop + 9,
                  simhost::MouseButton::Left, qualifiers).run();
  }
  int keyCount(LWEnvelopeID e) {
    int n = 0;
    for (LWEnvKeyframeID k = envs->nextKey(e, nullptr); k; k = envs->nextKey(e, k)) ++n;
    return n;
  }
  bool keyAtFrame(LWEnvelopeID e, int frame) { return envs->findKey(e, frame / host.framesPerSecond()) != nullptr; }

  const LWEnvelopeFuncs* envs = nullptr;
  std::vector<int> events;
};

TEST_F(KeyNavigator, WalksKeysAtTenAndThirtyBothWaysWithWrapAround) {
  auto& nav = make({envelope({{10, 1.0}, {30, 3.0}})});
  open();
  struct Case {
    int from;
    KeyNavigatorControl::Button button;
    int to;
    int event;
  } cases[] = {
      {20, KeyNavigatorControl::PREVIOUS, 10, KEYNAV_MOVED_PREVIOUS},
      {20, KeyNavigatorControl::NEXT, 30, KEYNAV_MOVED_NEXT},
      {30, KeyNavigatorControl::NEXT, 10, KEYNAV_MOVED_NEXT},          // wraps to the first key
      {10, KeyNavigatorControl::PREVIOUS, 30, KEYNAV_MOVED_PREVIOUS},  // wraps to the last key
      {0, KeyNavigatorControl::PREVIOUS, 30, KEYNAV_MOVED_PREVIOUS},
      {45, KeyNavigatorControl::NEXT, 10, KEYNAV_MOVED_NEXT},
  };
  for (const Case& c : cases) {
    host.goToFrame(c.from);
    nav.onNewTime(c.from, host.time());
    events.clear();
    press(nav, c.button);
    EXPECT_EQ(host.frame(), c.to) << "from " << c.from;
    EXPECT_EQ(host.commandsRun().back(), "GoToFrame " + std::to_string(c.to));
    EXPECT_EQ(events, std::vector<int>{c.event});
    EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 1) << "a key is at the frame moved to";
  }
}

// A key's time times the frame rate may fall just below its whole frame
// (123 / 30 * 30 is 122.99999...): the navigator lands on the key's own
// frame, and the next press goes on from there instead of staying put.
TEST_F(KeyNavigator, LandsOnTheKeysFrameWhereTimeTimesRateFallsJustShort) {
  struct Case {
    double fps;
    int key, further;
  } cases[] = {{30.0, 123, 200}, {25.0, 29, 60}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, key at " + std::to_string(c.key));
    host.setFramesPerSecond(c.fps);
    ASSERT_LT(c.key / c.fps * c.fps, c.key) << "the case no longer shows the fault";
    auto& nav = make({envelope({{c.key, 1.0}, {c.further, 2.0}})});
    host.goToFrame(c.key - 10);
    nav.onNewTime(c.key - 10, host.time());
    press(nav, KeyNavigatorControl::NEXT);
    EXPECT_EQ(host.commandsRun().back(), "GoToFrame " + std::to_string(c.key));
    nav.onNewTime(host.frame(), host.time());
    press(nav, KeyNavigatorControl::NEXT);
    EXPECT_EQ(host.commandsRun().back(), "GoToFrame " + std::to_string(c.further));
    press(nav, KeyNavigatorControl::PREVIOUS);
    EXPECT_EQ(host.commandsRun().back(), "GoToFrame " + std::to_string(c.key));
    drop(&nav);
  }
}

TEST_F(KeyNavigator, KeysOnDifferentChannelsCountTogether) {
  auto& nav = make({envelope({{5, 0}, {40, 0}}), envelope({{12, 0}}), nullptr});
  open();
  host.goToFrame(20);
  press(nav, KeyNavigatorControl::PREVIOUS);
  EXPECT_EQ(host.frame(), 12);  // the latest earlier key of any channel
  press(nav, KeyNavigatorControl::NEXT);
  EXPECT_EQ(host.frame(), 40);
  press(nav, KeyNavigatorControl::NEXT);
  EXPECT_EQ(host.frame(), 5);  // the least first key
}

TEST_F(KeyNavigator, WithoutAnyKeyTheArrowsDoNothing) {
  auto& nav = make({envelope({}), nullptr});
  open();
  host.goToFrame(7);
  press(nav, KeyNavigatorControl::PREVIOUS);
  press(nav, KeyNavigatorControl::NEXT);
  EXPECT_EQ(host.frame(), 7);
  EXPECT_TRUE(host.commandsRun().empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(KeyNavigator, TheKeyButtonCreatesMissingKeysWithTheCurvesValueAndLatchReleaseDeletesThem) {
  LWEnvelopeID a = envelope({{0, 0.0}, {20, 2.0}});
  LWEnvelopeID b = envelope({{10, 5.0}});
  auto& nav = make({a, b});
  open();
  host.goToFrame(10);
  nav.onNewTime(10, host.time());
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 1);  // b has one here
  press(nav, KeyNavigatorControl::KEY);
  EXPECT_EQ(events, std::vector<int>{KEYNAV_KEYS_CHANGED});
  ASSERT_TRUE(keyAtFrame(a, 10));
  EXPECT_DOUBLE_EQ(simhost::keyAttribute(envs, a, envs->findKey(a, host.time()), LWKEY_VALUE), 1.0);
  EXPECT_EQ(keyCount(b), 1);

  // Every channel has a key now: nothing to create, nothing reported.
  events.clear();
  press(nav, KeyNavigatorControl::KEY);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(keyCount(a), 3);

  // Qualifier 2 releases the latch: the keys here go.
  press(nav, KeyNavigatorControl::KEY, LWMOUSE_QUAL2);
  EXPECT_EQ(events, std::vector<int>{KEYNAV_KEYS_CHANGED});
  EXPECT_FALSE(keyAtFrame(a, 10));
  EXPECT_EQ(keyCount(b), 0);
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 0);
}

TEST_F(KeyNavigator, FollowsKeyChangesAndForgetsADestroyedEnvelope) {
  LWEnvelopeID a = envelope({{30, 1.0}});
  LWEnvelopeID b = envelope({{20, 1.0}, {25, 1.0}});
  auto& nav = make({a, b});
  host.goToFrame(20);
  nav.onNewTime(20, host.time());
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 1);
  envs->destroyKey(b, envs->findKey(b, host.time()));
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 0);
  envs->createKey(a, host.time(), 4.0);
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 1);

  envs->destroy(a);
  EXPECT_EQ(nav.envelope(0), nullptr);
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).value(), 0);  // b has no key here
  EXPECT_TRUE(nav.hasEnvelope());
  open();
  press(nav, KeyNavigatorControl::NEXT);
  EXPECT_EQ(host.frame(), 25);  // b's key; a's key at 30 is gone with a
  EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
}

TEST_F(KeyNavigator, LettingGoOfEnvelopesRemovesItsCallbacks) {
  LWEnvelopeID a = envelope({{10, 1.0}});
  LWEnvelopeID b = envelope({{10, 1.0}});
  auto& nav = make({a});
  // The host tells owners apart by their data: the navigator hooks and unhooks with itself.
  EXPECT_EQ(host.envelopes().envelope(a)->hooks.size(), 1u);
  const LWEnvelopeID next[1] = {b};
  nav.setEnvelopes(next);
  EXPECT_TRUE(host.envelopes().envelope(a)->hooks.empty());
  EXPECT_EQ(host.envelopes().envelope(b)->hooks.size(), 1u);

  // Destroyed, then a key changes: the host must not call the freed control
  // (the sanitizer build catches a call through a stale callback).
  drop(&nav);
  EXPECT_TRUE(host.envelopes().envelope(b)->hooks.empty());
  EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
  envs->createKey(b, 0.5, 2.0);
  envs->destroyKey(b, envs->findKey(b, 0.5));
  envs->destroy(b);
}

TEST_F(KeyNavigator, IsThreeButtonsOverlappingByFour) {
  auto& nav = make({nullptr});
  EXPECT_EQ(nav.x(), 10);
  EXPECT_EQ(nav.button(KeyNavigatorControl::KEY).x(), 10 + 14 - 4);
  EXPECT_EQ(nav.button(KeyNavigatorControl::NEXT).x(), 10 + 14 + 15 - 8);
  EXPECT_EQ(nav.width(), 14 + 15 + 14 - 8);
  EXPECT_EQ(nav.height(), 27);
  EXPECT_FALSE(nav.hasEnvelope());
}

}  // namespace
