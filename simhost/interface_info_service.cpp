#include "simhost/interface_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

const LWItemID* selectedItems() {
  static const LWItemID none[1] = {nullptr};
  Host* h = Host::current();
  if (!h) return none;
  return h->selectionArray();
}

}  // namespace

InterfaceInfoService::InterfaceInfoService() { record_.selectedItems = selectedItems; }

}  // namespace simhost
