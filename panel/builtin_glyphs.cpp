/*
 * Keeps the built-in glyphs and the digit font as character pictures, checks at compile time that
 * each picture has width times height pixels made only of X, o and dots, and turns them into Glyph
 * objects the first time each lookup function runs. builtInGlyph and digitGlyph index the built
 * tables by number and return one shared empty glyph when the number is out of range. The returned
 * references stay valid for the rest of the program, because both tables and the empty glyph are
 * static.
 */
#include "panel/builtin_glyphs.h"

#include <array>
#include <string_view>

namespace {

// One picture per glyph, one source line per row: X first colour,
// o second colour, . transparent.
struct Picture {
  int width;
  int height;
  // Rows are joined with no separator, top row first, so pixel (x, y) is character y * width + x.
  std::string_view rows;
};

// Length comes first, so a missing or extra row fails before any character is checked; for example
// the 10 x 8 check mark must be exactly 80 characters.
constexpr bool wellFormed(const Picture& picture) {
  if (picture.rows.size() != static_cast<std::size_t>(picture.width * picture.height)) return false;
  for (char c : picture.rows) {
    if (c != 'X' && c != 'o' && c != '.') return false;
  }
  return true;
}

// Declared constexpr so the static_asserts below can run it over a whole table while compiling.
template <std::size_t N>
constexpr bool allWellFormed(const std::array<Picture, N>& pictures) {
  for (const Picture& picture : pictures) {
    if (!wellFormed(picture)) return false;
  }
  return true;
}

// Entry order follows the BuiltInGlyph numbers, because builtInGlyph uses the number directly as
// the index.
constexpr std::array<Picture, BUILT_IN_GLYPH_COUNT> kGlyphPictures = {{
    {10, 8,  // 0 check mark
     ".........X"
     "........XX"
     ".......XX."
     "XX....XX.."
     "XXX..XX..."
     ".XXXXX...."
     "..XXX....."
     "...X......"},
    {7, 2,  // 1 bar
     "XXXXXXX"
     "XXXXXXX"},
    {7, 4,  // 2 up arrow
     "...X..."
     "..XXX.."
     ".XXXXX."
     "XXXXXXX"},
    {7, 4,  // 3 down arrow
     "XXXXXXX"
     ".XXXXX."
     "..XXX.."
     "...X..."},
    {4, 7,  // 4 left arrow
     "...X"
     "..XX"
     ".XXX"
     "XXXX"
     ".XXX"
     "..XX"
     "...X"},
    {4, 7,  // 5 right arrow
     "X..."
     "XX.."
     "XXX."
     "XXXX"
     "XXX."
     "XX.."
     "X..."},
    {9, 9,  // 6 object
     "..XXXXXXX"
     ".XoooooXX"
     "XXXXXXXoX"
     "Xo....XoX"
     "XoooooXoX"
     "XoooooXoX"
     "XoooooXoX"
     "XoooooXX."
     "XXXXXXX.."},
    {9, 9,  // 7 bone
     "..X......"
     ".XoX....."
     "XooX....."
     ".XXoX...."
     "...XoX..."
     "....XoXX."
     ".....XooX"
     ".....XoX."
     "......X.."},
    {9, 9,  // 8 light
     "........X"
     ".......X."
     "XXXXXXX.."
     "XoooooX.."
     "XoooooX.."
     "XoooooX.."
     "XXXXXXX.."
     ".......X."
     "........X"},
    {11, 9,  // 9 camera
     ".XXX.XXX..."
     "XoooXoooX.."
     "XoooooooX.."
     "XoooooooX.."
     ".XXXXXXX..."
     ".XoooooX..X"
     ".XoooooXXXX"
     ".XoooooX..X"
     ".XXXXXXX..."},
    {11, 11,  // 10 four-way drag marker
     ".....X....."
     "....XXX...."
     "...XXXXX..."
     "..X.....X.."
     ".XX.....XX."
     "XXX.....XXX"
     ".XX.....XX."
     "..X.....X.."
     "...XXXXX..."
     "....XXX...."
     ".....X....."},
    {10, 7,  // 11 horizontal drag marker
     "...X..X..."
     "..XX..XX.."
     ".XXX..XXX."
     "XXXX..XXXX"
     ".XXX..XXX."
     "..XX..XX.."
     "...X..X..."},
    {7, 10,  // 12 vertical drag marker
     "...X..."
     "..XXX.."
     ".XXXXX."
     "XXXXXXX"
     "......."
     "......."
     "XXXXXXX"
     ".XXXXX."
     "..XXX.."
     "...X..."},
    {5, 12,  // 13 key
     ".XXX."
     "XX.XX"
     "X...X"
     "XX.XX"
     ".XXX."
     "..X.."
     "..X.."
     "..X.."
     "..X.."
     "XXX.."
     "..X.."
     ".XX.."},
}};
// A malformed picture stops the build here rather than producing a wrong glyph at run time.
static_assert(allWellFormed(kGlyphPictures), "every glyph picture has width x height pixels");

// The rightmost column of every digit is blank, so a pen stepping kDigitAdvance (6) leaves one
// pixel between digits.
constexpr std::array<Picture, 10> kDigitPictures = {{
    {6, 9,  // 0
     ".XXX.."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     ".XXX.."},
    {6, 9,  // 1
     "..X..."
     "XXX..."
     "..X..."
     "..X..."
     "..X..."
     "..X..."
     "..X..."
     "..X..."
     "..X..."},
    {6, 9,  // 2
     ".XXX.."
     "X...X."
     "X...X."
     "....X."
     "...X.."
     "..X..."
     ".X...."
     "X....."
     "XXXXX."},
    {6, 9,  // 3
     ".XXX.."
     "X...X."
     "X...X."
     "....X."
     "...X.."
     "....X."
     "X...X."
     "X...X."
     ".XXX.."},
    {6, 9,  // 4
     "...X.."
     "..XX.."
     "..XX.."
     ".X.X.."
     ".X.X.."
     "X..X.."
     "XXXXX."
     "...X.."
     "...X.."},
    {6, 9,  // 5
     "XXXXX."
     "X....."
     "X....."
     "XXXX.."
     "X...X."
     "....X."
     "X...X."
     "X...X."
     ".XXX.."},
    {6, 9,  // 6
     "..XX.."
     ".X..X."
     "X....."
     "XXXX.."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     ".XXX.."},
    {6, 9,  // 7
     "XXXXX."
     "....X."
     "....X."
     "...X.."
     "...X.."
     "...X.."
     "..X..."
     "..X..."
     "..X..."},
    {6, 9,  // 8
     ".XXX.."
     "X...X."
     "X...X."
     "X...X."
     ".XXX.."
     "X...X."
     "X...X."
     "X...X."
     ".XXX.."},
    {6, 9,  // 9
     ".XXX.."
     "X...X."
     "X...X."
     "X...X."
     "X...X."
     ".XXXX."
     "....X."
     "X..X.."
     ".XX..."},
}};
static_assert(allWellFormed(kDigitPictures), "every digit picture is 6 x 9");

// Converts the pictures in index order, so glyph i always comes from picture i; width and height
// go with the row pointer to bound the picture.
template <std::size_t N>
std::array<Glyph, N> build(const std::array<Picture, N>& pictures) {
  std::array<Glyph, N> glyphs;
  for (std::size_t i = 0; i < N; ++i) {
    glyphs[i] = Glyph::fromPicture(pictures[i].width, pictures[i].height, pictures[i].rows.data());
  }
  return glyphs;
}

// A namespace-scope empty glyph, so an out-of-range lookup can still return a reference that stays
// valid.
const Glyph kNoGlyph;

}  // namespace

const Glyph& builtInGlyph(int number) {
  // Built at the first use; the panels run on one thread.
  static const std::array<Glyph, BUILT_IN_GLYPH_COUNT> glyphs = build(kGlyphPictures);
  // The table is built even when the number is rejected; for example, both 14 and -1 give
  // kNoGlyph.
  if (number < 0 || number >= BUILT_IN_GLYPH_COUNT) return kNoGlyph;
  return glyphs[static_cast<std::size_t>(number)];
}

const Glyph& digitGlyph(int digit) {
  static const std::array<Glyph, 10> glyphs = build(kDigitPictures);
  // Takes one digit only; for example, 10 gives the empty glyph, so a caller drawing a number must
  // split it into its digits.
  if (digit < 0 || digit > 9) return kNoGlyph;
  return glyphs[static_cast<std::size_t>(digit)];
}
