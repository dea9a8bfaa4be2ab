/*
 * Gives tests a host whose service tables are capture-less lambdas that reach their shared state
 * through current(), because each table is a plain set of function pointers with no context
 * argument. The constructor makes this object the only live instance and fills the item-info,
 * global-pool, parameter and envelope tables. global() logs every lookup, rebuilds the
 * interface-info selection array when that service is asked for, and then answers from the map of
 * offered records. runCommand logs each command text and copies SelectItem and AddToSelection into
 * the selection. Instances must not overlap: a second one throws, and any table call made with
 * none alive throws logic_error.
 */
#include "fake_host.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {
// The one live fake, read through current() by every table lambda and by the static global and
// runCommand.
FakeHost* currentHost = nullptr;
}

FakeHost::FakeHost() {
  // The throw comes before currentHost is overwritten, so the first fake stays current and the
  // failed object never runs its destructor.
  if (currentHost != nullptr) {
    throw std::logic_error("one FakeHost at a time");
  }
  currentHost = this;


  // Only the object type is listed; any other type, or an empty list, gives null so the caller's
  // walk ends at once. With objects {A, B}, first(LWI_OBJECT) gives A.
  itemInfo.first = [](int type, LWItemID) -> LWItemID {
    const auto& objects = current().objects;
    return type == LWI_OBJECT && !objects.empty() ? objects.front() : nullptr;
  };
  // Finds the item and returns the entry after it. With {A, B, C}, next(B) gives C, while next(C)
  // or an unknown item gives null. If an item appears twice, its first position is used.
  itemInfo.next = [](LWItemID item) -> LWItemID {
    const auto& objects = current().objects;
    for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
      if (objects[i] == item) {
        return objects[i + 1];
      }
    }
    return nullptr;
  };

  // Blocks are found by name content as a std::string key; the returned bytes stay put until the
  // block is erased or `blocks` is cleared.
  globalPool.find = [](const char* name) -> void* {
    auto& blocks = current().blocks;
    auto found = blocks.find(name);
    return found != blocks.end() ? found->second.data() : nullptr;
  };
  // try_emplace leaves an existing block untouched, so a repeat create with the same name returns
  // the old bytes at their old size, whatever size is asked. Negative sizes and refuseCreate give
  // null and create nothing.
  globalPool.create = [](const char* name, int size) -> void* {
    FakeHost& host = current();
    if (host.refuseCreate || size < 0) {
      return nullptr;
    }
    auto [block, made] = host.blocks.try_emplace(name, static_cast<std::size_t>(size), static_cast<unsigned char>(0));
    // Only blocks that were newly made are counted, so tests can tell reuse from creation.
    host.blocksCreated += made ? 1 : 0;
    return block->second.data();
  };

  // Each parameter gets its own heap object owned by `parameters`; the handle is that object's
  // address, so it stays valid as the vector grows and for the fake's whole life.
  vparmFuncs.create = [](int type, int textureType) -> LWVParmID {
    FakeHost& host = current();
    if (host.refuseParameter) {
      return nullptr;
    }
    host.parameters.push_back(std::make_unique<Parameter>());
    host.parameters.back()->type = type;
    host.parameters.back()->textureType = textureType;
    return reinterpret_cast<LWVParmID>(host.parameters.back().get());
  };
  // Destroy only counts; the Parameter remains readable so tests can check `destroyed` after the
  // record that used it is gone.
  vparmFuncs.destroy = [](LWVParmID id) {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return;
    }
    ++parameter(id).destroyed;
  };
  // Null names are stored as empty text with their has-flag false, so a test can tell null apart
  // from "".
  vparmFuncs.setup = [](LWVParmID id, const char* channelName, LWChanGroupID group, void* textureContext,
                        LWVParmEventFunc eventFunc, const char* pluginName, void* data) {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return;
    }
    Parameter& p = parameter(id);
    p.setUp = true;
    p.hasChannelName = channelName != nullptr;
    p.channelName = channelName != nullptr ? channelName : "";
    p.group = group;
    p.textureContext = textureContext;
    p.eventFunc = eventFunc;
    p.hasPluginName = pluginName != nullptr;
    p.pluginName = pluginName != nullptr ? pluginName : "";
    p.eventData = data;
  };
  vparmFuncs.load = [](LWVParmID id, const LWLoadState*) -> LWError {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return nullptr;
    }
    ++parameter(id).loads;
    return nullptr;
  };
  vparmFuncs.save = [](LWVParmID id, const LWSaveState*) -> LWError {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return nullptr;
    }
    ++parameter(id).saves;
    return nullptr;
  };
  // A null handle returns 0.0 without writing `result`; otherwise the answer goes out through
  // `result`. With value {2.5, 0, 0} and time 0.75, result[0] is 3.25.
  vparmFuncs.getVal = [](LWVParmID id, LWTime time, void* micropolygon, double* result) -> double {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return 0.0;
    }
    Parameter& p = parameter(id);
    ++p.getValCalls;
    p.lastGetTime = time;
    p.lastMicropolygon = micropolygon;
    // Value grows with time so that the time is seen to be passed on.
    result[0] = p.value[0] + time;
    result[1] = p.value[1];
    result[2] = p.value[2];
    return 0.0;
  };
  // Copies exactly three doubles and answers 3; a null handle copies nothing and answers 0.
  vparmFuncs.setVal = [](LWVParmID id, double* value) -> int {
    if (id == nullptr) {
      ++current().parameterCallsWithNull;
      return 0;
    }
    Parameter& p = parameter(id);
    ++p.setValCalls;
    std::memcpy(p.value, value, sizeof p.value);
    return 3;
  };

  // The handle encodes the position in `groups`: the first group created gets groupHandle(0).
  envelopeFuncs.createGroup = [](LWChanGroupID parent, const char* name) -> LWChanGroupID {
    auto& groups = current().groups;
    groups.emplace_back(parent, name != nullptr ? name : "");
    return groupHandle(groups.size() - 1);
  };
}

