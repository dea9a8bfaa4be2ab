#include "render/image_text.h"

#include "render/drawn_text.h"
#include "simhost/host_font.h"

namespace flexhost {

void drawImageText(Image& image, const std::string& utf8, Color color, int x, int y) {
  const std::u32string text = decodeUtf8(utf8);
  const simhost::HostFont& font = simhost::HostFont::instance();
  // The font draws one colour and nothing else: whatever is not paper afterwards is ink.
  const simhost::Rgb paper{0, 0, 0};
  const simhost::Rgb ink{255, 255, 255};
  simhost::PixelBuffer canvas(font.width(text) + 2, simhost::kTextHeight + 4, paper);
  font.draw(canvas, text, ink, 1, 1);  // a glyph may reach a pixel left of its pen
  for (int row = 0; row < canvas.height(); ++row)
    for (int column = 0; column < canvas.width(); ++column)
      if (canvas.at(column, row) != paper) image.set(x + column - 1, y + row - 1, color);
}

int imageTextWidth(const std::string& utf8) { return simhost::HostFont::instance().width(decodeUtf8(utf8)); }

}  // namespace flexhost
