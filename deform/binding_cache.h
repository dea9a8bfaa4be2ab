#pragma once
// What a binding pass works out once instead of for every point: the nearest-
// place search prepared for the rest chain, and the places inside segments that
// neighbouring points share (the points of a ring, a row of a grid), each with
// its frame and its length along the chain. A place's
// values come from the very functions and operands a single binding uses, so a
// point bound through the cache gets the same bits as one bound on its own.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/anchor.h"
#include "geometry/nearest_pruned.h"

// What the length along a rest chain to a place needs of the chain: the sum of
// the lengths of the segments before each one (added in chain order, as the walk
// of a single binding adds them) and the segment for the integral inside it.
// Kept apart from the chain, it gives a binding made without its length the
// length it would have had, whatever happened to the chain since.
class RestLengths {
 public:
  void take(const AnchorList& rest, int quality);
  // The length along the chain to (segment index, t), as BindingCache::placeOf gives it.
  double at(int index, double t) const;

 private:
  struct Entry {
    int index;
    double before;
    Segment segment;
  };
  std::vector<Entry> entries_;
  int quality_ = 1;
};

class BindingCache {
 public:
  // A place (segment, t) inside the rest chain, as binding uses it.
  struct Place {
    Vector3 onCurve;    // B(t)
    Vector3 tangent;    // unit tangent of the frame
    Vector3 up;         // unit up and right axes of the frame
    Vector3 right;
    double scaleUp;     // lengths of the frame's up and right vectors
    double scaleRight;
    double arcLength;   // from the first anchor, with the integral inside the segment
  };

  // Works a place out in full, without any cache. Without its length, arcLength
  // holds kArcLengthPendingBits.
  static Place placeOf(const AnchorList& rest, const Anchor& anchor, int index, double t, int quality,
                       bool withLength = true);

  // Starts using the cache for a rest chain and quality, with or without the
  // places' lengths; everything kept for another chain, an older revision of
  // this one, another quality or the other choice is dropped.
  void follow(const AnchorList& rest, int quality, bool withLengths = true);

  // The rest chain's nearest-place search, prepared by follow.
  const PreparedChain& search() const { return search_; }

  // The place, from the cache when a point bound since follow had it.
  const Place& place(const AnchorList& rest, const Anchor& anchor, int index, double t);

 private:
  static constexpr int kSlots = 64;  // a power of two
  struct Slot {
    int index = -1;
    std::uint64_t tBits = 0;
    Place place{};
  };

  const AnchorList* chain_ = nullptr;
  std::uint64_t revision_ = 0;
  int quality_ = 0;
  bool withLengths_ = true;
  PreparedChain search_;
  std::array<Slot, kSlots> slots_{};
};
