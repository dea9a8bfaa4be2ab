#pragma once
// Which binding a host point uses. The host hands every evaluation its own
// point identifier and promises nothing about the order, repetition or
// completeness of a pass; the bindings sit in the order of the mesh's point
// scan, and this index finds a point's place in that order from its identifier.
//
// A host that goes in scan order costs a comparison per point: the place after
// the last one found is tried first, and the hash table is only built when a
// point arrives out of that order. Identifiers that step evenly through the
// scan (the addresses of an array of points, or counters) are not even kept:
// a place is worked out from the first identifier and the step.

#include <cstddef>
#include <cstdint>
#include <vector>

class PointIndex {
 public:
  using PointId = const void*;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The identifiers of one scan of the mesh, in scan order; every earlier one is forgotten.
  // False (and an empty index) when that cannot be allocated.
  bool assign(std::vector<PointId> ids);
  void clear();
  std::size_t size() const { return size_; }

  // The place of id in the scan order, or kNone when the last scan did not hold it.
  std::size_t find(PointId id) {
    const std::size_t expected = next_;
    if (expected < size_ && (even_ ? bitsOf(id) == nextBits_ : ids_[expected] == id)) {
      next_ = expected + 1;
      nextBits_ += step_;
      return expected;
    }
    return findOutOfOrder(id);
  }

  // Bytes held per point while the host goes in scan order: the identifier, or
  // nothing for identifiers that step evenly. A host that does not go in order
  // adds the hash slots (8 to 16 bytes per point) to identifiers kept.
  std::size_t bytesPerPoint() const { return even_ ? 0 : sizeof(PointId); }

 private:
  static std::uintptr_t bitsOf(PointId id) { return reinterpret_cast<std::uintptr_t>(id); }
  std::size_t findOutOfOrder(PointId id);
  bool buildSlots();
  static std::size_t hashOf(PointId id);

  std::size_t size_ = 0;
  bool even_ = false;          // identifiers first_ + place x step_: ids_ is not kept
  std::uintptr_t first_ = 0;
  std::uintptr_t step_ = 0;
  std::vector<PointId> ids_;
  std::vector<std::uint32_t> slots_;  // open addressing: place + 1, 0 for empty; empty until needed
  std::size_t next_ = 0;              // the place tried first
  std::uintptr_t nextBits_ = 0;       // its identifier, when they step evenly
};