// Clearing the pointer lets the next FakeHost be built and makes later table calls throw instead
// of reaching a dead object.
FakeHost::~FakeHost() { currentHost = nullptr; }

FakeHost& FakeHost::current() {
  if (currentHost == nullptr) {
    throw std::logic_error("no FakeHost");
  }
  return *currentHost;
}

// The text is logged before it is parsed, so unrecognised commands are still recorded. %x reads
// hex: "SelectItem 1f" makes the selection exactly item 0x1f, "AddToSelection 10000003" appends,
// and any other text only gets logged.
int FakeHost::runCommand(const char* text) {
  FakeHost& host = current();
  host.commands.emplace_back(text);
  unsigned value = 0;
  if (std::sscanf(text, "SelectItem %x", &value) == 1) {
    host.selection.assign(1, itemIdFromValue(value));
  } else if (std::sscanf(text, "AddToSelection %x", &value) == 1) {
    host.selection.push_back(itemIdFromValue(value));
  }
  return host.commandResult;
}

// Every lookup is recorded, even for names never offered, so tests can check the full order and
// mode of what was asked.
void* FakeHost::global(const char* name, int mode) {
  FakeHost& host = current();
  host.lookups.emplace_back(name, mode);
  if (std::strcmp(name, LWINTERFACEINFO_GLOBAL) == 0) {
    // The host's array ends with 0 and is only valid until the selection changes.
    host.selectionArray_ = host.selection;
    host.selectionArray_.push_back(nullptr);
    // The pointer is taken after the terminator is pushed so it points at the final storage; the
    // next lookup of this service may reallocate and leave an earlier selItems dangling.
    host.interfaceInfo.selItems = host.selectionArray_.data();
  }
  auto found = host.services_.find(name);
  // Names that were never offered give null, and so do names offered with a null record.
  return found != host.services_.end() ? const_cast<void*>(found->second) : nullptr;
}

// The command service is offered as the address of the command function itself; every other
// service is offered as one of this fake's tables.
void FakeHost::offerAll() {
  offer(LWCOMMANDINTERFACE_GLOBAL, commandService());
  offer(LWINTERFACEINFO_GLOBAL, &interfaceInfo);
  offer(LWITEMINFO_GLOBAL, &itemInfo);
  offer(LWGLOBALPOOL_GLOBAL, &globalPool);
  offer(LWVPARMFUNCS_GLOBAL, &vparmFuncs);
  offer(LWENVELOPEFUNCS_GLOBAL, &envelopeFuncs);
}
