/*
 * Writes an animated GIF a frame at a time through giflib into an AtomicFile, and reads a GIF back
 * whole. The constructor opens the encoder with writeBytes as its output and writes the screen
 * descriptor and the looping extension. Each addFrame then writes a graphics control block with
 * the frame's delay, followed by the box that changed since the previous frame with that box's own
 * palette. finish closes the encoder and commits the file. readGifFile replays the stored frames
 * onto one canvas, so every returned frame is the whole picture shown at that moment. With
 * FLEXMORPH_NO_PICTURES defined, the constructor and the reader only throw.
 */
#include "render/gif_file.h"

#ifndef FLEXMORPH_NO_PICTURES
#include <gif_lib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "scene/atomic_file.h"

namespace flexhost {

#ifdef FLEXMORPH_NO_PICTURES

// A build without giflib (the Windows one) says so instead of writing.
GifWriter::GifWriter(const std::filesystem::path& path, int, int, double) {
  // Because this throws, no GifWriter object exists in this build, so the empty addFrame and
  // finish below never run on a constructed writer.
  throw std::runtime_error(path.string() + ": cannot write: this build has no GIF support");
}
GifWriter::~GifWriter() = default;
void GifWriter::addFrame(const Image&) {}
void GifWriter::finish() {}

GifPicture readGifFile(const std::filesystem::path& path) {
  throw std::runtime_error(path.string() + ": cannot read: this build has no GIF support");
}

#else

namespace {

// The header keeps gif_ as void* and does not include giflib; this restores its type.
GifFileType* gifOf(void* gif) { return static_cast<GifFileType*>(gif); }

// This is giflib's output callback. UserData is the AtomicFile handed to EGifOpen, and returning 0
// on a short write tells giflib fewer bytes went out than it asked.
int writeBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<AtomicFile*>(gif->UserData);
  return std::fwrite(bytes, 1, static_cast<std::size_t>(length), file->stream()) == static_cast<std::size_t>(length)
             ? length
             : 0;
}

// Packs a pixel into 0xRRGGBB so colours can key a map; for example (1, 2, 3) gives 0x010203.
std::uint32_t packed(const std::uint8_t* p) { return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]; }

// A frame's colours and each pixel's index. The views are drawn in a few
// dozen flat colours, so the palette is exact; a picture of more than 256
// colours falls back to 3 bits of red and green and 2 of blue.
struct Indexed {
  std::vector<GifColorType> palette;
  std::vector<GifByteType> pixels;
};

Indexed indexed(const Image& frame) {
  Indexed out;
  out.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  std::map<std::uint32_t, GifByteType> index;
  bool exact = true;
  // The loop stops at the 257th distinct colour and leaves the remaining indices unset; the
  // fallback below rewrites every pixel.
  for (std::size_t i = 0; i < out.pixels.size() && exact; ++i) {
    const std::uint32_t colour = packed(&frame.pixels[i * 3]);
    // A new colour takes the next index in order of first appearance. The & 0xff only matters for
    // the 257th colour, which ends the exact pass anyway.
    auto [at, added] = index.try_emplace(colour, static_cast<GifByteType>(index.size() & 0xff));
    if (added && index.size() > 256) exact = false;
    out.pixels[i] = at->second;
  }
  if (exact) {
    out.palette.resize(index.size());
    // The map iterates in colour order, but each entry's stored index picks its slot, so the
    // palette keeps first-seen order.
    for (const auto& [colour, i] : index) {
      out.palette[i] = {static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                        static_cast<GifByteType>(colour)};
    }
    return out;
  }
  out.palette.resize(256);
  for (int i = 0; i < 256; ++i) {
    // A fixed 3-3-2 palette with index bits rrrgggbb. Index 0xFF is (255, 255, 255), and red level
    // 3 is 3 * 255 / 7 = 109.
    out.palette[static_cast<std::size_t>(i)] = {static_cast<GifByteType>((i >> 5) * 255 / 7),
                                                static_cast<GifByteType>(((i >> 2) & 7) * 255 / 7),
                                                static_cast<GifByteType>((i & 3) * 255 / 3)};
  }
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const std::uint8_t* p = &frame.pixels[i * 3];
    // Each channel goes to its nearest level. Red 200 gives (1400 + 127) / 255 = 5, which lands in
    // the top three bits.
    out.pixels[i] = static_cast<GifByteType>((p[0] * 7 + 127) / 255 << 5 | (p[1] * 7 + 127) / 255 << 2 | (p[2] * 3 + 127) / 255);
  }
  return out;
}

