#include "host/activation.h"

#include "host/entry_points.h"
#include "lwsdk/lw_handler.h"

namespace {

// The custom-object and displacement records have the same shape; only
// create and the access type of evaluate differ.
template <class Server>
int activateHandler(int version, GlobalFunc global, void* local) {
  if (version != LWHANDLER_VERSION || local == nullptr) {
    return 1;
  }
  using Entries = EntryPoints<Server>;
  auto* record = static_cast<typename Server::Handler*>(local);
  if (LWInstanceFuncs* instance = record->inst; instance != nullptr) {
    instance->priv = privateFromGlobal(global);
    instance->create = Entries::create;
    instance->destroy = Entries::destroy;
    instance->copy = Entries::copy;
    instance->load = Entries::load;
    instance->save = Entries::save;
    instance->descln = Entries::descln;
  }
  if (LWItemFuncs* items = record->item; items != nullptr) {
    items->useItems = Entries::useItems;
    items->changeID = Entries::changeID;
  }
  if (LWRenderFuncs* render = record->rend; render != nullptr) {
    render->init = Entries::init;
    render->cleanup = Entries::cleanup;
    render->newTime = Entries::newTime;
  }
  record->evaluate = Entries::evaluate;
  record->flags = Entries::flags;
  return 0;
}

template <class Server>
int activateInterface(int version, void* local) {
  if (version != LWINTERFACE_VERSION || local == nullptr) {
    return 1;
  }
  auto* record = static_cast<LWInterface*>(local);
  record->panel = nullptr;
  record->options = EntryPoints<Server>::options;
  record->command = nullptr;
  return 0;
}

}  // namespace

int activateDeformerHandler(int version, GlobalFunc global, void* local, void* /*serverData*/) {
  return activateHandler<DisplacementServer>(version, global, local);
}

int activateDeformerInterface(int version, GlobalFunc /*global*/, void* local, void* /*serverData*/) {
  return activateInterface<DisplacementServer>(version, local);
}

int activateSplineObjectHandler(int version, GlobalFunc global, void* local, void* /*serverData*/) {
  return activateHandler<CustomObjectServer>(version, global, local);
}

int activateSplineObjectInterface(int version, GlobalFunc /*global*/, void* local, void* /*serverData*/) {
  return activateInterface<CustomObjectServer>(version, local);
}
