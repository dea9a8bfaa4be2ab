#include "deform/place_table.h"

#include <algorithm>
#include <bit>
#include <new>
#include <stdexcept>

namespace {

enum Kind : std::int32_t { kInside, kBefore, kAfter, kAlongLength };

template <class T>
bool assignFilled(std::vector<T>& v, std::size_t n, T value) {
  try {
    v.assign(n, value);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  v.clear();
  return false;
}

}  // namespace

std::uint64_t PlaceTable::hashOf(const Key& key) {
  // splitmix64's finaliser over the fields mixed together.
  std::uint64_t x = key.bits ^ key.restUp * 0x9e3779b97f4a7c15ull ^ key.restRight * 0xc2b2ae3d27d4eb4full ^
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.kind)) << 32 |
                     static_cast<std::uint32_t>(key.segment));
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

PlaceTable::Key PlaceTable::keyOf(const PointBinding& b, bool fixLength) {
  Key key{std::bit_cast<std::uint64_t>(b.param), std::bit_cast<std::uint64_t>(b.restScaleUp),
          std::bit_cast<std::uint64_t>(b.restScaleRight), kInside, b.segmentIndex};
  if (fixLength) {
    key.bits = std::bit_cast<std::uint64_t>(b.arcLength);
    key.kind = kAlongLength;
    key.segment = 0;
  } else if ((b.flags & kBindingBeforeStart) != 0) {  // the per-point path's tests, in its order
    key.kind = kBefore;
    key.segment = 0;
  } else if ((b.flags & kBindingAfterEnd) != 0) {
    key.kind = kAfter;
    key.segment = 0;
  }
  return key;
}

PointBinding PlaceTable::bindingOf(const Key& key) {
  PointBinding b;
  b.flags = kBindingBound | (key.kind == kBefore ? kBindingBeforeStart : 0) |
            (key.kind == kAfter ? kBindingAfterEnd : 0);
  b.segmentIndex = key.segment;
  b.param = std::bit_cast<double>(key.bits);
  b.arcLength = b.param;
  b.restScaleUp = std::bit_cast<double>(key.restUp);
  b.restScaleRight = std::bit_cast<double>(key.restRight);
  return b;
}

bool PlaceTable::reset(std::size_t pointCount) {
  keys_.clear();
  entries_.clear();
  slots_.clear();
  evaluated_ = 0;
  rebound_ = 0;
  rebuildPending_ = true;
  if (pointCount == 0) {
    // A link that lets go of its mesh gives the memory back.
    placeOf_.clear();
    placeOf_.shrink_to_fit();
    keys_.shrink_to_fit();
    entries_.shrink_to_fit();
    slots_.shrink_to_fit();
    return true;
  }
  return assignFilled(placeOf_, pointCount, kNoPlace);
}

void PlaceTable::clear() {
  keys_.clear();
  std::fill(slots_.begin(), slots_.end(), kNoPlace);
  std::fill(placeOf_.begin(), placeOf_.end(), kNoPlace);
  evaluated_ = 0;
  rebound_ = 0;
  rebuildPending_ = true;
}

bool PlaceTable::growSlots() {
  std::vector<std::uint32_t> grown;
  if (!assignFilled(grown, std::max<std::size_t>(64, 2 * slots_.size()), kNoPlace)) {
    return false;
  }
  const std::size_t mask = grown.size() - 1;
  for (std::uint32_t k = 0; k < keys_.size(); ++k) {
    std::size_t i = hashOf(keys_[k]) & mask;
    while (grown[i] != kNoPlace) {
      i = (i + 1) & mask;
    }
    grown[i] = k;
  }
  slots_.swap(grown);
  return true;
}

std::uint32_t PlaceTable::find(const Key& key) {
  // At most half the slots in use, so every probe ends soon at an empty one.
  if (2 * (keys_.size() + 1) > slots_.size() && !growSlots()) {
    return kNoPlace;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashOf(key) & mask;
  for (; slots_[i] != kNoPlace; i = (i + 1) & mask) {
    if (keys_[slots_[i]] == key) {
      return slots_[i];
    }
  }
  if (keys_.size() >= kNoPlace) {
    return kNoPlace;
  }
  try {
    keys_.push_back(key);
  } catch (const std::bad_alloc&) {
    return kNoPlace;  // the point keeps the per-point path
  }
  slots_[i] = static_cast<std::uint32_t>(keys_.size() - 1);
  return slots_[i];
}

void PlaceTable::assign(std::size_t point, const PointBinding& b, bool fixLength) {
  if (point >= placeOf_.size()) {
    return;
  }
  if (placeOf_[point] != kNoPlace) {
    ++rebound_;  // its old place may now be used by no point
  }
  placeOf_[point] = kNoPlace;
  if (keys_.empty()) {
    fixLength_ = fixLength;
  }
  // Under another mapping than the keys were made for, the next evaluate()
  // rebuilds every place anyway.
  if ((b.flags & kBindingBound) != 0 && fixLength == fixLength_) {
    placeOf_[point] = find(keyOf(b, fixLength));
  }
}

void PlaceTable::rebuild(const std::vector<PointBinding>& bindings, bool fixLength) {
  keys_.clear();
  std::fill(slots_.begin(), slots_.end(), kNoPlace);
  fixLength_ = fixLength;
  rebound_ = 0;
  rebuildPending_ = false;
  const std::size_t n = std::min(bindings.size(), placeOf_.size());
  for (std::size_t i = 0; i < n; ++i) {
    placeOf_[i] = (bindings[i].flags & kBindingBound) != 0 ? find(keyOf(bindings[i], fixLength)) : kNoPlace;
  }
}

void PlaceTable::evaluate(const LinkedSpline& spline, const std::vector<PointBinding>& bindings) {
  evaluated_ = 0;
  if (placeOf_.size() != bindings.size() && !reset(bindings.size())) {
    return;
  }
  // Rebuilding costs a look-up per point; orphaned places cost a frame each at
  // every time step. Rebuild once they may be a good part of the table.
  const bool manyOrphans = 2 * rebound_ > keys_.size() && 16 * rebound_ > placeOf_.size();
  if (rebuildPending_ || spline.fixLength != fixLength_ || manyOrphans) {
    rebuild(bindings, spline.fixLength);
  }
  // Where nearly every point has a place of its own, evaluating the places
  // first saves nothing and costs a look-up per point: every point then takes
  // the per-point path.
  if (spline.currentChain == nullptr || 5 * keys_.size() > 4 * placeOf_.size()) {
    return;
  }
  try {
    entries_.resize(keys_.size());
  } catch (const std::bad_alloc&) {
    entries_.clear();
    return;  // every point takes the per-point path
  }
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const PointBinding b = bindingOf(keys_[k]);
    PlaceFrame f;
    Entry& e = entries_[k];
    e.moves = framePlace(spline, *spline.currentChain, b, f);
    e.base = f.base;
    e.u = f.u;
    e.v = f.v;
    e.kU = scaleFactor(f.scaleU, b.restScaleUp);
    e.kV = scaleFactor(f.scaleV, b.restScaleRight);
  }
  evaluated_ = static_cast<std::uint32_t>(keys_.size());
}

double PlaceTable::bytesPerPlace() const {
  const double bytes = static_cast<double>(keys_.capacity() * sizeof(Key) + entries_.capacity() * sizeof(Entry) +
                                           slots_.capacity() * sizeof(std::uint32_t));
  return keys_.empty() ? 0.0 : bytes / static_cast<double>(keys_.size());
}