struct Region {
  int x, y, w, h;
};

// The box around every pixel that differs; one pixel when none does (a GIF
// frame cannot be empty).
Region changedRegion(const Image& before, const Image& after) {
  // left and top start past the picture and right and bottom start at -1, so right < 0 afterwards
  // means no pixel differed. before must have after's size.
  int left = after.width, top = after.height, right = -1, bottom = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width) * 3;
    for (int x = 0; x < after.width; ++x) {
      const std::size_t i = row + static_cast<std::size_t>(x) * 3;
      if (before.pixels[i] == after.pixels[i] && before.pixels[i + 1] == after.pixels[i + 1] &&
          before.pixels[i + 2] == after.pixels[i + 2]) {
        continue;
      }
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

Image cropped(const Image& image, const Region& r) {
  Image part(r.w, r.h, Color{});
  // Pasting at the negated offset leaves exactly the region's pixels in the new image.
  part.paste(image, -r.x, -r.y);
  return part;
}

// The smallest colour map size giflib takes that holds the palette (a power of two).
int mapSize(std::size_t colours) {
  // Starts at giflib's smallest map of 2: 1 colour gives 2, 3 give 4, 200 give 256.
  int size = 2;
  while (static_cast<std::size_t>(size) < colours) size *= 2;
  return size;
}

}  // namespace

// A rate of zero or less falls back to 24 frames per second. Sizes are checked before any file is
// made because the GIF screen descriptor holds 16-bit dimensions.
GifWriter::GifWriter(const std::filesystem::path& path, int width, int height, double framesPerSecond)
    : width_(width), height_(height), framesPerSecond_(framesPerSecond > 0.0 ? framesPerSecond : 24.0) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    throw std::runtime_error(path.string() + ": cannot write: a picture of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  }
  file_ = std::make_unique<AtomicFile>(path);
  int error = 0;
  GifFileType* gif = EGifOpen(file_.get(), writeBytes, &error);
  // fail never returns, so gif_ is set only once the encoder is open.
  if (gif == nullptr) fail(error);
  gif_ = gif;
  // A constructor that throws never runs its destructor, so the encoder is closed here if the
  // header fails, and gif_ is cleared.
  try {
    start();
  } catch (...) {
    EGifCloseFile(gif, &error);
    gif_ = nullptr;
    throw;
  }
}

void GifWriter::start() {
  GifFileType* gif = gifOf(gif_);
  EGifSetGifVersion(gif, true);  // GIF89a: delays and looping
  // 8 bits of colour resolution and no global colour map; every frame carries a local map of its
  // own.
  if (EGifPutScreenDesc(gif, width_, height_, 8, 0, nullptr) == GIF_ERROR) fail(gif->Error);
  // The Netscape extension: loop for ever.
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block id 1 followed by a little-endian loop count of 0, which means repeat indefinitely.
  static const GifByteType loopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof application, application) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    fail(gif->Error);
  }
}

GifWriter::~GifWriter() {
  // Without finish() the file is never committed. After finish(), gif_ is null, so the encoder is
  // not closed twice.
  if (gif_) {
    int error = 0;
    EGifCloseFile(gifOf(gif_), &error);
  }
}

void GifWriter::fail(int gifError) const {
  // GifErrorString can return null for an unknown code, hence the fallback text.
  file_->fail(GifErrorString(gifError) ? GifErrorString(gifError) : "giflib failed");
}

