#include "simhost/host_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace simhost {

std::u32string decodeCp932Codepoints(const char* text) {
  std::u32string out;
  if (!text || !*text) return out;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: show the bytes as Latin-1 rather than nothing.
    for (const char* p = text; *p; ++p) out += static_cast<char32_t>(static_cast<unsigned char>(*p));
    return out;
  }
  std::vector<char> in(text, text + std::strlen(text));
  char* src = in.data();
  std::size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    for (char* p = buf; p + 4 <= dst; p += 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(p);
      out += static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    }
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += U'\uFFFD';  // an undecodable byte, or a lead byte cut off at the end
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

const HostFont& HostFont::instance() {
  // Never destroyed: a host torn down by a static destructor (a benchmark's
  // scene, say) still draws panels while its module lets go of them, which
  // must not meet a font that static destruction already freed.
  static const HostFont* const font = new HostFont;
  return *font;
}

HostFont::HostFont() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error_ = "FreeType did not start";
    return;
  }
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, kHostFontPath, 0, &face) != 0) {
    error_ = std::string(kHostFontPath) + ": cannot load the panel font (install fonts-dejavu-core)";
    return;
  }
  // The largest size whose ascent and descent fit in one text line.
  for (int size = kTextHeight; size >= 6; --size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    pixelSize_ = size;
    ascent_ = ascent;
    if (ascent + descent <= kTextHeight) break;
  }
  face_ = face;
  FT_Face japanese = nullptr;
  if (FT_New_Face(library, kJapaneseFontPath, 0, &japanese) == 0) {
    FT_Set_Pixel_Sizes(japanese, 0, static_cast<FT_UInt>(pixelSize_));
    japanese_ = japanese;
  }
}

HostFont::~HostFont() {
  if (japanese_) FT_Done_Face(static_cast<FT_Face>(japanese_));
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool HostFont::has(char32_t c) const { return !glyph(c).missing; }

const HostFont::Glyph& HostFont::glyph(char32_t c) const {
  if (auto it = cache_.find(c); it != cache_.end()) return it->second;
  Glyph g;
  auto face = static_cast<FT_Face>(face_);
  FT_UInt index = face ? FT_Get_Char_Index(face, c) : 0;
  if (index == 0 && japanese_ != nullptr) {
    face = static_cast<FT_Face>(japanese_);
    index = FT_Get_Char_Index(face, c);
  }
  // Monochrome rendering: every text pixel is exactly the colour asked for,
  // so a picture test can find text by its palette colour.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    g.missing = true;
    g.advance = pixelSize_;  // the width of a full-width character
  } else {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
    for (int j = 0; j < g.rows; ++j)
      for (int i = 0; i < g.width; ++i) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(j) * bm.pitch;
        bool on = false;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          on = (row[i >> 3] & (0x80 >> (i & 7))) != 0;
        else
          on = row[i] >= 128;
        g.coverage[static_cast<std::size_t>(j * g.width + i)] = on ? 255 : 0;
      }
  }
  return cache_.emplace(c, std::move(g)).first->second;
}

int HostFont::width(const std::u32string& text) const {
  int w = 0;
  for (char32_t c : text) w += glyph(c).advance;
  return w;
}

void HostFont::draw(PixelBuffer& target, const std::u32string& text, Rgb color, int x, int y) const {
  const int baseline = y + ascent_;
  for (char32_t c : text) {
    const Glyph& g = glyph(c);
    if (g.missing) {
      // A box one pixel inside the advance, from the cap line to the baseline.
      target.outline({x + 1, baseline - ascent_ + 2, g.advance - 2, ascent_ - 2}, color);
    } else {
      for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.width; ++i)
          if (g.coverage[static_cast<std::size_t>(j * g.width + i)]) target.set(x + g.left + i, baseline - g.top + j, color);
    }
    x += g.advance;
  }
}

}  // namespace simhost
