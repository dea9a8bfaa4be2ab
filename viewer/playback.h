#pragma once
// The timeline's state: the frame shown, whether it plays, and the frames per
// second the window actually reaches. Playing advances one scene frame per
// window frame, so the counter tells how fast the whole loop (frame pass,
// drawing, presenting) runs.

#include <cstdint>
#include <deque>

namespace flexhost {

class Playback {
 public:
  Playback(int first, int last);

  int first() const { return first_; }
  int last() const { return last_; }
  int frame() const { return frame_; }
  bool playing() const { return playing_; }

  void play() { playing_ = true; }
  void pause() { playing_ = false; }
  void toggle() { playing_ = !playing_; }
  // One frame forward or back (negative), wrapping around the range; pauses.
  void step(int by);
  // To a frame of the range (clamped); pauses.
  void scrub(int frame);
  // The frame the next window frame shows: the next one while playing,
  // wrapping from the last frame to the first.
  int advance();

 private:
  int wrap(int frame) const;

  int first_;
  int last_;
  int frame_;
  bool playing_ = false;
};

// Window frames presented in the last second, from their times in milliseconds.
class FpsCounter {
 public:
  void presented(std::uint64_t milliseconds);
  // Frames over the last second; before a whole second has passed, the rate so far.
  double perSecond() const;

 private:
  std::deque<std::uint64_t> times_;
};

}  // namespace flexhost
