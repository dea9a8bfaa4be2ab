#pragma once
// ControlDesc: one control of a panel or dialog described as data. Panels are
// arrays of these, ended by a record with a negative id.

#include <cstdint>

#include "lwsdk/lw_types.h"

// One per-type word (16 to 21): a number, a pointer or the global lookup.
union ControlWord {
  std::intptr_t number;
  const void* pointer;
  GlobalFunc global;
};

struct ControlDesc {
  int id = -1;                 // word 0: unique within the panel; negative ends an array
  int typeCode = 0;            // word 1: ControlTypeCode or a standard kind (bit 0x10000000)
  const char* label = nullptr; // word 2: may be null or empty
  std::intptr_t word3 = 0;     // word 3: not read by the base
  void* value = nullptr;       // word 4: bound variable; its type depends on the control
  int flags = 0;               // word 5: ControlFlags
  double minimum = 0.0;        // words 6-7
  double maximum = 0.0;        // words 8-9
  int width = 0;               // word 10: 0 lets the control choose
  int height = 0;              // word 11: 0 lets the control choose
  int initialState = 0;        // word 12: ControlState
  int layoutFlags = 0;         // word 13: LayoutFlags
  int x = 0, y = 0;            // words 14, 15
  ControlWord words[6] = {};   // words 16-21; for self-drawn controls word 16 is the global lookup
};

// Bits of ControlDesc::flags.
enum ControlFlags : int {
  CONTROL_KEEP_BOUND = 0x02,  // push the bound variable in after creation; pull it before each event
  CONTROL_CLAMP_MIN = 0x04,
  CONTROL_CLAMP_MAX = 0x08,
};

// Bits of ControlDesc::layoutFlags, read by the panel layout.
enum LayoutFlags : int {
  LAYOUT_END_ROW = 0x01,
  LAYOUT_LABEL_COLUMN = 0x02,
  LAYOUT_COLUMN = 0x04,
  LAYOUT_TOP = 0x08,
};

// Control state: one word serves visibility and enabling.
enum ControlState : int {
  STATE_NORMAL = 0,
  STATE_GHOSTED = 1,
  STATE_HIDDEN = 2,
};

// Type codes of the toolkit's controls. Any code with bit 0x10000000 is a
// standard (host) control; the self-drawn codes are matched whole.
enum ControlTypeCode : int {
  CONTROL_STANDARD = 0x10000000,
  CONTROL_SEPARATOR = 0x20001001,
  CONTROL_COLUMN_LIST = 0x20000002,
  CONTROL_PROGRESS_BAR = 0x20000005,
  CONTROL_ITEM_PICKER = 0x20000006,
  CONTROL_BUTTON = 0x20000007,
  CONTROL_VMAP_POPUP = 0x20000008,
  CONTROL_PARAMETER = 0x2000000a,
  CONTROL_TAB_STRIP = 0x2000000b,
};
