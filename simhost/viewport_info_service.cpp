#include "simhost/viewport_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

const Host::View* view(int index) {
  Host* h = Host::current();
  if (!h || index < 0 || static_cast<std::size_t>(index) >= h->views().size()) return nullptr;
  return &h->views()[static_cast<std::size_t>(index)];
}

int numViewports() { return Host::current() ? static_cast<int>(Host::current()->views().size()) : 0; }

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

}  // namespace

ViewportInfoService::ViewportInfoService() {
  record_.numViewports = numViewports;
  record_.type = simhost::type;
  record_.pos = simhost::pos;
  record_.xfrm = simhost::xfrm;
}

}  // namespace simhost
