#include "render/drawn_text.h"

#include <algorithm>

#include "simhost/host_font.h"

namespace flexhost {
namespace {

using simhost::PixelBuffer;
using simhost::Rect;
using simhost::Rgb;

struct InkPoint {
  int x, y;
};

// The text's ink as drawn by the host font, relative to the ink's top left.
struct TextShape {
  int width = 0, height = 0;
  std::vector<InkPoint> ink;
  std::vector<InkPoint> paper;  // every other pixel of the box
};

TextShape shapeOf(const std::u32string& text) {
  const simhost::HostFont& font = simhost::HostFont::instance();
  const Rgb paper{0, 0, 0};
  const Rgb ink{255, 255, 255};
  PixelBuffer canvas(font.width(text) + 4, simhost::kTextHeight + 8, paper);
  font.draw(canvas, text, ink, 2, 2);
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y) != ink) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  TextShape shape;
  if (right < 0) return shape;
  shape.width = right - left + 1;
  shape.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      (canvas.at(x, y) == ink ? shape.ink : shape.paper).push_back({x - left, y - top});
    }
  }
  return shape;
}

// Letters of one word stand at most this many columns apart in the panel
// font; words (a space between them) further.
constexpr int kLetterGap = 2;

// A line of the colour running through the text's rows and past them both
// ways: a border beside the text (a label right against its field), not a letter.
bool rule(const PixelBuffer& picture, Rgb colour, int column, int top, int height) {
  for (int y = top - 2; y <= top + height + 1; ++y) {
    if (!picture.inside(column, y) || picture.at(column, y) != colour) return false;
  }
  return true;
}

// The ink is one colour, and nothing else in its box or in the columns of a
// letter gap beside it has that colour (so "Add" is not found inside "Address").
bool standsAt(const PixelBuffer& picture, const TextShape& shape, int x0, int y0, TextMatch match) {
  const Rgb colour = picture.at(x0 + shape.ink.front().x, y0 + shape.ink.front().y);
  const std::size_t coverable = match == TextMatch::Covered ? shape.ink.size() / 5 : 0;
  std::size_t covered = 0;
  for (const InkPoint& p : shape.ink) {
    if (picture.at(x0 + p.x, y0 + p.y) != colour && ++covered > coverable) return false;
  }
  for (const InkPoint& p : shape.paper) {
    if (picture.at(x0 + p.x, y0 + p.y) == colour) return false;
  }
  if (match == TextMatch::Covered) return true;
  for (int k = 1; k <= kLetterGap; ++k) {
    for (const int column : {x0 - k, x0 + shape.width - 1 + k}) {
      if (rule(picture, colour, column, y0, shape.height)) continue;
      for (int y = 0; y < shape.height; ++y) {
        if (picture.inside(column, y0 + y) && picture.at(column, y0 + y) == colour) return false;
      }
    }
  }
  return true;
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      ok = ok && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

std::vector<Rect> findDrawnText(const PixelBuffer& picture, const std::string& utf8, TextMatch match) {
  const TextShape shape = shapeOf(decodeUtf8(utf8));
  std::vector<Rect> found;
  if (shape.ink.empty()) return found;
  for (int y = 0; y + shape.height <= picture.height(); ++y) {
    for (int x = 0; x + shape.width <= picture.width(); ++x) {
      if (standsAt(picture, shape, x, y, match)) found.push_back({x, y, shape.width, shape.height});
    }
  }
  return found;
}

}  // namespace flexhost
