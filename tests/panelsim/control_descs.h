#pragma once
// Descriptions of toolkit controls for panels built in tests, one helper per
// kind, so a test reads as the list of what its panel holds.

#include <vector>

#include "panel/builtin_glyphs.h"
#include "panel/control_desc.h"
#include "panel/controls/button_control.h"
#include "simhost/host.h"

namespace panelsim {

inline ControlDesc buttonDesc(int id, const char* caption, int options, int layout = 0, int width = 0,
                              const GlyphDesc* glyph = nullptr) {
  ControlDesc d;
  d.id = id;
  d.typeCode = CONTROL_BUTTON;
  d.label = caption;
  d.width = width;
  d.layoutFlags = layout;
  d.words[0].global = &simhost::Host::global;
  d.words[1].number = options;
  d.words[2].pointer = glyph;
  return d;
}

// A host control of a standard kind, bound to value, aligned on the label column, ending its row.
inline ControlDesc standardDesc(int id, int typeCode, const char* label, void* value, int flags = CONTROL_KEEP_BOUND,
                                int width = 0) {
  ControlDesc d;
  d.id = id;
  d.typeCode = typeCode;
  d.label = label;
  d.value = value;
  d.flags = flags;
  d.width = width;
  d.layoutFlags = LAYOUT_END_ROW | LAYOUT_LABEL_COLUMN;
  return d;
}

inline ControlDesc separatorDesc(int id) {
  ControlDesc d;
  d.id = id;
  d.typeCode = CONTROL_SEPARATOR;
  return d;
}

// The description array ends with a negative id.
inline std::vector<ControlDesc> ended(std::vector<ControlDesc> descs) {
  descs.emplace_back();
  return descs;
}

// A built-in glyph handed over as a button's own glyph.
inline GlyphDesc glyphDesc(int number) {
  const Glyph& g = builtInGlyph(number);
  GlyphDesc d;
  d.pixels = g.pixels().data();
  d.width = g.width();
  d.height = g.height();
  return d;
}

}  // namespace panelsim
