#pragma once
// Anchors and the owning doubly linked chain of them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/segment.h"
#include "lwsdk/lw_types.h"

inline constexpr std::size_t kAnchorNameMax = 31;

struct Anchor {
  Anchor() = default;
  Anchor(const Anchor&) = default;
  Anchor& operator=(const Anchor&) = default;
  virtual ~Anchor() = default;

  Anchor* prev = nullptr;
  Anchor* next = nullptr;
  LWItemID item = nullptr;       // the anchor item; null = none
  double segmentLength = 0.0;    // arc length of `segment`, when hasSegment
  std::string name = "(none)";   // at most kAnchorNameMax bytes
  Vector3 pos;
  Vector3 tanN;                  // outgoing tangent toward next
  Vector3 tanP;                  // incoming handle, pointing back toward prev
  Vector3 up;
  Vector3 right;
  double rotate = 0.0;           // bank of the item
  double tangentScale = 1.0;     // Z scale, never below 0.001; not persisted
  double scaleU = 1.0;           // Y scale
  double scaleR = 1.0;           // X scale
  bool hasSegment = false;
  Segment segment;               // toward next, when hasSegment
};

struct AnchorList {
  AnchorList() = default;
  AnchorList(const AnchorList&) = delete;
  AnchorList& operator=(const AnchorList&) = delete;
  ~AnchorList();

  int count = 0;
  Anchor* head = nullptr;
  Anchor* tail = nullptr;
  double totalLength = 0.0;
  // A new value, never given to any chain before, whenever the anchors are
  // relinked or the segments or arc tables rebuilt: what was worked out from
  // the chain before is stale when the value differs.
  std::uint64_t revision = 0;
};

// Gives the chain a new revision.
void markChainChanged(AnchorList& list);

// Links a new anchor after the tail and returns it.
Anchor& appendAnchor(AnchorList& list);
Anchor& appendAnchor(AnchorList& list, std::unique_ptr<Anchor> anchor);

// Links a new anchor right after `after`, an anchor of the list, and returns it.
Anchor& insertAnchorAfter(AnchorList& list, Anchor& after, std::unique_ptr<Anchor> anchor);
// Exchanges an anchor of the list with the one after it; nothing at the tail.
void swapWithNext(AnchorList& list, Anchor& anchor);
// Unlinks an anchor of the list and deletes it.
void removeAnchor(AnchorList& list, Anchor& anchor);

// Deletes every anchor; totalLength is left alone (it is rebuilt with the arc tables).
void clearAnchorList(AnchorList& list);

// Clears the destination, then appends deep copies of the source anchors in order.
// totalLength is not copied.
void copyAnchorList(AnchorList& destination, const AnchorList& source);

// The anchor at an index counted from 0 at head, or null.
Anchor* anchorAt(const AnchorList& list, int index);

// Sets the display name, cut to kAnchorNameMax bytes.
void setAnchorName(Anchor& anchor, std::string_view text);
