#pragma once
// "LWVParmFuncs 2": animatable (variant) parameters, a value of one or three
// components that may carry an envelope per component.

#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_io.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_types.h"

inline constexpr const char* LWVPARMFUNCS_GLOBAL = "LWVParmFuncs 2";

struct LWVParmOpaque;
using LWVParmID = LWVParmOpaque*;

// Creation type codes: a value type, plus LWVPF_VECTOR for three components.
enum LWVParmType : int {
  LWVPF_VECTOR = 0x01,  // bit: three components
  LWVP_FLOAT = 0x10,    // plain number
  LWVP_PERCENT = 0x20,  // percentage
  LWVP_DIST = 0x30,     // distance
  LWVP_ANGLE = 0x40,    // angle
  LWVP_COLOR = 0x51,    // colour (always three components)
};

// Texture types of create.
enum LWVParmTextureType : int {
  LWVPDT_NOTXTR = -1,  // no texture
  LWVPDT_VECTOR = 0,
  LWVPDT_COLOR = 1,
  LWVPDT_PERCENT = 2,
  LWVPDT_SCALAR = 3,
  LWVPDT_DISPLACEMENT = 4,
};

// State bits of getState / setState.
enum LWVParmState : int {
  LWVPSF_ENV = 0x01,  // the parameter is enveloped
  LWVPSF_TEX = 0x02,  // the parameter is textured
};

// Event codes the host sends to a parameter's event callback (en_lwvpec).
// The event data is null for all but LWVPEC_TXAUTOSIZE.
enum LWVParmEvent : int {
  LWVPEC_TXTRACK = 0,     // its texture is being edited
  LWVPEC_TXUPDATE = 1,    // its texture changed
  LWVPEC_TXAUTOSIZE = 2,  // the texture editor asks for a size: the data is six doubles to fill
  LWVPEC_ENVTRACK = 3,    // an envelope is being edited
  LWVPEC_ENVUPDATE = 4,   // an envelope changed
  LWVPEC_ENVNEW = 5,      // an envelope was added
  LWVPEC_ENVOLD = 6,      // an envelope was removed
  LWVPEC_TEXNEW = 7,      // a texture was added
  LWVPEC_TEXOLD = 8,      // a texture was removed
};

// (parameter, data given at setup, event code, event data) -> integer.
using LWVParmEventFunc = int (*)(LWVParmID param, void* data, int event, void* eventData);

// Every function is never null.
struct LWVParmFuncs {
  LWVParmID (*create)(int envType, int texType);  // new parameter, value 0; null on failure
  void (*destroy)(LWVParmID param);               // removes it with its envelopes
  // Names its channels (null: no envelope possible), places them in group,
  // sets the texture context and the event callback with its data.
  void (*setup)(LWVParmID param, const char* channelName, LWChanGroupID group, void* txtrContext,
                LWVParmEventFunc eventFunc, const char* pluginName, void* userData);
  LWError (*copy)(LWVParmID to, LWVParmID from);                   // copies value, state and keys
  LWError (*load)(LWVParmID param, const LWLoadState* ls);         // reads what save wrote
  LWError (*save)(LWVParmID param, const LWSaveState* ss);         // writes into the caller's settings
  // Value at a time into result (three doubles); micropolygon may be null.
  // The texture's opacity when textured and given a micropolygon.
  double (*getVal)(LWVParmID param, LWTime time, void* micropol, double* result);
  // Sets the components without an envelope; how many it took (0, 1 or 3).
  int (*setVal)(LWVParmID param, double* value);
  int (*getState)(LWVParmID param);              // LWVPSF_* bits
  void (*setState)(LWVParmID param, int state);  // adds or drops envelopes and texture
  void (*editEnv)(LWVParmID param);              // opens the host's envelope editor
  void (*editTex)(LWVParmID param);              // opens the host's texture editor
  void (*initMP)(void* micropol);                // fills a micropolygon for getVal
  // The parameter's envelopes per component (null where a component has none).
  void (*getEnv)(LWVParmID param, LWEnvelopeID envelopes[3]);
  LWTextureID (*getTex)(LWVParmID param);
};

static_assert(sizeof(LWVParmFuncs) == lwAbi(60, 120));
static_assert(offsetof(LWVParmFuncs, setup) == lwAbi(8, 16));
static_assert(offsetof(LWVParmFuncs, getVal) == lwAbi(24, 48));
static_assert(offsetof(LWVParmFuncs, setVal) == lwAbi(28, 56));
static_assert(offsetof(LWVParmFuncs, editEnv) == lwAbi(40, 80));
static_assert(offsetof(LWVParmFuncs, editTex) == lwAbi(44, 88));
static_assert(offsetof(LWVParmFuncs, initMP) == lwAbi(48, 96));
static_assert(offsetof(LWVParmFuncs, getEnv) == lwAbi(52, 104));
static_assert(offsetof(LWVParmFuncs, getTex) == lwAbi(56, 112));
