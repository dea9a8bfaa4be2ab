#pragma once
// "Animation Envelopes": animation channels (keyed values over time) and the
// channel groups that hold them in the host's channel tree.

#include "host/lw_io.h"
#include "host/lw_types.h"

inline constexpr const char* LWENVELOPEFUNCS_GLOBAL = "Animation Envelopes";

// A group of the channel tree (the same handle LWItemInfo::chanGroup returns).
using LWChanGroupID = void*;
struct LWEnvelopeOpaque;
using LWEnvelopeID = LWEnvelopeOpaque*;    // one animation channel
struct LWEnvKeyOpaque;
using LWEnvKeyframeID = LWEnvKeyOpaque*;   // one key of an envelope; 0 = none

// Event codes passed to an envelope's event callback.
enum LWEnvEvent : int {
  LWEEVNT_DESTROY = 0,     // the envelope is being destroyed; forget the handle
  LWEEVNT_KEY_INSERT = 1,  // a key was added
  LWEEVNT_KEY_DELETE = 2,  // a key was removed
  LWEEVNT_KEY_VALUE = 3,   // a key's value changed
  LWEEVNT_KEY_TIME = 4,    // a key's time changed
  LWEEVNT_CHANGED = 5,     // anything else (loaded, copied)
};

// (data given with the callback, envelope, LWEnvEvent code, event data) -> unused.
using LWEnvEventFunc = int (*)(void* data, LWEnvelopeID env, int event, void* eventData);

struct LWEnvelopeFuncs {
  LWEnvelopeID (*create)(LWChanGroupID group, const char* name, int type);  // new channel in group; null on failure; never null
  void (*destroy)(LWEnvelopeID env);                                        // removes the channel; never null
  LWChanGroupID (*createGroup)(LWChanGroupID parent, const char* name);     // new sub-group (parent null = root); never null
  void (*destroyGroup)(LWChanGroupID group);                                // removes an empty group; never null
  int (*copy)(LWEnvelopeID to, LWEnvelopeID from);                          // copies the keys; 1 on success; never null
  int (*load)(LWEnvelopeID env, const LWLoadState* ls);                     // reads keys written by save; 1 on success; never null
  int (*save)(LWEnvelopeID env, const LWSaveState* ss);                     // writes the keys as lines; 1 on success; never null
  double (*evaluate)(LWEnvelopeID env, LWTime time);                        // value at a time; never null
  LWEnvKeyframeID (*createKey)(LWEnvelopeID env, LWTime time, double value);  // adds or replaces the key at time; never null
  void (*destroyKey)(LWEnvelopeID env, LWEnvKeyframeID key);                // deletes a key; never null
  LWEnvKeyframeID (*findKey)(LWEnvelopeID env, LWTime time);               // key at exactly that time, or 0; never null
  LWEnvKeyframeID (*nextKey)(LWEnvelopeID env, LWEnvKeyframeID key);       // following key (key 0: the first), or 0; never null
  LWEnvKeyframeID (*prevKey)(LWEnvelopeID env, LWEnvKeyframeID key);       // preceding key (key 0: the last), or 0; never null
  LWTime (*keyTime)(LWEnvelopeID env, LWEnvKeyframeID key);                // a key's time; never null
  double (*keyValue)(LWEnvelopeID env, LWEnvKeyframeID key);               // a key's value; never null
  void (*setKeyValue)(LWEnvelopeID env, LWEnvKeyframeID key, double value);  // changes a key's value; never null
  // Installs (or with func null removes) the envelope's event callback. Never null.
  void (*setEnvEvent)(LWEnvelopeID env, LWEnvEventFunc func, void* data);
};
