#pragma once
// Automatic layout of a panel's controls: rows from left to right, ended by
// layout flag 0x01, with the label column, fixed columns and restarts at the
// top that the other layout flags ask for.

#include <memory>
#include <vector>

#include "panel/control.h"

struct PanelSize {
  int width = 0;
  int height = 0;
};

// Places every control and returns the panel size; separators and tab strips
// are then stretched to the panel width.
PanelSize layoutControls(const std::vector<std::unique_ptr<Control>>& controls, int columnWidth,
                         int labelColumnWidth);

// The widest label among the controls aligned with the label column; 0 when none is.
int labelColumnFromLabels(const std::vector<std::unique_ptr<Control>>& controls);
