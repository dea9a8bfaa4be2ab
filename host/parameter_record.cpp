/*
 * Implements ParameterRecord. Create records the type facts, may make a sub-group, then creates
 * the host parameter and sets it up with eventForwarder and this record's address as the callback
 * data. Value, load and save calls reach the host only while reachable; otherwise setValue just
 * stores lastValue_ and valueAt returns it. The destructor runs destroy, so the record must stay
 * at one address while the host parameter exists.
 */
#include "host/parameter_record.h"

#include "host/host_globals.h"

ParameterRecord::ParameterRecord(GlobalFunc global) {
  if (global != nullptr) {
    bind(global);
  }
  // This runs even after bind, because bind touches only the services. lastValue_ keeps its
  // initial 0.
  clearState();
}

ParameterRecord::~ParameterRecord() { destroy(); }

void ParameterRecord::bind(GlobalFunc global) {
  global_ = global;
  // The old services are cleared first, so a failed lookup leaves null rather than the previous
  // pointer.
  parameterFuncs_ = nullptr;
  itemInfo_ = nullptr;
  envelopeFuncs_ = nullptr;
  if (global == nullptr) {
    return;
  }
  parameterFuncs_ = static_cast<const LWVParmFuncs*>(lookUpGlobal(global, LWVPARMFUNCS_GLOBAL));
  itemInfo_ = static_cast<const LWItemInfo*>(lookUpGlobal(global, LWITEMINFO_GLOBAL));
  envelopeFuncs_ = static_cast<const LWEnvelopeFuncs*>(lookUpGlobal(global, LWENVELOPEFUNCS_GLOBAL));
}

void ParameterRecord::clearState() {
  handle_ = nullptr;
  types_ = ParameterTypes{};
  channelGroup_ = nullptr;
  subGroup_ = nullptr;
  ownerNotify_ = {};
  controlNotify_ = {};
}

LWVParmID ParameterRecord::create(int typeCode, LWChanGroupID group, const char* channelName,
                                  const char* subGroupName, int textureType, void* textureContext,
                                  LWVParmEventFunc ownerNotify, const char* pluginName, void* ownerData) {
  // For example, a colour (0x51) gives valueType 0x50 and vectorFlag true, and a distance (0x30)
  // gives valueType 0x30 with vectorFlag false.
  types_.valueType = typeCode & ~0xF;
  types_.vectorFlag = (typeCode & LWVPF_VECTOR) != 0;
  types_.textureType = textureType;
  types_.envelopeFlag = channelName != nullptr;
  types_.textureFlag = textureType != -1;
  channelGroup_ = group;

  subGroup_ = nullptr;
  if (subGroupName != nullptr && envelopeFuncs_ != nullptr) {
    subGroup_ = envelopeFuncs_->createGroup(group, subGroupName);
  }
  // Without a sub-group (none asked for, or none made) the channel goes into group.
  LWChanGroupID channelHome = subGroup_ != nullptr ? subGroup_ : group;

  ownerNotify_ = {ownerNotify, ownerData};

  handle_ = parameterFuncs_ != nullptr ? parameterFuncs_->create(typeCode, textureType) : nullptr;
  if (handle_ != nullptr) {
    // Passing this lets eventForwarder reach both notifications. A null plugin name is sent as an
    // empty string.
    parameterFuncs_->setup(handle_, channelName, channelHome, textureContext, &ParameterRecord::eventForwarder,
                           pluginName != nullptr ? pluginName : "", this);
  }
  return handle_;
}

bool ParameterRecord::reachable() const { return handle_ != nullptr && parameterFuncs_ != nullptr; }

void ParameterRecord::setValue(double v) {
  lastValue_ = v;
  if (reachable()) {
    // Only the first component carries v, so a three-component parameter is set to (v, 0, 0).
    double value[3] = {v, 0.0, 0.0};
    parameterFuncs_->setVal(handle_, value);
  }
}

double ParameterRecord::valueAt(LWTime time) const {
  if (!reachable()) {
    return lastValue_;
  }
  double result[3] = {0.0, 0.0, 0.0};
  // The micropolygon is null, so the value depends on the time alone.
  parameterFuncs_->getVal(handle_, time, nullptr, result);
  return result[0];
}

void ParameterRecord::destroy() {
  if (reachable()) {
    parameterFuncs_->destroy(handle_);
  }
  // The host keeps a channel group until it is told: the sub-group made for
  // this channel goes with it, or every create and load would leave one behind.
  if (subGroup_ != nullptr && envelopeFuncs_ != nullptr && envelopeFuncs_->destroyGroup != nullptr) {
    envelopeFuncs_->destroyGroup(subGroup_);
  }
  // This also drops any control notification, so a control still attached stops hearing events.
  // lastValue_ survives.
  clearState();
}

LWError ParameterRecord::hostLoad(const LWLoadState* state) {
  // Null is returned here as it is for a host call that succeeds, so a record without a parameter
  // loads and saves nothing, without an error.
  if (!reachable() || state == nullptr) {
    return nullptr;
  }
  return parameterFuncs_->load(handle_, state);
}

LWError ParameterRecord::hostSave(const LWSaveState* state) const {
  if (!reachable() || state == nullptr) {
    return nullptr;
  }
  return parameterFuncs_->save(handle_, state);
}

int ParameterRecord::eventForwarder(LWVParmID param, void* data, int event, void* value) {
  const auto* record = static_cast<const ParameterRecord*>(data);
  if (record == nullptr) {
    return 0;
  }
  // The owner hears events first; the control only while no owner listens.
  if (record->ownerNotify_.func != nullptr) {
    // The owner's return value goes straight back to the host, and the control is not called.
    return record->ownerNotify_.func(param, record->ownerNotify_.data, event, value);
  }
  if (record->controlNotify_.func != nullptr) {
    return record->controlNotify_.func(param, record->controlNotify_.data, event, value);
  }
  return 0;
}
