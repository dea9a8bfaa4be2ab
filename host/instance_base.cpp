/*
 * Supplies the default for every instance slot, instantiated for the custom object and
 * displacement servers. load and save handle the default settings block. changeID follows
 * renumbering and then asks the host for an update. init, cleanup and newTime share rendering_, so
 * timeChanged is skipped between a render's init and its cleanup. Servers hook into these defaults
 * by overriding openPanel, panelState and timeChanged.
 */
#include "host/instance_base.h"

#include "host/host_globals.h"
#include "host/renumbering.h"
#include "host/xpanel_default.h"
#include "settings/default_block.h"
#include "settings/safe_text.h"

namespace {

// Only servers with a draw context look up its services; the others get an empty NoDrawContext and
// make no lookup.
template <class Context>
Context drawContextFor(GlobalFunc global) {
  if constexpr (std::is_same_v<Context, DrawContext>) {
    return DrawContext::lookUp(global);
  } else {
    return Context{};
  }
}

// The global is the update function itself.
LWInstUpdate* lookUpUpdate(GlobalFunc global) {
  return global != nullptr ? reinterpret_cast<LWInstUpdate*>(lookUpGlobal(global, LWINSTUPDATE_GLOBAL)) : nullptr;
}

}  // namespace

// The draw context's services are looked up before "Instance Update".
template <class Server>
InstanceBase<Server>::InstanceBase(GlobalFunc global, LWItemID item)
    : global_(global),
      update_(nullptr),
      drawContext_(drawContextFor<DrawContextType>(global)),
      item_(item),
      description_{},
      frame_(0),
      time_(0.0),
      flagsValue_(Server::initialFlags) {
  // Done in the body because update_ is declared before drawContext_ and members initialise in
  // declaration order. By this point the draw context is built.
  update_ = lookUpUpdate(global);
}

template <class Server>
InstanceBase<Server>::~InstanceBase() = default;

template <class Server>
LWError InstanceBase<Server>::load(const LWLoadState* state) {
  SettingsReader reader;
  reader.begin(state);
  // The block's item replaces the one given to the constructor, and a panel saved open is reopened
  // at its saved position.
  const DefaultBlock block = readDefaultBlock(reader, item_);
  item_ = block.item;
  if (block.panel.open != 0) {
    openPanel(block.panel.x, block.panel.y);
  }
  return nullptr;
}

template <class Server>
LWError InstanceBase<Server>::save(const LWSaveState* state) {
  int x = 0;
  int y = 0;
  // With the default panelState this is false and x and y stay 0, so the block records a closed
  // panel.
  const bool open = panelState(x, y);
  SettingsWriter writer;
  writer.begin(state);
  writeDefaultBlock(writer, item_, open, x, y);
  return nullptr;
}

template <class Server>
int InstanceBase<Server>::reserved3(int /*value*/) {
  return 0;
}

template <class Server>
const char* InstanceBase<Server>::descln() {
  return description_;
}

template <class Server>
const LWItemID* InstanceBase<Server>::useItems() {
  return nullptr;
}

template <class Server>
void InstanceBase<Server>::changeID(const LWItemID* pairs) {
  if (pairs == nullptr) {
    return;
  }
  LWItemID to = nullptr;
  // An instance with no item ignores renumbering. When no pair names the item, nothing changes and
  // no notice is sent.
  if (item_ != nullptr && renumbered(pairs, item_, to)) {
    item_ = to;
    notifyUpdate();
  }
}

template <class Server>
LWError InstanceBase<Server>::init(int mode) {
  rendering_ = mode == LWINIT_RENDER;
  return nullptr;
}

template <class Server>
void InstanceBase<Server>::cleanup() {
  rendering_ = false;
}

template <class Server>
LWError InstanceBase<Server>::newTime(LWFrame frame, LWTime time) {
  frame_ = frame;
  time_ = time;
  // A render draws nothing on panels: they catch up at the next interactive time.
  if (!rendering_) {
    timeChanged(frame, time);
  }
  return nullptr;
}

template <class Server>
void InstanceBase<Server>::notifyUpdate() {
  if (update_ != nullptr) {
    // Passes the server's handler class and this instance; nothing is sent when the update
    // function was not found.
    update_(Server::info.handlerClass, static_cast<LWInstance>(this));
  }
}

template <class Server>
void InstanceBase<Server>::openPanel(int /*x*/, int /*y*/) {}

template <class Server>
void InstanceBase<Server>::options() {}

template <class Server>
bool InstanceBase<Server>::panelState(int& /*x*/, int& /*y*/) {
  return false;
}

template <class Server>
void InstanceBase<Server>::timeChanged(LWFrame /*frame*/, LWTime /*time*/) {}

template <class Server>
void* InstanceBase<Server>::createXPanel(GlobalFunc global, void* first, void* second) {
  return createEmptyXPanel(global, static_cast<LWInstance>(this), first, second);
}

template <class Server>
int InstanceBase<Server>::reserved16(int /*value*/) {
  return 0;
}

template <class Server>
int InstanceBase<Server>::reserved17(int /*first*/, int /*second*/) {
  return 1;
}

template <class Server>
void InstanceBase<Server>::evaluate(Access* access) {
  if constexpr (Server::hasDrawContext) {
    drawContext_.access = access;
  } else {
    (void)access;
  }
}

template <class Server>
unsigned int InstanceBase<Server>::flags() {
  return flagsValue_;
}

template <class Server>
LWError InstanceBase<Server>::copy(const InstanceBase& /*from*/) {
  return nullptr;
}

template <class Server>
void InstanceBase<Server>::setDescription(const char* text) {
  copyBounded(description_, kDescriptionSize, text);
}

template class InstanceBase<CustomObjectServer>;
template class InstanceBase<DisplacementServer>;
