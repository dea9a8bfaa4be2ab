/*
 * Writes and reads the Panel block. openPanelStateBlock writes the opener and the three keys but
 * leaves the block open, so writePanelStateBlock only adds the closer.
 */
#include "settings/panel_state.h"

void openPanelStateBlock(SettingsWriter& writer, int x, int y) {
  writer.openBlock("Panel");
  // "open" is written as 1 here, whatever the caller's state.
  writer.valueLine("open", "%d", 1);
  writer.valueLine("x", "%d", x);
  writer.valueLine("y", "%d", y);
}

void writePanelStateBlock(SettingsWriter& writer, int x, int y) {
  openPanelStateBlock(writer, x, y);
  writer.closeBlock();
}

bool readPanelStateLine(const SettingsReader& reader, PanelState& state) {
  if (reader.matches("open")) {
    state.open = reader.intValue();
  } else if (reader.matches("x")) {
    state.x = reader.intValue();
  } else if (reader.matches("y")) {
    state.y = reader.intValue();
  } else {
    return false;
  }
  return true;
}

void readPanelStateBlock(SettingsReader& reader, PanelState& state) {
  // If "End All" turns up before the closer, the reader stays ended, and that also stops the
  // caller's loop.
  while (reader.nextLine() && !reader.matches(nullptr, LineKind::BlockClose)) {
    readPanelStateLine(reader, state);
  }
}
