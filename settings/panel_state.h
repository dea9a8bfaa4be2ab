#pragma once
// The "Panel" block: whether an instance's option panel was open when the
// scene was saved, and where.

#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

struct PanelState {
  int open = 0;
  int x = 0;
  int y = 0;
};

// Writes the opener and "open", "x", "y"; the caller may add keys of its own
// and then closes the block with closeBlock().
void openPanelStateBlock(SettingsWriter& writer, int x, int y);

// The whole block: opener, "open", "x", "y", closer.
void writePanelStateBlock(SettingsWriter& writer, int x, int y);

// Takes "open", "x" or "y" from the reader's current line; false for any other key.
bool readPanelStateLine(const SettingsReader& reader, PanelState& state);

// After a "Panel" opener: reads the block's lines up to its closer (or the
// end of the settings), keeping "open", "x" and "y".
void readPanelStateBlock(SettingsReader& reader, PanelState& state);
