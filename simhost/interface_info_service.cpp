/*
 * Builds the interface record with fixed answers for every item (no flags, schema origin, visible,
 * colour 0), and refresh copies in the host's time and selection.
 */
#include "simhost/interface_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

unsigned int itemFlags(LWItemID) { return 0; }
void schemaPos(LWItemID, double* x, double* y) {
  // Either output pointer may be null.
  if (x) *x = 0.0;
  if (y) *y = 0.0;
}
int itemVis(LWItemID) { return 1; }
int itemColor(LWItemID) { return 0; }

}  // namespace

InterfaceInfoService::InterfaceInfoService() {
  record_.itemFlags = itemFlags;
  record_.schemaPos = schemaPos;
  record_.itemVis = itemVis;
  record_.itemColor = itemColor;
  record_.previewStep = 1;
  record_.dynaUpdate = 1;
}

void InterfaceInfoService::refresh(Host& host) {
  record_.curTime = host.time();
  record_.selItems = host.selectionArray();
}

}  // namespace simhost
