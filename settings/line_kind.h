#pragma once
// The kind of a settings line, told by its leading marker.

enum class LineKind : int {
  Any = 0,        // not a line kind: in matching it stands for every kind
  Plain = 1,      // no marker
  BlockOpen = 2,  // "{"
  BlockClose = 3, // "}"
  ListOpen = 4,   // "["
  ListClose = 5,  // "]"
  Hash = 6,       // "#"
};
