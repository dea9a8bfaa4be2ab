#pragma once
// "Animation Envelopes": keyed channels (linear between keys, constant
// outside them, 0 without keys) in groups of the channel tree.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_envelope.h"
#include "simhost/scene.h"

namespace simhost {

struct VParm;

struct EnvelopeKey {
  double time;
  double value;
};

// One owner's event callback on an envelope.
struct EnvelopeHook {
  LWEnvEventFunc func;
  void* data;
};

struct Envelope {
  std::string name;
  const ChanGroup* group = nullptr;
  std::string groupPath;
  int type = 0;
  std::vector<std::unique_ptr<EnvelopeKey>> keys;  // by time; addresses are the key identifiers
  std::vector<EnvelopeHook> hooks;  // in hooking order
  VParm* owner = nullptr;  // the parameter this envelope animates, told of key changes
  std::uint64_t serial = 0;  // order of creation among groups and envelopes
};

// A key's value or time (LWKEY_VALUE, LWKEY_TIME) through a record's keyGet,
// as a caller of the host reads it; 0 for a key it does not know.
inline double keyAttribute(const LWEnvelopeFuncs* funcs, LWEnvelopeID env, LWEnvKeyframeID key, int tag) {
  double value = 0.0;
  if (funcs != nullptr) funcs->keyGet(env, key, tag, &value);
  return value;
}

class EnvelopeService {
 public:
  EnvelopeService();
  const LWEnvelopeFuncs* record() const { return &record_; }

  Envelope* create(LWChanGroupID group, const std::string& name, int type);
  void destroy(Envelope* env);
  Envelope* envelope(LWEnvelopeID id);  // null (and a logged fault) for a handle the host does not know
  ChanGroup* createGroup(LWChanGroupID parent, const std::string& name);
  void destroyGroup(LWChanGroupID group);

  static double evaluate(const Envelope& env, double time);
  EnvelopeKey* setKey(Envelope& env, double time, double value);
  void removeKey(Envelope& env, EnvelopeKey* key);
  void fire(Envelope& env, int event);

  // Saved form: "Envelope <count>" then one "Key <value> <time>" line per key.
  std::vector<std::string> saveLines(const Envelope& env) const;
  bool load(Envelope& env, const LWLoadState* ls);

  std::vector<Envelope*> all() const;
  Envelope* find(const std::string& groupPath, const std::string& name) const;
  const std::vector<std::unique_ptr<ChanGroup>>& groups() const { return groups_; }

  // Groups and envelopes are numbered as they are made; what a plug-in made
  // between two numbers and has not destroyed yet is counted here.
  std::uint64_t nextSerial() const { return serial_ + 1; }
  std::size_t groupsMadeBetween(std::uint64_t from, std::uint64_t to) const;
  std::size_t envelopesMadeBetween(std::uint64_t from, std::uint64_t to) const;

 private:
  LWEnvelopeFuncs record_{};
  std::map<const void*, std::unique_ptr<Envelope>> envelopes_;
  std::vector<Envelope*> order_;  // creation order, for stable listings
  std::vector<std::unique_ptr<ChanGroup>> groups_;
  std::uint64_t serial_ = 0;
};

}  // namespace simhost
