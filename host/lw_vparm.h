#pragma once
// "LWVParmFuncs 2": animatable (variant) parameters, a value of one or three
// components that may carry an envelope per component.

#include "host/lw_envelope.h"
#include "host/lw_handler.h"
#include "host/lw_io.h"
#include "host/lw_types.h"

inline constexpr const char* LWVPARMFUNCS_GLOBAL = "LWVParmFuncs 2";

struct LWVParmOpaque;
using LWVParmID = LWVParmOpaque*;

// Creation type codes: a value type, plus LWVP_VECTOR for three components.
enum LWVParmType : int {
  LWVP_VECTOR = 0x01,   // bit: three components
  LWVP_FLOAT = 0x10,    // plain number
  LWVP_PERCENT = 0x20,  // percentage
  LWVP_DIST = 0x30,     // distance
  LWVP_ANGLE = 0x40,    // angle
  LWVP_COLOR = 0x51,    // colour (always three components)
};

// State bits of getState / setState.
enum LWVParmState : int {
  LWVPSF_ENV = 0x01,  // the parameter is enveloped
  LWVPSF_TEX = 0x02,  // the parameter is textured
};

// Event codes the host sends to a parameter's event callback.
enum LWVParmEvent : int {
  LWVPEVNT_ENVELOPE = 0,  // a key of one of its envelopes changed
  LWVPEVNT_TEXTURE = 1,   // its texture changed
  LWVPEVNT_EDITOR = 2,    // a host editor for it opened; the event value is the parameter
  LWVPEVNT_STATE = 3,     // an envelope or the texture was added or removed
  LWVPEVNT_VALUE = 4,     // its value was set
};

// (parameter, data given at setup, event code, event value) -> integer.
using LWVParmEventFunc = int (*)(LWVParmID param, void* data, int event, void* value);

struct LWVParmFuncs {
  LWVParmID (*create)(int type, int texType);  // new parameter, value 0 (texType -1: no texture); null on failure; never null
  void (*destroy)(LWVParmID param);            // removes it with its envelopes; never null
  // Names its channels (null: no envelope possible), places them in group,
  // sets the texture context and the event callback with its data. 1 on success. Never null.
  int (*setup)(LWVParmID param, const char* channelName, LWChanGroupID group, void* textureContext,
               LWVParmEventFunc eventFunc, const char* pluginName, void* data);
  LWError (*copy)(LWVParmID to, LWVParmID from);                   // copies value, state and keys; never null
  LWError (*load)(LWVParmID param, const LWLoadState* ls);         // reads what save wrote; never null
  LWError (*save)(LWVParmID param, const LWSaveState* ss);         // writes lines into the caller's settings; never null
  // Value at a time into result (three doubles); micropolygon may be null. Never null.
  void (*getVal)(LWVParmID param, LWTime time, void* micropolygon, double* result);
  void (*setVal)(LWVParmID param, const double* value);  // sets the value of the components without an envelope; never null
  int (*getState)(LWVParmID param);                      // LWVPSF_* bits; never null
  void (*setState)(LWVParmID param, int state);          // adds or drops envelopes and texture; never null
  void (*editEnvelope)(LWVParmID param);                 // opens the host's envelope editor; may be null
  void (*editTexture)(LWVParmID param);                  // opens the host's texture editor; may be null
  // The parameter's envelopes per component (null where a component has none). Never null.
  void (*getEnv)(LWVParmID param, LWEnvelopeID envelopes[3]);
};
