// The button family: each kind in its own style, glyphs, markers and alignments.

#include "cli/gallery/gallery.h"
#include "panel/builtin_glyphs.h"
#include "panel/controls/button_control.h"

namespace gallery {

namespace {

// d.pixels points into the glyph returned by builtInGlyph rather than copying its pixels.
GlyphDesc glyphOf(int number) {
  const Glyph& g = builtInGlyph(number);
  GlyphDesc d;
  d.pixels = g.pixels().data();
  d.width = g.width();
  d.height = g.height();
  return d;
}

// A button described as a panel describes it; glyph -1 for none.
Entry button(const char* name, const char* caption, int options, int width, int glyph = -1) {
  return {
      name,
      [=](const Context& c) {
        // `g` is local to this call, so the address put in words[2] is valid only while
        // fromDescription runs.
        const GlyphDesc g = glyph >= 0 ? glyphOf(glyph) : GlyphDesc{};
        ControlDesc d;
        d.id = 1;
        d.typeCode = CONTROL_BUTTON;
        d.label = caption;
        d.width = width;
        d.words[0].global = c.global;
        // Button kind, alignment, marker and style flags ORed together, as passed by each row
        // below.
        d.words[1].number = options;
        d.words[2].pointer = glyph >= 0 ? &g : nullptr;
        return fromDescription(c, d);
      },
      [](Control& control) {
        // Every button shows its pressed look by being set to value 1.
        const int pressed = 1;
        control.setValue(&pressed);
      },
  };
}

}  // namespace

// Each row shows the same button kind with a different caption, glyph, alignment or style; width
// 24 rows have no caption.
Section buttonSection() {
  return {
      "Buttons",
      {
          button("Push, style 0", "Set Rest Position", BUTTON_PUSH | BUTTON_CENTER, 120),
          button("Toggle, style 1", "Envelope", BUTTON_TOGGLE, 120, GLYPH_RIGHT),
          button("Drag, style 2", "Drag", BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL, 120),
          button("Latch, style 3", "Key", BUTTON_LATCH | BUTTON_CAPTION_FIRST, 120, GLYPH_KEY),
          button("Glyph only", "", BUTTON_PUSH | BUTTON_CENTER, 24, GLYPH_UP),
          button("Four-way drag", "", BUTTON_DRAG | BUTTON_MARKER_HORIZONTAL | BUTTON_MARKER_VERTICAL | BUTTON_CENTER,
                 24),
          button("Right-aligned, style 1", "Camera", BUTTON_PUSH | BUTTON_RIGHT | BUTTON_STYLE1, 120, GLYPH_CAMERA),
          button("Centred, style 3", "Object", BUTTON_PUSH | BUTTON_CENTER | BUTTON_STYLE3, 120, GLYPH_OBJECT),
      },
  };
}

}  // namespace gallery
