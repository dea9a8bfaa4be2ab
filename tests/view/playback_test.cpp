// The timeline's frame arithmetic and the window's frame counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/playback.h"

namespace {

using flexhost::FpsCounter;
using flexhost::Playback;

// One action on a timeline over [first, last], and the frame it must show.
struct StepCase {
  std::string what;
  int first, last;
  std::vector<std::string> actions;  // "play", "advance", "step+", "step-", "scrub N", "pause"
  int frame;
  bool playing;
};

void perform(Playback& p, const std::string& action) {
  if (action == "play") p.play();
  else if (action == "pause") p.pause();
  else if (action == "advance") p.advance();
  else if (action == "step+") p.step(1);
  else if (action == "step-") p.step(-1);
  else if (action.rfind("scrub ", 0) == 0) p.scrub(std::stoi(action.substr(6)));
  else FAIL() << "unknown action " << action;
}

TEST(Playback, StepsScrubsAndPlaysWithinTheRange) {
  const std::vector<StepCase> cases = {
      {"starts paused at the first frame", 0, 48, {"advance"}, 0, false},
      {"plays one frame per window frame", 0, 48, {"play", "advance", "advance"}, 2, true},
      {"wraps from the last frame to the first", 0, 2, {"play", "advance", "advance", "advance"}, 0, true},
      {"steps back from the first frame to the last", 0, 48, {"step-"}, 48, false},
      {"a step pauses playback", 0, 48, {"play", "advance", "step+"}, 2, false},
      {"negative ranges wrap too", -5, -3, {"step-", "step-", "step-"}, -5, false},
      {"scrubbing clamps to the range", 0, 48, {"scrub 100"}, 48, false},
      {"scrubbing below clamps to the first", 10, 20, {"scrub -4"}, 10, false},
      {"scrubbing pauses", 0, 48, {"play", "scrub 7", "advance"}, 7, false},
      {"a one-frame scene stays on its frame", 3, 3, {"play", "advance", "step+", "step-"}, 3, false},
      {"a range given backwards is one frame", 5, 2, {"step+"}, 5, false},
  };
  for (const StepCase& c : cases) {
    Playback p(c.first, c.last);
    for (const std::string& action : c.actions) perform(p, action);
    EXPECT_EQ(p.frame(), c.frame) << c.what;
    EXPECT_EQ(p.playing(), c.playing) << c.what;
  }
}

TEST(FpsCounter, CountsTheFramesOfTheLastSecond) {
  FpsCounter fps;
  EXPECT_EQ(fps.perSecond(), 0.0);
  // 60 frames a second for two seconds, then 20 a second for two more.
  std::uint64_t t = 5000;
  for (int i = 0; i < 120; ++i, t += 1000 / 60) fps.presented(t);
  EXPECT_NEAR(fps.perSecond(), 1000.0 / (1000 / 60), 0.5);
  for (int i = 0; i < 40; ++i, t += 50) fps.presented(t);
  EXPECT_NEAR(fps.perSecond(), 20.0, 0.01);
}

TEST(FpsCounter, OneFrameAloneIsNoRate) {
  FpsCounter fps;
  fps.presented(1000);
  EXPECT_EQ(fps.perSecond(), 0.0);
  fps.presented(1000);  // two at the same millisecond: no time has passed
  EXPECT_EQ(fps.perSecond(), 0.0);
}

}  // namespace
