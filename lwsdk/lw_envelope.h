#pragma once
// "Animation Envelopes": animation channels (keyed values over time) and the
// channel groups that hold them in the host's channel tree.

#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_io.h"
#include "lwsdk/lw_types.h"

inline constexpr const char* LWENVELOPEFUNCS_GLOBAL = "Animation Envelopes";

// A group of the channel tree (the same handle LWItemInfo::chanGroup returns).
using LWChanGroupID = void*;
struct LWEnvelopeOpaque;
using LWEnvelopeID = LWEnvelopeOpaque*;    // one animation channel
struct LWEnvKeyOpaque;
using LWEnvKeyframeID = LWEnvKeyOpaque*;   // one key of an envelope; 0 = none

// Event codes passed to an envelope's event callback.
enum LWEnvEvent : int {
  LWEEVNT_DESTROY = 0,     // the envelope is being destroyed; forget the handle (do not unhook)
  LWEEVNT_KEY_INSERT = 1,  // a key was added
  LWEEVNT_KEY_DELETE = 2,  // a key was removed
  LWEEVNT_KEY_VALUE = 3,   // a key's value changed
  LWEEVNT_KEY_TIME = 4,    // a key's time changed
  LWCEVNT_VALUE = 5,       // a channel's value changed (channel events only)
  LWCEVNT_TRACK = 6,
  LWCEVNT_CREATE = 7,
  LWCEVNT_EDITTEST = 8,
  LWEEVNT_RENAME = 9,
};

// Key attributes of keySet / keyGet; value points to a double for VALUE and TIME.
enum LWKeyTag : int {
  LWKEY_VALUE = 0,
  LWKEY_TIME = 1,  // keyGet only
  LWKEY_SHAPE = 2,
  LWKEY_TENSION = 3,
  LWKEY_CONTINUITY = 4,
  LWKEY_BIAS = 5,
  LWKEY_PARAM_0 = 6,
  LWKEY_PARAM_1 = 7,
  LWKEY_PARAM_2 = 8,
  LWKEY_PARAM_3 = 9,
};

// (data given with the callback, envelope, LWEnvEvent code, event data) -> unused.
using LWEnvEventFunc = int (*)(void* data, LWEnvelopeID env, int event, void* eventData);

// Every function is never null.
struct LWEnvelopeFuncs {
  LWEnvelopeID (*create)(LWChanGroupID group, const char* name, int type);  // new channel in group; null on failure
  void (*destroy)(LWEnvelopeID env);                                        // removes the channel
  LWChanGroupID (*createGroup)(LWChanGroupID parent, const char* name);     // new sub-group (parent null = root)
  void (*destroyGroup)(LWChanGroupID group);                                // removes an empty group
  LWError (*copy)(LWEnvelopeID to, LWEnvelopeID from);                      // copies the keys; null on success
  LWError (*load)(LWEnvelopeID env, const LWLoadState* ls);                 // reads keys written by save; null on success
  LWError (*save)(LWEnvelopeID env, const LWSaveState* ss);                 // writes the keys; null on success
  double (*evaluate)(LWEnvelopeID env, LWTime time);                        // value at a time
  int (*edit)(LWChanGroupID group, LWEnvelopeID env, int flags, void* data);  // opens the graph editor
  int (*envAge)(LWEnvelopeID env);                                          // changes so far
  LWEnvKeyframeID (*createKey)(LWEnvelopeID env, LWTime time, double value);  // adds or replaces the key at time
  void (*destroyKey)(LWEnvelopeID env, LWEnvKeyframeID key);                // deletes a key
  LWEnvKeyframeID (*findKey)(LWEnvelopeID env, LWTime time);               // key at exactly that time, or 0
  // Following / preceding key, or 0. What a null key gives is not said, so
  // the module starts a walk from a key it found.
  LWEnvKeyframeID (*nextKey)(LWEnvelopeID env, LWEnvKeyframeID key);
  LWEnvKeyframeID (*prevKey)(LWEnvelopeID env, LWEnvKeyframeID key);
  int (*keySet)(LWEnvelopeID env, LWEnvKeyframeID key, int tag, void* value);  // LWKeyTag; 1 on success
  int (*keyGet)(LWEnvelopeID env, LWEnvKeyframeID key, int tag, void* value);  // LWKeyTag; 1 on success
  // Hooks func with data on the envelope; several owners may hook one, told
  // apart by data. func null unhooks the callback hooked with the same data.
  int (*setEnvEvent)(LWEnvelopeID env, LWEnvEventFunc func, void* data);
  int (*egSet)(LWEnvelopeID env, LWChanGroupID group, int tag, void* value);
  int (*egGet)(LWEnvelopeID env, LWChanGroupID group, int tag, void* value);
};

static_assert(sizeof(LWEnvelopeFuncs) == lwAbi(80, 160));
static_assert(offsetof(LWEnvelopeFuncs, createGroup) == lwAbi(8, 16));
static_assert(offsetof(LWEnvelopeFuncs, evaluate) == lwAbi(28, 56));
static_assert(offsetof(LWEnvelopeFuncs, createKey) == lwAbi(40, 80));
static_assert(offsetof(LWEnvelopeFuncs, destroyKey) == lwAbi(44, 88));
static_assert(offsetof(LWEnvelopeFuncs, findKey) == lwAbi(48, 96));
static_assert(offsetof(LWEnvelopeFuncs, nextKey) == lwAbi(52, 104));
static_assert(offsetof(LWEnvelopeFuncs, prevKey) == lwAbi(56, 112));
static_assert(offsetof(LWEnvelopeFuncs, keySet) == lwAbi(60, 120));
static_assert(offsetof(LWEnvelopeFuncs, keyGet) == lwAbi(64, 128));
static_assert(offsetof(LWEnvelopeFuncs, setEnvEvent) == lwAbi(68, 136));
static_assert(offsetof(LWEnvelopeFuncs, egGet) == lwAbi(76, 152));
