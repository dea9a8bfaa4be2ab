#include "host/activation.h"

#include "host/entry_points.h"
#include "host/host_generation.h"
#include "lwsdk/lw_handler.h"

namespace {

// The handler versions whose records the module fills and reads correctly:
// every generation from 7.0 keeps the handler, instance, item and render
// records and the first members of both access records where 7.0 has them,
// and only appends. Custom objects 6 reads custom-object text as UTF-8, which
// the module never draws; the module's texts follow the host's generation.
constexpr int kOldestHandlerVersion = LWHANDLER_VERSION;
constexpr int kNewestCustomObjVersion = 8;
constexpr int kNewestDisplacementVersion = 6;

// Interface versions: the record is the same in all of them, but a host whose
// current version is 5 (2020 on) takes any lower one as a first-generation
// interface, so the module declines 4 there and waits for 5.
constexpr int kOldestInterfaceVersion = LWINTERFACE_VERSION;
constexpr int kNewestInterfaceVersion = 5;

bool acceptsInterfaceVersion(int version) {
  if (version < kOldestInterfaceVersion || version > kNewestInterfaceVersion) return false;
  return version == kNewestInterfaceVersion ||
         LWGENERATION_VERSIONS[hostGeneration()].handlerInterface <= version;
}

// The custom-object and displacement records have the same shape; only
// create and the access type of evaluate differ.
template <class Server>
int activateHandler(int version, int newestVersion, GlobalFunc global, void* local) {
  learnHostGeneration(global, Server::info.handlerClass, version);
  if (version < kOldestHandlerVersion || version > newestVersion || local == nullptr) {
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
int activateInterface(int version, GlobalFunc global, void* local) {
  learnHostGeneration(global);
  if (!acceptsInterfaceVersion(version) || local == nullptr) {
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
  return activateHandler<DisplacementServer>(version, kNewestDisplacementVersion, global, local);
}

int activateDeformerInterface(int version, GlobalFunc global, void* local, void* /*serverData*/) {
  return activateInterface<DisplacementServer>(version, global, local);
}

int activateSplineObjectHandler(int version, GlobalFunc global, void* local, void* /*serverData*/) {
  return activateHandler<CustomObjectServer>(version, kNewestCustomObjVersion, global, local);
}

int activateSplineObjectInterface(int version, GlobalFunc global, void* local, void* /*serverData*/) {
  return activateInterface<CustomObjectServer>(version, global, local);
}