void GifWriter::addFrame(const Image& frame) {
  GifFileType* gif = gifOf(gif_);
  if (frame.width != width_ || frame.height != height_) {
    file_->fail("a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                " pixels in a picture of " + std::to_string(width_) + " x " + std::to_string(height_));
  }
  // Delays are whole hundredths: each frame ends where the scene's clock
  // says, so the rounding never adds up over a long run.
  const auto end = [this](int frames) { return static_cast<int>(std::lround(frames * 100.0 / framesPerSecond_)); };
  GraphicsControlBlock control{};
  // Do-not-dispose keeps each frame on screen, so the next frame's partial box draws over it.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  // At 30 fps the ends are 0, 3, 7 and 10, giving delays 3, 4 and 3. Above 100 fps two ends can be
  // equal, so the delay is held at 1 or more.
  control.DelayTime = std::max(end(frames_ + 1) - end(frames_), 1);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) fail(gif->Error);

  // Only the part that changed since the last frame is stored; the rest of
  // the picture stays on screen (the views' grids and names do not move).
  const Region changed = frames_ == 0 ? Region{0, 0, width_, height_} : changedRegion(previous_, frame);
  // The first frame has nothing to compare with, so it is stored whole.
  const Image part = cropped(frame, changed);
  Indexed image = indexed(part);
  const int size = mapSize(image.palette.size());
  // The palette is padded with black up to the power-of-two size the map needs.
  image.palette.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(size, image.palette.data());
  if (map == nullptr) fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  const bool described = EGifPutImageDesc(gif, changed.x, changed.y, changed.w, changed.h, false, map) != GIF_ERROR;
  // The map is freed before the result is checked, so a failed descriptor does not leak it.
  GifFreeMapObject(map);
  if (!described) fail(gif->Error);
  // The box's indices are row-major with its own width as stride and go out one row at a time.
  for (int y = 0; y < changed.h; ++y) {
    if (EGifPutLine(gif, &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(changed.w)], changed.w) ==
        GIF_ERROR) {
      fail(gif->Error);
    }
  }
  // The whole frame is kept, not the box, so the next comparison covers the full picture.
  previous_ = frame;
  ++frames_;
}

void GifWriter::finish() {
  int error = 0;
  const int closed = EGifCloseFile(gifOf(gif_), &error);
  gif_ = nullptr;
  if (closed == GIF_ERROR) fail(error);
  file_->commit();
}

GifPicture readGifFile(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  const auto failed = [&](int code) {
    return std::runtime_error(path.string() + ": cannot read: " +
                              (GifErrorString(code) ? GifErrorString(code) : "giflib failed"));
  };
  if (gif == nullptr) throw failed(error);
  // DGifSlurp loads every frame and extension into memory. Its error code is saved before the
  // close can overwrite it.
  if (DGifSlurp(gif) == GIF_ERROR) {
    const int code = gif->Error;
    DGifCloseFile(gif, &error);
    throw failed(code);
  }
  GifPicture picture;
  picture.width = gif->SWidth;
  picture.height = gif->SHeight;
  // A single canvas, black at first, takes each frame drawn over the last, and a copy of it is
  // pushed per frame.
  Image canvas(picture.width, picture.height, Color{});
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const GifImageDesc& d = saved.ImageDesc;
    // A frame's local map takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    // These defaults stand when a frame has no graphics control block: delay 0 and no
    // transparency.
    control.DelayTime = 0;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = saved.RasterBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.Width) + static_cast<std::size_t>(x)];
        // Transparent pixels, and indices outside the map, leave the canvas as the previous frame
        // had it.
        if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount) continue;
        const GifColorType c = map->Colors[index];
        canvas.set(d.Left + x, d.Top + y, {c.Red, c.Green, c.Blue});
      }
    }
    picture.frames.push_back(canvas);
    picture.delays.push_back(control.DelayTime);
    for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = saved.ExtensionBlocks[e];
      // The picture counts as looping if any frame carries the NETSCAPE2.0 application block.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        picture.loops = true;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return picture;
}

#endif  // FLEXMORPH_NO_PICTURES

}  // namespace flexhost
