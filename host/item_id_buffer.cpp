/*
 * Keeps a grow-only array of item identifiers with a null after the last entry, so it can be
 * handed out as a zero-terminated list.
 */
#include "host/item_id_buffer.h"

#include <algorithm>
#include <limits>
#include <new>

bool ItemIdBuffer::clear(int entries) {
  if (capacity_ < entries) {
    entries_.reset();
    capacity_ = 0;
    count_ = 0;
    entries_.reset(new (std::nothrow) LWItemID[static_cast<std::size_t>(entries)]);
    if (!entries_) {
      return false;
    }
    capacity_ = entries;
  }
  std::fill_n(entries_.get(), capacity_, nullptr);
  count_ = 0;
  return true;
}

bool ItemIdBuffer::fill(const LWItemID* ids, int n) {
  if (n < 0 || (n > 0 && ids == nullptr)) {
    n = 0;
  }
  // Here n + 1 would overflow; the extra slot holds the terminator.
  if (n == std::numeric_limits<int>::max()) {
    return false;
  }
  if (!clear(n + 1)) {
    return false;
  }
  std::copy_n(ids, n, entries_.get());
  count_ = n;
  return true;
}

bool ItemIdBuffer::append(LWItemID id) {
  // For example, with capacity 4 three ids fit, leaving the last slot null.
  if (count_ + 1 >= capacity_) {
    return false;
  }
  entries_[static_cast<std::size_t>(count_++)] = id;
  return true;
}
