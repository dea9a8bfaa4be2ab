#include "host/selection_keeper.h"

SelectionKeeper::SelectionKeeper(HostServices& services) : command_(services.command) {
  if (!services.refreshInterfaceInfo()) {
    return;
  }
  // The host's array is only valid until the selection changes, so it is
  // copied before any command runs.
  const LWItemID* selected = services.interfaceInfo->selItems;
  for (; selected != nullptr && *selected != nullptr; ++selected) {
    items_.push_back(*selected);
  }
}

SelectionKeeper::~SelectionKeeper() { restore(); }

void SelectionKeeper::restore() {
  if (restored_) {
    return;
  }
  restored_ = true;
  bool first = true;
  for (LWItemID item : items_) {
    if (first) {
      command_.selectItem(item);
      first = false;
    } else {
      command_.addToSelection(item);
    }
  }
}
