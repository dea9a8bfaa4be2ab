#pragma once
// Which binding a host point uses. The host hands every evaluation its own
// point identifier and promises nothing about the order, repetition or
// completeness of a pass; the bindings sit in the order of the mesh's point
// scan, and this index finds a point's place in that order from its identifier.
//
// A host that goes in scan order costs a comparison per point: the place after
// the last one found is tried first, and the hash table is only built when a
// point arrives out of that order.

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
  std::size_t size() const { return ids_.size(); }

  // The place of id in the scan order, or kNone when the last scan did not hold it.
  std::size_t find(PointId id) {
    const std::size_t expected = next_;
    if (expected < ids_.size() && ids_[expected] == id) {
      next_ = expected + 1;
      return expected;
    }
    return findOutOfOrder(id);
  }

  // Bytes held per point while the host goes in scan order (the identifier); a
  // host that does not adds the hash slots, 8 to 16 bytes per point.
  static constexpr std::size_t bytesPerPoint() { return sizeof(PointId); }

 private:
  std::size_t findOutOfOrder(PointId id);
  bool buildSlots();
  static std::size_t hashOf(PointId id);

  std::vector<PointId> ids_;
  std::vector<std::uint32_t> slots_;  // open addressing: place + 1, 0 for empty; empty until needed
  std::size_t next_ = 0;              // the place tried first
};
