#pragma once
// Animated GIF pictures through giflib: a preview of a whole run, written a
// frame at a time so that a long run never holds its frames in memory.

#include <filesystem>
#include <memory>
#include <vector>

#include "render/image.h"

namespace flexhost {

class AtomicFile;

// Frames of one size shown one after another at a fixed rate, looping for ever.
class GifWriter {
 public:
  // Throws std::runtime_error "PATH: cannot write: reason"; nothing appears at
  // the path until finish().
  GifWriter(const std::filesystem::path& path, int width, int height, double framesPerSecond);
  ~GifWriter();  // without finish(): leaves no file
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // A frame of the writer's size. Each frame stores the box around what
  // changed since the one before, with a palette of its own colours.
  void addFrame(const Image& frame);
  void finish();
  int frameCount() const { return frames_; }

 private:
  void start();
  [[noreturn]] void fail(int gifError) const;

  std::unique_ptr<AtomicFile> file_;
  void* gif_ = nullptr;  // GifFileType
  int width_ = 0, height_ = 0;
  double framesPerSecond_ = 24.0;
  int frames_ = 0;
  Image previous_;  // the last frame, for storing only what changed
};

// A GIF read back whole: every frame as the full picture shown then (each
// frame drawn over the one before) and each frame's delay in hundredths of a
// second.
struct GifPicture {
  int width = 0, height = 0;
  std::vector<Image> frames;
  std::vector<int> delays;
  bool loops = false;  // carries the looping extension
};

// Throws std::runtime_error "PATH: cannot read: reason".
GifPicture readGifFile(const std::filesystem::path& path);

}  // namespace flexhost
