#pragma once
// A small in-test host: a global function resolving service names to fake
// records whose state lives in one FakeHost. Host records are plain function
// tables without a context word, so the fake in use is reached through
// FakeHost::current(); one exists at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lwsdk/lw_host.h"

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  static FakeHost& current();
  // The host global function handed to the module.
  static void* global(const char* name, int mode);

  // Makes a record findable under its name (null withdraws the service).
  void offer(const char* name, const void* record) { services_[name] = record; }
  void withdraw(const char* name) { services_.erase(name); }

  // Every lookup in call order: (name, mode).
  std::vector<std::pair<std::string, int>> lookups;

  // "LW Command Interface": the texts received; Select/AddToSelection also
  // change the fake's selection like the real host's.
  std::vector<std::string> commands;
  int commandResult = 1;  // what the command function answers
  // What the lookup hands out: the command function itself.
  static const void* commandService() { return reinterpret_cast<const void*>(&FakeHost::runCommand); }

  // "LW Interface Info 3": a data record; its selection array is filled from
  // `selection` at each lookup, as the host's record holds the values of then.
  std::vector<LWItemID> selection;
  LWInterfaceInfo interfaceInfo{};

  // "LW Item Info 3": objects of type 0 in scene order.
  std::vector<LWItemID> objects;
  LWItemInfo itemInfo{};

  // "Global Memory".
  std::map<std::string, std::vector<unsigned char>> blocks;
  int blocksCreated = 0;
  bool refuseCreate = false;
  LWGlobalPool globalPool{};

  // "LWVParmFuncs 2".
  struct Parameter {
    int type = 0;
    int textureType = 0;
    bool setUp = false;
    std::string channelName;
    bool hasChannelName = false;
    LWChanGroupID group = nullptr;
    void* textureContext = nullptr;
    LWVParmEventFunc eventFunc = nullptr;
    std::string pluginName;
    bool hasPluginName = false;
    void* eventData = nullptr;
    double value[3] = {0.0, 0.0, 0.0};
    int setValCalls = 0;
    int getValCalls = 0;
    LWTime lastGetTime = 0.0;
    void* lastMicropolygon = reinterpret_cast<void*>(1);
    int destroyed = 0;
    int loads = 0;
    int saves = 0;
  };
  std::vector<std::unique_ptr<Parameter>> parameters;
  bool refuseParameter = false;
  int parameterCallsWithNull = 0;  // any operation handed a null handle
  LWVParmFuncs vparmFuncs{};
  static Parameter& parameter(LWVParmID id) { return *reinterpret_cast<Parameter*>(id); }

  // "Animation Envelopes": created groups as (parent, name).
  std::vector<std::pair<LWChanGroupID, std::string>> groups;
  LWEnvelopeFuncs envelopeFuncs{};
  static LWChanGroupID groupHandle(std::size_t index) {
    return reinterpret_cast<LWChanGroupID>(static_cast<std::uintptr_t>(0x1000 + 16 * index));
  }

  // Offers every fake record above under its host name.
  void offerAll();

 private:
  static LWCommandFunc runCommand;
  std::vector<LWItemID> selectionArray_;
  std::map<std::string, const void*> services_;
};
