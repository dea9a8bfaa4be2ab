/*
 * Turns UTF-8 text into code points for the host font, and draws text, labels, buttons and RGB
 * pictures onto a pixel buffer. Both measuring and drawing decode the text the same way and use
 * HostFont's one instance, so a measured width matches the text drawn.
 */
#include "viewer/window_paint.h"

#include "simhost/host_font.h"

namespace flexhost {

namespace {

// Code points of a UTF-8 text; a broken sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // 110xxxxx, 1110xxxx and 11110xxx lead bytes take 1, 2 or 3 continuation bytes; a lone
    // continuation byte or 0xF8 and above gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // A sequence that would run past the end also becomes U+FFFD.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = U+00E9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3F);
    }
    out += ok ? c : U'\uFFFD';
    // After a bad continuation only the lead is skipped, so the next byte is read again as a
    // possible lead.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace

void drawText(simhost::PixelBuffer& canvas, const std::string& utf8, simhost::Rgb color, int x, int y) {
  simhost::HostFont::instance().draw(canvas, decodeUtf8(utf8), color, x, y);
}

int textWidth(const std::string& utf8) { return simhost::HostFont::instance().width(decodeUtf8(utf8)); }

void drawLabel(simhost::PixelBuffer& canvas, simhost::Rect r, const std::string& utf8, simhost::Rgb color,
               bool centred) {
  // Text wider than r starts left of r.x when centred.
  const int x = centred ? r.x + (r.w - textWidth(utf8)) / 2 : r.x + 6;
  drawText(canvas, utf8, color, x, r.y + (r.h - simhost::kTextHeight) / 2);
}

void drawButton(simhost::PixelBuffer& canvas, simhost::Rect r, const std::string& caption, bool on) {
  canvas.fill(r, on ? window_colors::kFaceLit : window_colors::kFace);
  canvas.outline(r, window_colors::kEdge);
  drawLabel(canvas, r, caption, window_colors::kText, true);
}

void pasteImage(simhost::PixelBuffer& canvas, const Image& image, int x, int y) {
  for (int row = 0; row < image.height; ++row) {
    // Rows are packed at three bytes a pixel with no padding; size_t keeps the offset from
    // overflowing int.
    const std::uint8_t* p = &image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) * 3];
    for (int column = 0; column < image.width; ++column, p += 3) canvas.set(x + column, y + row, {p[0], p[1], p[2]});
  }
}

}  // namespace flexhost
