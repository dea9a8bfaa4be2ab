#pragma once
// ControlGroup: the controls of one page of a panel, switched together by a tab strip.

#include <vector>

class Control;

struct ControlGroup {
  int id = 0;
  std::vector<Control*> controls;  // in panel order; owned by the panel, not the group
};
