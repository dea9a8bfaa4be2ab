#include "simhost/host_font.h"

#ifdef _WIN32
#include <windows.h>

#include <cmath>
#include <optional>
#else
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include "simhost/code_page.h"
#include "simhost/host_generation.h"

namespace simhost {

std::u32string decodeCp932Codepoints(const char* text) { return hostTextToCodepoints(text); }

const HostFont& HostFont::instance() {
  // Never destroyed: a host torn down by a static destructor (a benchmark's
  // scene, say) still draws panels while its module lets go of them, which
  // must not meet a font that static destruction already freed.
  static const HostFont* const font = new HostFont;
  return *font;
}

#ifdef _WIN32

// Windows: the system's own rasteriser (GDI), monochrome as FreeType's is
// here, with DejaVu Sans and VL Gothic when their files are there (under
// Wine they are the build machine's) and the system's fonts otherwise.

namespace {

std::wstring widened(const std::string& path) {
  return std::wstring(path.begin(), path.end());  // the font paths are ASCII
}

// A font file for this process only; false when the file is not there.
bool addPrivateFont(const char* path) {
  for (const std::string& candidate : {std::string(path), "Z:" + std::string(path)}) {
    if (AddFontResourceExW(widened(candidate).c_str(), FR_PRIVATE, nullptr) > 0) return true;
  }
  return false;
}

HFONT makeFont(const wchar_t* face, int pixelSize) {
  // A negative height asks for the em size in pixels, as FT_Set_Pixel_Sizes does.
  return CreateFontW(-pixelSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                     CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, face);
}

// A big-endian 16-bit value of one of the font file's tables.
std::optional<int> fontTableValue(HDC dc, const char (&tag)[5], DWORD offset, bool isSigned) {
  const DWORD table = static_cast<DWORD>(tag[0]) | static_cast<DWORD>(tag[1]) << 8 | static_cast<DWORD>(tag[2]) << 16 |
                      static_cast<DWORD>(tag[3]) << 24;
  unsigned char bytes[2];
  if (GetFontData(dc, table, offset, bytes, 2) != 2) return std::nullopt;
  const int value = bytes[0] << 8 | bytes[1];
  return isSigned && value >= 0x8000 ? value - 0x10000 : value;
}

bool fontHas(HDC dc, HFONT font, char32_t c) {
  if (c > 0xFFFF) return false;
  SelectObject(dc, font);
  const wchar_t unit = static_cast<wchar_t>(c);
  WORD index = 0xFFFF;
  return GetGlyphIndicesW(dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
}

}  // namespace

HostFont::HostFont() {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    error_ = "no device context for the panel font";
    return;
  }
  library_ = dc;
  const bool dejaVu = addPrivateFont(kHostFontPath);
  const wchar_t* face = dejaVu ? L"DejaVu Sans" : L"Arial";
  // The largest size whose ascent and descent fit in one text line. They are
  // the font's own line metrics scaled and rounded up, as FreeType has them,
  // so that the text takes the size it takes on Linux.
  HFONT font = nullptr;
  for (int size = kTextHeight; size >= 6; --size) {
    if (font != nullptr) DeleteObject(font);
    font = makeFont(face, size);
    if (font == nullptr) break;
    SelectObject(dc, font);
    TEXTMETRICW metrics;
    if (!GetTextMetricsW(dc, &metrics)) break;
    int ascent = metrics.tmAscent, descent = metrics.tmDescent;
    const std::optional<int> unitsPerEm = fontTableValue(dc, "head", 18, false);
    const std::optional<int> lineAscent = fontTableValue(dc, "hhea", 4, true);
    const std::optional<int> lineDescent = fontTableValue(dc, "hhea", 6, true);
    if (unitsPerEm && *unitsPerEm > 0 && lineAscent && lineDescent) {
      ascent = static_cast<int>(std::ceil(static_cast<double>(*lineAscent) * size / *unitsPerEm));
      descent = static_cast<int>(std::ceil(static_cast<double>(-*lineDescent) * size / *unitsPerEm));
    }
    pixelSize_ = size;
    ascent_ = ascent;
    if (ascent + descent <= kTextHeight) break;
  }
  if (font == nullptr) {
    error_ = "cannot make the panel font";
    return;
  }
  face_ = font;
  const bool vlGothic = addPrivateFont(kJapaneseFontPath);
  japanese_ = makeFont(vlGothic ? L"VL Gothic" : L"MS Gothic", pixelSize_);
}

HostFont::~HostFont() {
  if (japanese_) DeleteObject(static_cast<HFONT>(japanese_));
  if (face_) DeleteObject(static_cast<HFONT>(face_));
  if (library_) DeleteDC(static_cast<HDC>(library_));
}

HostFont::Glyph HostFont::render(char32_t c) const {
  Glyph g;
  auto dc = static_cast<HDC>(library_);
  HFONT font = nullptr;
  if (face_ != nullptr && fontHas(dc, static_cast<HFONT>(face_), c)) font = static_cast<HFONT>(face_);
  else if (japanese_ != nullptr && fontHas(dc, static_cast<HFONT>(japanese_), c)) font = static_cast<HFONT>(japanese_);
  GLYPHMETRICS metrics;
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  DWORD size = GDI_ERROR;
  if (font != nullptr) {
    SelectObject(dc, font);
    size = GetGlyphOutlineW(dc, static_cast<UINT>(c), GGO_BITMAP, &metrics, 0, nullptr, &identity);
  }
  if (size == GDI_ERROR) {
    g.missing = true;
    g.advance = pixelSize_;  // the width of a full-width character
    return g;
  }
  g.advance = metrics.gmCellIncX;
  if (size == 0) return g;  // a blank such as the space: an advance and no pixels
  std::vector<std::uint8_t> bits(size);
  GetGlyphOutlineW(dc, static_cast<UINT>(c), GGO_BITMAP, &metrics, size, bits.data(), &identity);
  g.left = metrics.gmptGlyphOrigin.x;
  g.top = metrics.gmptGlyphOrigin.y;
  g.width = static_cast<int>(metrics.gmBlackBoxX);
  g.rows = static_cast<int>(metrics.gmBlackBoxY);
  const int pitch = ((g.width + 31) / 32) * 4;  // rows of whole DWORDs
  g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
  for (int j = 0; j < g.rows; ++j)
    for (int i = 0; i < g.width; ++i) {
      const std::uint8_t byte = bits[static_cast<std::size_t>(j * pitch + (i >> 3))];
      if ((byte & (0x80 >> (i & 7))) != 0) g.coverage[static_cast<std::size_t>(j * g.width + i)] = 255;
    }
  return g;
}

#else

// Linux: FreeType.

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

HostFont::Glyph HostFont::render(char32_t c) const {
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
  return g;
}

#endif  // _WIN32

bool HostFont::has(char32_t c) const { return !glyph(c).missing; }

const HostFont::Glyph& HostFont::glyph(char32_t c) const {
  if (auto it = cache_.find(c); it != cache_.end()) return it->second;
  return cache_.emplace(c, render(c)).first->second;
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
