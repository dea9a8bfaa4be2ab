#include "deform/point_index.h"

#include <bit>
#include <new>
#include <stdexcept>

bool PointIndex::assign(std::vector<PointId> ids) {
  clear();
  // Places are kept in 32 bits, one more than the place.
  if (ids.size() >= 0xFFFFFFFFu) {
    return false;
  }
  ids_ = std::move(ids);
  return true;
}

void PointIndex::clear() {
  ids_.clear();
  ids_.shrink_to_fit();
  slots_.clear();
  slots_.shrink_to_fit();
  next_ = 0;
}

std::size_t PointIndex::hashOf(PointId id) {
  // Identifiers are often addresses or small counters: the multiply spreads
  // both over the high bits, which the table uses.
  return static_cast<std::size_t>((std::bit_cast<std::uintptr_t>(id) * 0x9E3779B97F4A7C15ull) >> 20);
}

bool PointIndex::buildSlots() {
  // At most half full, so a miss ends after a short run.
  const std::size_t size = std::bit_ceil(ids_.size() * 2 + 2);
  try {
    slots_.assign(size, 0);
  } catch (const std::bad_alloc&) {
    slots_.clear();
    return false;
  } catch (const std::length_error&) {
    slots_.clear();
    return false;
  }
  const std::size_t mask = size - 1;
  for (std::size_t place = 0; place < ids_.size(); ++place) {
    std::size_t s = hashOf(ids_[place]) & mask;
    while (slots_[s] != 0) {
      // A repeated identifier keeps its first place, as a scan in order would find it.
      if (ids_[slots_[s] - 1] == ids_[place]) {
        break;
      }
      s = (s + 1) & mask;
    }
    if (slots_[s] == 0) {
      slots_[s] = static_cast<std::uint32_t>(place + 1);
    }
  }
  return true;
}

std::size_t PointIndex::findOutOfOrder(PointId id) {
  if (ids_.empty() || (slots_.empty() && !buildSlots())) {
    return kNone;
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hashOf(id) & mask; slots_[s] != 0; s = (s + 1) & mask) {
    const std::size_t place = slots_[s] - 1;
    if (ids_[place] == id) {
      next_ = place + 1;
      return place;
    }
  }
  return kNone;
}
