#pragma once
// ControlRegistry: turns a control type code into a new control by calling
// the factory registered for it. Every code with bit 0x10000000 is one of the
// host's own controls and shares the single entry 0x10000000.

#include <vector>

#include "lwsdk/lw_types.h"
#include "panel/control.h"

class ControlRegistry {
 public:
  struct Entry {
    int typeCode;             // 0 ends a table
    ControlFactory factory;
  };

  // Empties the list, then appends each pair of the table up to the one with code 0.
  void fill(const Entry* table);
  void clear();
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

  // A new control of the type, or null when its factory cannot allocate.
  // Throws std::runtime_error("None Register Control") when no entry serves the
  // code; callers at the host boundary must catch it.
  Control* create(int typeCode, GlobalFunc global) const;

  // The code the entries are searched for.
  static int lookupCode(int typeCode);

 private:
  std::vector<Entry> entries_;  // in table order; the first match wins
};
