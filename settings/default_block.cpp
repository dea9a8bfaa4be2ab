/*
 * Writes and reads the settings of an instance that holds no data of its own: its item identifier,
 * an optional Panel block, and the terminator.
 */
#include "settings/default_block.h"

#include <cstdint>

void writeDefaultBlock(SettingsWriter& writer, LWItemID item, bool panelOpen, int panelX, int panelY) {
  // Identifiers are stored as signed decimal integers.
  writer.valueLine("itemID", "%d", static_cast<int>(itemIdSigned(item)));
  if (panelOpen) {
    writePanelStateBlock(writer, panelX, panelY);
  }
  writer.terminator();
}

DefaultBlock readDefaultBlock(SettingsReader& reader, LWItemID item) {
  DefaultBlock block;
  block.item = item;
  // Runs until "End All" or the end of the host's data, and skips every other key.
  while (reader.nextLine()) {
    if (reader.matches("itemID")) {
      block.item = reader.itemValue();
    } else if (reader.matches("Panel", LineKind::BlockOpen)) {
      // This consumes the block's lines up to its closer, so the loop resumes after it.
      readPanelStateBlock(reader, block.panel);
    }
  }
  return block;
}
