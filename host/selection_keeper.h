#pragma once
// SelectionKeeper: an operation that selects items for its own commands keeps
// one of these alive meanwhile, so the user's selection comes back afterwards.

#include <vector>

#include "host/host_services.h"
#include "lwsdk/lw_types.h"

class SelectionKeeper {
 public:
  // Remembers the host's selected items in their order, through a fresh
  // "LW Interface Info 3" lookup; nothing when the service is missing.
  explicit SelectionKeeper(HostServices& services);
  // Restores the remembered selection (see restore).
  ~SelectionKeeper();

  SelectionKeeper(const SelectionKeeper&) = delete;
  SelectionKeeper& operator=(const SelectionKeeper&) = delete;

  // "SelectItem %x" with the first remembered item, "AddToSelection %x" with
  // each further one. With nothing remembered nothing is sent and the
  // operation's last selection stays. Runs once; the destructor then does nothing.
  void restore();

  const std::vector<LWItemID>& remembered() const { return items_; }

 private:
  HostCommand& command_;
  std::vector<LWItemID> items_;
  bool restored_ = false;
};
