/*
 * Works out where a bound point sits on the rest chain, and caches that work across the points of
 * one pass. placeOf builds a place in full: its point, unit frame axes, frame scales and,
 * optionally, its length along the chain. RestLengths keeps the same running sums so that a length
 * can be filled in later. follow must be called before search() or place(). place keeps up to 64
 * places in a table addressed by the bits of (index, t), and a new place overwrites whatever
 * shared its slot.
 */
#include "deform/binding_cache.h"

#include <bit>

#include "deform/point_binding.h"
#include "geometry/arc_length.h"
#include "geometry/curve.h"
#include "geometry/frame.h"

// withLength false leaves the loop out and marks arcLength as pending.
BindingCache::Place BindingCache::placeOf(const AnchorList& rest, const Anchor& anchor, int index, double t,
                                          int quality, bool withLength) {
  const Frame f = frameAt(anchor.segment, t);
  Place p{};
  p.onCurve = segmentPoint(anchor.segment, t);
  p.tangent = normalized(f.tangent);
  p.up = normalized(f.up);
  p.right = normalized(f.right);
  p.scaleUp = length(f.up);
  p.scaleRight = length(f.right);
  if (!withLength) {
    p.arcLength = std::bit_cast<double>(kArcLengthPendingBits);
    return p;
  }
  // Lengths of the earlier segments, then the integral inside this one.
  double sum = 0.0;
  int j = 0;
  // j counts every anchor, including those without a segment, so index is an anchor's position in
  // the chain. If index is never met, sum ends as the total of all the segment lengths.
  for (const Anchor* a = rest.head; a != nullptr; a = a->next, ++j) {
    if (!a->hasSegment) {
      continue;
    }
    if (j != index) {
      sum = sum + a->segmentLength;
    } else {
      // 3 x quality in 64 bits: any int quality is fine.
      sum = sum + integratedLength(a->segment, t, std::int64_t{3} * quality);
      break;
    }
  }
  p.arcLength = sum;
  return p;
}

// Records, for each anchor with a segment, the sum of the earlier lengths, added in the same order
// as placeOf adds them. That keeps at() bit-identical to placeOf.
void RestLengths::take(const AnchorList& rest, int quality) {
  entries_.clear();
  quality_ = quality;
  double sum = 0.0;
  int j = 0;
  for (const Anchor* a = rest.head; a != nullptr; a = a->next, ++j) {
    if (a->hasSegment) {
      entries_.push_back({j, sum, a->segment});
      sum = sum + a->segmentLength;
    }
  }
}

double RestLengths::at(int index, double t) const {
  for (const Entry& e : entries_) {
    if (e.index == index) {
      return e.before + integratedLength(e.segment, t, std::int64_t{3} * quality_);
    }
  }
  return std::bit_cast<double>(kArcLengthPendingBits);  // not a place of the chain it was bound to
}

void BindingCache::follow(const AnchorList& rest, int quality, bool withLengths) {
  if (chain_ == &rest && revision_ == rest.revision && quality_ == quality && withLengths_ == withLengths) {
    return;
  }
  // A change of withLengths alone keeps the prepared search; the slots are dropped in every case.
  if (!(chain_ == &rest && revision_ == rest.revision && quality_ == quality)) {
    search_.prepare(rest, quality);
  }
  chain_ = &rest;
  revision_ = rest.revision;
  quality_ = quality;
  withLengths_ = withLengths;
  slots_.fill(Slot{});
}

const BindingCache::Place& BindingCache::place(const AnchorList& rest, const Anchor& anchor, int index, double t) {
  // t is compared by its bits, so 0.0 and -0.0 are different places.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(t);
  const std::uint64_t mixed = (bits ^ (bits >> 29) ^ static_cast<std::uint64_t>(index)) * 0x9E3779B97F4A7C15u;
  // mixed >> 58 leaves 6 bits, 0 to 63; the mask keeps this correct only while kSlots is a power
  // of two no larger than 64.
  Slot& slot = slots_[static_cast<std::size_t>(mixed >> 58) & (kSlots - 1)];
  if (slot.index == index && slot.tBits == bits) {
    return slot.place;
  }
  slot.index = index;
  slot.tBits = bits;
  slot.place = placeOf(rest, anchor, index, t, quality_, withLengths_);
  return slot.place;
}
