/*
 * One file-scope Walk holds the shared paint position: start sets index 0, advance counts rows,
 * current looks the link up again, and reset clears it.
 */
#include "deformer/link_list_walk.h"

#include "deformer/spline_deformer.h"

namespace {

struct Walk {
  const SplineDeformer* deformer = nullptr;
  int index = -1;
};

Walk walk;

}  // namespace

void LinkListWalk::start(const SplineDeformer& deformer) { walk = Walk{&deformer, 0}; }

void LinkListWalk::advance() {
  // Before any start, advance does nothing and current stays null.
  if (walk.deformer != nullptr) {
    ++walk.index;
  }
}

SplineLink* LinkListWalk::current() { return walk.deformer != nullptr ? walk.deformer->linkAt(walk.index) : nullptr; }

void LinkListWalk::reset() { walk = Walk{}; }
