#pragma once
// The host's panel font: DejaVu Sans through FreeType (through GDI on
// Windows) at the host's text height, with VL Gothic for the Japanese characters DejaVu lacks (the
// module's messages are Japanese). Module texts are code page 932; they are
// decoded to Unicode here, and a character neither font has is drawn as a box
// of a full-width character's width so that the layout stays honest.

#include <map>
#include <string>
#include <vector>

#include "simhost/pixel_buffer.h"

namespace simhost {

// Where the font is looked for (Debian package fonts-dejavu-core).
inline constexpr const char* kHostFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Where the Japanese font is looked for (Debian package fonts-vlgothic); without
// it Japanese characters are boxes.
inline constexpr const char* kJapaneseFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
// Height of one line of panel text, what the display metrics report.
inline constexpr int kTextHeight = 13;

// Code points of a code page 932 text; an undecodable byte becomes U+FFFD.
std::u32string decodeCp932Codepoints(const char* text);

class HostFont {
 public:
  // The process's one font, loaded at the first use.
  static const HostFont& instance();

  bool loaded() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }  // why the font is missing; every glyph is then a box

  // Pixels from the pen start to the end of the last advance.
  int width(const std::u32string& text) const;
  int width(const char* cp932) const { return width(decodeCp932Codepoints(cp932)); }
  // Draws with the top of the text line at y (the baseline is y + ascent()).
  void draw(PixelBuffer& target, const std::u32string& text, Rgb color, int x, int y) const;
  void draw(PixelBuffer& target, const char* cp932, Rgb color, int x, int y) const {
    draw(target, decodeCp932Codepoints(cp932), color, x, y);
  }
  int ascent() const { return ascent_; }
  // True when the font, or the Japanese font, has a glyph for c.
  bool has(char32_t c) const;
  bool hasJapanese() const { return japanese_ != nullptr; }

  HostFont(const HostFont&) = delete;
  HostFont& operator=(const HostFont&) = delete;
  ~HostFont();

 private:
  HostFont();
  struct Glyph {
    bool missing = false;
    int advance = 0;
    int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
    int width = 0, rows = 0;
    std::vector<std::uint8_t> coverage;  // width * rows, 0 or 255 (monochrome)
  };
  const Glyph& glyph(char32_t c) const;
  Glyph render(char32_t c) const;  // through the platform's rasteriser


  void* library_ = nullptr;  // FT_Library (Windows: the HDC that renders)
  void* face_ = nullptr;     // FT_Face (Windows: HFONT)
  void* japanese_ = nullptr; // FT_Face (Windows: HFONT), for what face_ lacks; null when not installed
  std::string error_;
  int ascent_ = 10;
  int pixelSize_ = 11;
  mutable std::map<char32_t, Glyph> cache_;
};

}  // namespace simhost
