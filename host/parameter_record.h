#pragma once
// ParameterRecord: the owner's side of one animatable host parameter
// ("LWVParmFuncs 2"): creates it with its channel in the channel tree, sets and
// reads its value, loads and saves it, forwards its events and destroys it.
// The host is never called with a null handle.

#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_io.h"
#include "lwsdk/lw_item_info.h"
#include "lwsdk/lw_types.h"
#include "lwsdk/lw_vparm.h"

// A receiver of parameter events with its data word.
struct ParameterNotification {
  LWVParmEventFunc func = nullptr;
  void* data = nullptr;
};

// What the creation type code and texture type said about the parameter.
// Loading settings may overwrite these; the host parameter keeps its own type.
struct ParameterTypes {
  int valueType = 0;           // type code with its low four bits cleared (0x10 number, 0x30 distance ...)
  int textureType = 0;         // -1 when the parameter has no texture
  bool vectorFlag = false;     // bit 0 of the type code: three components
  bool envelopeFlag = false;   // a channel name was given, so it may be enveloped
  bool textureFlag = false;    // the texture type is not -1
};

class ParameterRecord {
 public:
  // With a global function, looks up the parameter, item and envelope
  // services in that order; with null the record has no services.
  explicit ParameterRecord(GlobalFunc global = nullptr);
  // Releases a host parameter the owner left behind.
  ~ParameterRecord();

  // The host parameter belongs to exactly one record.
  ParameterRecord(const ParameterRecord&) = delete;
  ParameterRecord& operator=(const ParameterRecord&) = delete;

  // Stores the global function and looks the three services up again.
  void bind(GlobalFunc global);

  // Creates the host parameter of type code typeCode (texture type -1: none)
  // with its channel channelName (null: no envelope) in a new sub-group
  // subGroupName under group, or directly in group when subGroupName is null;
  // events go to ownerNotify with ownerData first. The handle, or null when the
  // host made none.
  LWVParmID create(int typeCode, LWChanGroupID group, const char* channelName, const char* subGroupName,
                   int textureType, void* textureContext, LWVParmEventFunc ownerNotify, const char* pluginName,
                   void* ownerData);

  // Sets the value to the vector (v, 0, 0).
  void setValue(double v);
  // First component of the value at a time; without a handle the last value
  // given to setValue (0 before any), so an unmade "Size" still reads 1.
  double valueAt(LWTime time) const;
  // Destroys the host parameter, then the sub-group it made; clears handle,
  // types, flags, groups and both notifications; the services stay.
  void destroy();

  // The host's own load and save of the parameter inside a "VParam" sub-block;
  // without a handle nothing is read or written and the result is null.
  LWError hostLoad(const LWLoadState* state);
  LWError hostSave(const LWSaveState* state) const;

  // The parameter control registers here while it exists (func null detaches).
  void setControlNotification(LWVParmEventFunc func, void* data) { controlNotify_ = {func, data}; }

  // The host's event callback; data is the record given at set-up.
  static int eventForwarder(LWVParmID param, void* data, int event, void* value);

  GlobalFunc globalFunction() const { return global_; }
  const LWVParmFuncs* parameterFunctions() const { return parameterFuncs_; }
  const LWItemInfo* itemInfo() const { return itemInfo_; }
  const LWEnvelopeFuncs* envelopeFunctions() const { return envelopeFuncs_; }
  LWVParmID handle() const { return handle_; }
  const ParameterTypes& types() const { return types_; }
  void setTypes(const ParameterTypes& types) { types_ = types; }
  LWChanGroupID channelGroup() const { return channelGroup_; }
  LWChanGroupID subGroup() const { return subGroup_; }
  const ParameterNotification& ownerNotification() const { return ownerNotify_; }
  const ParameterNotification& controlNotification() const { return controlNotify_; }

 private:
  void clearState();
  // A host parameter exists and the services to reach it are known (bind may
  // have lost them since create).
  bool reachable() const;

  GlobalFunc global_ = nullptr;
  const LWVParmFuncs* parameterFuncs_ = nullptr;
  const LWItemInfo* itemInfo_ = nullptr;  // looked up with the others; the record itself does not use it
  const LWEnvelopeFuncs* envelopeFuncs_ = nullptr;
  LWVParmID handle_ = nullptr;
  ParameterTypes types_;
  LWChanGroupID channelGroup_ = nullptr;
  LWChanGroupID subGroup_ = nullptr;
  ParameterNotification ownerNotify_;
  ParameterNotification controlNotify_;
  double lastValue_ = 0.0;  // what valueAt answers while there is no handle
};
