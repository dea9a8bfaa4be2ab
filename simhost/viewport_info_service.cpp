/*
 * Answers viewport queries through callbacks that look the view up by index in the current host on
 * every call, while refresh stores only the count. An index out of range gives the NONE type, a
 * zeroed position and matrix, and an empty rectangle.
 */
#include "simhost/viewport_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

const Host::View* view(int index) {
  Host* h = Host::current();
  if (!h || index < 0 || static_cast<std::size_t>(index) >= h->views().size()) return nullptr;
  return &h->views()[static_cast<std::size_t>(index)];
}

int type(int index) {
  const Host::View* v = view(index);
  return v ? v->type : LVVIEWT_NONE;
}

void pos(int index, LWDVector out) {
  const Host::View* v = view(index);
  for (std::size_t i = 0; i < 3; ++i) out[i] = v ? v->position[i] : 0.0;
}

void xfrm(int index, double matrix[9]) {
  const Host::View* v = view(index);
  for (std::size_t i = 0; i < 9; ++i) matrix[i] = v ? v->xfrm[i] : 0.0;
}

// No flags are reported for any view.
unsigned int flags(int) { return 0; }

// Every view reports the same fixed near and far clipping distances; null out-pointers are
// skipped.
void clip(int, double* hither, double* yon) {
  if (hither) *hither = 0.01;
  if (yon) *yon = 1e6;
}

void rect(int index, int* left, int* top, int* width, int* height) {
  const bool known = view(index) != nullptr;
  if (left) *left = 0;
  if (top) *top = 0;
  // Every known view reports the same 640 by 480 rectangle at the origin.
  if (width) *width = known ? 640 : 0;
  if (height) *height = known ? 480 : 0;
}

}  // namespace

ViewportInfoService::ViewportInfoService() {
  record_.type = simhost::type;
  record_.flags = simhost::flags;
  record_.pos = simhost::pos;
  record_.xfrm = simhost::xfrm;
  record_.clip = simhost::clip;
  record_.rect = simhost::rect;
}

void ViewportInfoService::refresh(const Host& host) { record_.numViewports = static_cast<int>(host.views().size()); }

}  // namespace simhost
