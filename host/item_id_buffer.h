#pragma once
// The zero-terminated list of item identifiers an instance hands the host
// from useItems. The entry after the last identifier is always zero.

#include <cstddef>
#include <memory>

#include "lwsdk/lw_types.h"

class ItemIdBuffer {
 public:
  // Stores ids[0..n) followed by zeros. Grows to n + 1 entries when smaller
  // (old contents are not kept); never shrinks. False, with the buffer left
  // empty, when the entries cannot be allocated.
  bool fill(const LWItemID* ids, int n);

  // Grows to at least entries when smaller, then zeroes every entry; count 0.
  bool clear(int entries);

  // Stores id after the last one, if a zero entry stays behind it.
  bool append(LWItemID id);

  const LWItemID* list() const { return entries_.get(); }
  int capacity() const { return capacity_; }
  int count() const { return count_; }

 private:
  int capacity_ = 0;
  std::unique_ptr<LWItemID[]> entries_;
  int count_ = 0;
};
