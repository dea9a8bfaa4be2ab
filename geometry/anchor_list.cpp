/*
 * Keeps the owning doubly linked anchor chain: each anchor arrives as a unique_ptr, is released
 * into raw prev/next links, and is deleted only by removeAnchor, clearAnchorList or the
 * destructor. Every relink or clear calls markChainChanged, so the list always gets a fresh
 * revision.
 */
#include "geometry/anchor.h"

AnchorList::~AnchorList() { clearAnchorList(*this); }

void markChainChanged(AnchorList& list) {
  // One count for every chain: a chain made where another was freed never
  // meets that one's revisions.
  static std::uint64_t last = 0;
  // Pre-increment makes the first revision handed out 1, so a list still at its initial 0 matches
  // no issued value.
  list.revision = ++last;
}

Anchor& appendAnchor(AnchorList& list) { return appendAnchor(list, std::make_unique<Anchor>()); }

Anchor& appendAnchor(AnchorList& list, std::unique_ptr<Anchor> anchor) {
  Anchor* a = anchor.release();
  a->prev = list.tail;
  a->next = nullptr;
  if (list.tail != nullptr) {
    list.tail->next = a;
  } else {
    list.head = a;
  }
  list.tail = a;
  ++list.count;
  markChainChanged(list);
  return *a;
}

// A conditional reference picks the neighbour's link or the list's head or tail, so removing an
// end anchor updates the list itself.
void removeAnchor(AnchorList& list, Anchor& anchor) {
  (anchor.prev != nullptr ? anchor.prev->next : list.head) = anchor.next;
  (anchor.next != nullptr ? anchor.next->prev : list.tail) = anchor.prev;
  --list.count;
  delete &anchor;
  markChainChanged(list);
}

void clearAnchorList(AnchorList& list) {
  Anchor* a = list.head;
  while (a != nullptr) {
    Anchor* next = a->next;
    delete a;
    a = next;
  }
  list.head = nullptr;
  list.tail = nullptr;
  list.count = 0;
  markChainChanged(list);
}

void copyAnchorList(AnchorList& destination, const AnchorList& source) {
  // Clearing first on a self-copy would delete the very anchors about to be copied.
  if (&destination == &source) {
    return;
  }
  clearAnchorList(destination);
  for (const Anchor* a = source.head; a != nullptr; a = a->next) {
    // Anchor's copy constructor also copies prev and next; appendAnchor overwrites both, so the
    // copy links only into destination.
    appendAnchor(destination, std::make_unique<Anchor>(*a));
  }
}

Anchor* anchorAt(const AnchorList& list, int index) {
  if (index < 0) {
    return nullptr;
  }
  Anchor* a = list.head;
  for (int i = 0; a != nullptr && i < index; ++i) {
    a = a->next;
  }
  return a;
}

void setAnchorName(Anchor& anchor, std::string_view text) {
  anchor.name.assign(text.substr(0, kAnchorNameMax));
}

Anchor& insertAnchorAfter(AnchorList& list, Anchor& after, std::unique_ptr<Anchor> anchor) {
  Anchor* a = anchor.release();
  a->prev = &after;
  a->next = after.next;
  (after.next != nullptr ? after.next->prev : list.tail) = a;
  after.next = a;
  ++list.count;
  markChainChanged(list);
  return *a;
}

void swapWithNext(AnchorList& list, Anchor& anchor) {
  Anchor* b = anchor.next;
  if (b == nullptr) {
    return;
  }
  Anchor* before = anchor.prev;
  Anchor* after = b->next;
  (before != nullptr ? before->next : list.head) = b;
  (after != nullptr ? after->prev : list.tail) = &anchor;
  b->prev = before;
  b->next = &anchor;
  anchor.prev = b;
  anchor.next = after;
  markChainChanged(list);
}
