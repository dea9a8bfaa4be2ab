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
  size_ = ids.size();
  // Evenly stepping identifiers (a step of 0 would make every point the first).
  if (size_ >= 2) {
    const std::uintptr_t step = bitsOf(ids[1]) - bitsOf(ids[0]);
    bool even = step != 0;
    for (std::size_t i = 2; even && i < size_; ++i) {
      even = bitsOf(ids[i]) - bitsOf(ids[i - 1]) == step;
    }
    // A run that wraps around the address space would alias: kept as a table instead.
    if (even && (bitsOf(ids.back()) - bitsOf(ids.front())) / step == size_ - 1) {
      even_ = true;
      first_ = bitsOf(ids.front());
      step_ = step;
      nextBits_ = first_;
      return true;
    }
  }
  ids_ = std::move(ids);
  return true;
}

void PointIndex::clear() {
  size_ = 0;
  even_ = false;
  first_ = 0;
  step_ = 0;
  nextBits_ = 0;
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
  if (even_) {
    const std::uintptr_t offset = bitsOf(id) - first_;  // wraps for identifiers below the first
    if (offset % step_ != 0 || offset / step_ >= size_) {
      return kNone;
    }
    next_ = static_cast<std::size_t>(offset / step_) + 1;
    nextBits_ = bitsOf(id) + step_;
    return next_ - 1;
  }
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
