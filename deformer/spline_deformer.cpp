/*
 * Implements SplineDeformer's host callbacks and the management of its link list. Links live in a
 * vector of unique_ptrs, so the SplineLink reference that addLink returns stays valid while more
 * links are appended. Erasing a link destroys it, and that unregisters it from its spline object.
 * useItems and changeID keep the host's dependency list and item renumbering in step with the
 * links. The panel calls do nothing until a panel is attached.
 */
#include "deformer/spline_deformer.h"

#include "curveobject/curve_object.h"
#include "deformer/link_list_walk.h"
#include "host/renumbering.h"

SplineDeformer::SplineDeformer(GlobalFunc global, LWItemID item)
    : DisplacementBase(global, item), services_(global) {}

SplineDeformer::~SplineDeformer() {
  panel_.reset();
  // Each link's destructor lets go of its spline object, so no spline object keeps a reference to
  // a link of this deformer.
  links_.clear();
  LinkListWalk::reset();
}

const char* SplineDeformer::descln() {
  setDescription(kDeformerInfo.userName);
  return description_;
}

SplineLink& SplineDeformer::appendLink(LWItemID item, const char* name) {
  links_.push_back(std::make_unique<SplineLink>(*this, item, name));
  return *links_.back();
}

SplineLink& SplineDeformer::addLink(LWItemID item) {
  SplineLink& link = appendLink(item, nullptr);
  link.resolve();
  return link;
}

bool SplineDeformer::removeLink(int index) {
  if (linkAt(index) == nullptr) {
    return false;
  }
  links_.erase(links_.begin() + index);
  LinkListWalk::reset();
  return true;
}

SplineLink* SplineDeformer::linkAt(int index) const {
  if (index < 0 || index >= linkCount()) {
    return nullptr;
  }
  return links_[static_cast<std::size_t>(index)].get();
}

bool SplineDeformer::setRestPosition(int index, LWTime time) {
  SplineLink* link = linkAt(index);
  if (link == nullptr || link->spline() == nullptr) {
    return false;
  }
  link->setRestPosition(time);
  notifyUpdate();
  return true;
}

const LWItemID* SplineDeformer::useItems() {
  // A 0 inside the list would end it early: links and anchors without an item are left out.
  int count = 0;
  for (const auto& link : links_) {
    if (link->spline() == nullptr || link->item() == nullptr) {
      continue;
    }
    ++count;
    for (const Anchor* a = link->spline()->currentChain().head; a != nullptr; a = a->next) {
      count += a->item != nullptr ? 1 : 0;
    }
  }
  // The list gets one slot beyond the items, for the ending 0. For example, two resolved links
  // whose current chains have 3 and 2 anchors with items give 1+3 + 1+2 = 7 items and 8 slots. If
  // clear fails, the host gets null.
  if (!itemList_.clear(count + 1)) {
    return nullptr;
  }
  for (const auto& link : links_) {
    if (link->spline() == nullptr || link->item() == nullptr) {
      continue;
    }
    itemList_.append(link->item());
    for (const Anchor* a = link->spline()->currentChain().head; a != nullptr; a = a->next) {
      if (a->item != nullptr) {
        itemList_.append(a->item);
      }
    }
  }
  return itemList_.list();
}

void SplineDeformer::changeID(const LWItemID* pairs) {
  if (pairs == nullptr) {
    return;
  }
  bool changed = false;
  LWItemID newId = nullptr;
  if (item_ != nullptr && renumbered(pairs, item_, newId)) {
    item_ = newId;
    changed = true;
  }
  // i advances only when the link at i stays. When the renumbering maps its item to 0, the link is
  // erased and the next one slides into place i.
  for (std::size_t i = 0; i < links_.size();) {
    SplineLink& link = *links_[i];
    if (link.item() == nullptr || !renumbered(pairs, link.item(), newId)) {
      ++i;
      continue;
    }
    changed = true;
    if (newId == nullptr) {
      links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
      LinkListWalk::reset();
      continue;
    }
    link.setItem(newId);
    ++i;
  }
  if (changed) {
    // Any change, whether to the deformer's own item or to a link's, marks the list for relisting
    // at the next newTime and tells the host.
    relistPending_ = true;
    notifyUpdate();
  }
}

void SplineDeformer::openPanel(int x, int y) {
  if (panel_) {
    panel_->open(x, y);
  }
}

void SplineDeformer::options() {
  if (panel_) {
    panel_->show();
  }
}

bool SplineDeformer::panelState(int& x, int& y) { return panel_ ? panel_->state(x, y) : false; }

void SplineDeformer::timeChanged(LWFrame frame, LWTime time) {
  if (panel_) {
    panel_->onNewTime(frame, time);
  }
}

void SplineDeformer::redrawLinkList() {
  if (panel_) {
    panel_->redrawList();
  }
}
