// A deliberately broken module for the validator's tests: it loads the real
// module and hands the host the same servers, except that the handlers' save
// loses the first line that opens a block (an anchor, a link, a parameter).
// Nothing of this reaches the real module.

#include <dlfcn.h>

#include <cstring>

#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_module.h"

namespace {

void* wrapped = nullptr;
const ModuleDescriptor* real = nullptr;

// The real save of each handler class, by server index.
LWError (*realSave[4])(LWInstance, const LWSaveState*) = {};

struct DroppingState {
  LWSaveState state;
  const LWSaveState* target;
  bool dropped;
};

void dropFirstOpener(void* data, const char* buf, int len) {
  auto* d = static_cast<DroppingState*>(data);
  std::size_t i = 0;
  while (buf[i] == ' ') ++i;
  if (!d->dropped && buf[i] == '{') {
    d->dropped = true;
    return;
  }
  d->target->write(d->target->writeData, buf, len);
}

template <int Index>
LWError brokenSave(LWInstance instance, const LWSaveState* state) {
  DroppingState d{*state, state, false};  // the host's mode and the rest of its record
  d.state.writeData = &d;
  d.state.write = dropFirstOpener;
  return realSave[Index](instance, &d.state);
}

template <int Index>
int activate(int version, GlobalFunc global, void* local, void* serverData) {
  const int status = real->serverDefs[Index].activate(version, global, local, serverData);
  const char* cls = real->serverDefs[Index].className;
  if (status == 0 && (std::strcmp(cls, "CustomObjHandler") == 0 || std::strcmp(cls, "DisplacementHandler") == 0)) {
    // Both handler records begin with the instance functions.
    LWInstanceFuncs* inst = *static_cast<LWInstanceFuncs**>(local);
    realSave[Index] = inst->save;
    inst->save = brokenSave<Index>;
  }
  return status;
}

ServerRecord servers[5] = {};

// The real module is opened with this one, so the server table is complete
// before a host reads the descriptor.
__attribute__((constructor)) void openWrapped() {
  wrapped = dlopen(FLEXMORPH_WRAPPED_MODULE, RTLD_NOW | RTLD_LOCAL);
  real = wrapped != nullptr ? static_cast<const ModuleDescriptor*>(dlsym(wrapped, MOD_DESCRIPTOR_SYMBOL)) : nullptr;
  if (real == nullptr) return;
  ActivateFunc activations[4] = {activate<0>, activate<1>, activate<2>, activate<3>};
  for (int i = 0; i < 4 && real->serverDefs[i].className != nullptr; ++i) {
    servers[i] = real->serverDefs[i];
    servers[i].activate = activations[i];
  }
}

__attribute__((destructor)) void closeWrapped() {
  if (wrapped != nullptr) dlclose(wrapped);
}

void* startup() { return real != nullptr ? real->startup() : nullptr; }

void shutdown(void* token) {
  if (real != nullptr) real->shutdown(token);
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, startup, shutdown, servers};
}
