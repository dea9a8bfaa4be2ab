#pragma once
// The distinct places that a link's bound points use on the current chain,
// each evaluated once per time step.
//
// Points of a ring, a row or a strip of a mesh usually bind to the same place:
// by parameter the same (segment, parameter), with "Fix Length" the same arc
// length. A place's frame (base point, unit axes, cross-section scales) depends
// only on that and on the current chain, so it is worked out once at each new
// time, with the very function and inputs of the per-point path; so are the
// factors that grow the offsets, for the points that also share their rest
// scales (as points bound to one rest place do). Every point then only adds its
// own offsets and weight. The results are those of the per-point path, bit for
// bit.
//
// Places are keyed by the bits of their values: two places the per-point path
// could tell apart are never merged.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "deform/place_frame.h"

class PlaceTable {
 public:
  // The frame at a place as evaluated at the last evaluate(), with the growth
  // of the offsets from the rest scales that the place's points share.
  struct Entry {
    Vector3 base;
    Vector3 u, v;
    double kU = 0.0, kV = 0.0;
    bool moves = false;  // false: the per-point path leaves such points alone
  };

  // Sizes the table to the point cache: no point has a place. False (and an
  // empty table) when that cannot be allocated.
  bool reset(std::size_t pointCount);

  // Forgets every place; the next evaluate() gives every bound point one again.
  void clear();

  // Point i was bound (or bound again) to b: its place, under the mapping of
  // the link's spline, is found or added. A new place is evaluated only at the
  // next evaluate(); until then the point takes the per-point path.
  void assign(std::size_t point, const PointBinding& b, bool fixLength);

  // Every place evaluated on the spline's current chain, as prepared for this
  // time step. When the mapping has changed, or many points were bound again,
  // the places are first rebuilt from the bindings. With more places than four
  // in five points nothing is shared enough to gain: none is evaluated.
  void evaluate(const LinkedSpline& spline, const std::vector<PointBinding>& bindings);

  // Places evaluated for an earlier time step are not to be used.
  void invalidate() { evaluated_ = 0; }

  // The point's place as evaluated for this time step, or null when it has none
  // that was evaluated.
  const Entry* entryOf(std::size_t point) const {
    if (point >= placeOf_.size()) {
      return nullptr;
    }
    const std::uint32_t k = placeOf_[point];
    return k < evaluated_ ? &entries_[k] : nullptr;
  }

  std::size_t placeCount() const { return keys_.size(); }
  std::size_t evaluatedCount() const { return evaluated_; }
  // Bytes held beside each point's binding, and per distinct place (key, entry
  // and hash slots, at the current sizes).
  static constexpr std::size_t bytesPerPoint() { return sizeof(std::uint32_t); }
  double bytesPerPlace() const;

 private:
  static constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;

  // What a point's move depends on apart from its offsets and weight: the kind
  // of binding with its segment and parameter (with "Fix Length" its arc length
  // alone), and the rest scales that divide the current ones.
  struct Key {
    std::uint64_t bits;  // of the parameter or the arc length
    std::uint64_t restUp;
    std::uint64_t restRight;
    std::int32_t kind;
    std::int32_t segment;
    bool operator==(const Key&) const = default;
  };
  static std::uint64_t hashOf(const Key& key);
  static Key keyOf(const PointBinding& b, bool fixLength);
  static PointBinding bindingOf(const Key& key);

  std::uint32_t find(const Key& key);  // adds the key when new; kNoPlace when memory fails
  bool growSlots();
  void rebuild(const std::vector<PointBinding>& bindings, bool fixLength);

  std::vector<std::uint32_t> placeOf_;  // per point: index into keys_, or kNoPlace
  std::vector<Key> keys_;
  std::vector<Entry> entries_;          // evaluated places, the first evaluated_ of keys_
  std::vector<std::uint32_t> slots_;    // open addressing over keys_, a power of two in size
  std::uint32_t evaluated_ = 0;
  bool fixLength_ = false;              // the mapping the keys were made for
  std::size_t rebound_ = 0;             // points that left a place since the last rebuild
  bool rebuildPending_ = true;          // points may be bound without a place
};
