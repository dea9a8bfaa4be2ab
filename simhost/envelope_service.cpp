/*
 * Provides the host's envelope function record, whose free functions reach the current Host's
 * EnvelopeService and turn opaque handles back into objects. Envelope handles are Envelope
 * addresses, checked against the envelopes_ map, and key handles are EnvelopeKey addresses,
 * searched for in the envelope's key vector. Keys stay sorted by time, which evaluate, findKey,
 * nextKey and prevKey rely on. Every change goes through fire, which calls the envelope's hooks
 * and then tells the owning parameter.
 */
#include "simhost/envelope_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simhost/host.h"
#include "simhost/line_io.h"
#include "simhost/plain_number.h"
#include "simhost/vparm_service.h"

namespace simhost {

namespace {

EnvelopeService* service() {
  Host* h = Host::current();
  return h ? &h->envelopes() : nullptr;
}

// Unknown non-null handles are logged by EnvelopeService::envelope and give null here, so every
// caller below checks the result.
Envelope* env(LWEnvelopeID id) {
  EnvelopeService* s = service();
  return s ? s->envelope(id) : nullptr;
}

// A key handle is found only among this envelope's keys; each is held by unique_ptr, so its
// address survives the vector growing.
EnvelopeKey* keyOf(Envelope* e, LWEnvKeyframeID id) {
  if (!e || !id) return nullptr;
  for (auto& k : e->keys)
    if (reinterpret_cast<LWEnvKeyframeID>(k.get()) == id) return k.get();
  return nullptr;
}

LWEnvKeyframeID keyId(EnvelopeKey* k) { return reinterpret_cast<LWEnvKeyframeID>(k); }

LWEnvelopeID create(LWChanGroupID group, const char* name, int type) {
  EnvelopeService* s = service();
  return s ? reinterpret_cast<LWEnvelopeID>(s->create(group, name ? name : "", type)) : nullptr;
}

void destroy(LWEnvelopeID id) {
  if (Envelope* e = env(id)) service()->destroy(e);
}

LWChanGroupID createGroup(LWChanGroupID parent, const char* name) {
  EnvelopeService* s = service();
  return s ? s->createGroup(parent, name ? name : "") : nullptr;
}

void destroyGroup(LWChanGroupID group) {
  if (EnvelopeService* s = service()) s->destroyGroup(group);
}

LWError copy(LWEnvelopeID to, LWEnvelopeID from) {
  Envelope* a = env(to);
  Envelope* b = env(from);
  if (!a || !b) return "unknown envelope";
  // Without this early return, clearing a's keys would also empty b before anything was copied.
  if (a == b) return nullptr;
  a->keys.clear();
  for (const auto& k : b->keys) a->keys.push_back(std::make_unique<EnvelopeKey>(*k));
  service()->fire(*a, LWCEVNT_VALUE);
  return nullptr;
}

LWError load(LWEnvelopeID id, const LWLoadState* ls) {
  Envelope* e = env(id);
  if (!e || !ls) return "unknown envelope";
  return service()->load(*e, ls) ? nullptr : "envelope data unreadable";
}

LWError save(LWEnvelopeID id, const LWSaveState* ss) {
  Envelope* e = env(id);
  if (!e || !ss) return "unknown envelope";
  for (const std::string& line : service()->saveLines(*e))
    ss->write(ss->writeData, line.c_str(), static_cast<int>(line.size() + 1));
  return nullptr;
}

double evaluate(LWEnvelopeID id, LWTime time) {
  Envelope* e = env(id);
  return e ? EnvelopeService::evaluate(*e, time) : 0.0;
}

LWEnvKeyframeID createKey(LWEnvelopeID id, LWTime time, double value) {
  Envelope* e = env(id);
  return e ? keyId(service()->setKey(*e, time, value)) : nullptr;
}

void destroyKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  Envelope* e = env(id);
  if (EnvelopeKey* k = keyOf(e, key)) service()->removeKey(*e, k);
}

LWEnvKeyframeID findKey(LWEnvelopeID id, LWTime time) {
  Envelope* e = env(id);
  if (!e) return nullptr;
  for (auto& k : e->keys)
    if (k->time == time) return keyId(k.get());
  return nullptr;
}

LWEnvKeyframeID nextKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  Envelope* e = env(id);
  if (!e || e->keys.empty()) return nullptr;
  // A null key starts iteration at the first key; the last key or an unknown key gives null.
  if (!key) return keyId(e->keys.front().get());
  for (std::size_t i = 0; i + 1 < e->keys.size(); ++i)
    if (keyId(e->keys[i].get()) == key) return keyId(e->keys[i + 1].get());
  return nullptr;
}

LWEnvKeyframeID prevKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  Envelope* e = env(id);
  if (!e || e->keys.empty()) return nullptr;
  // A null key starts backward iteration at the last key.
  if (!key) return keyId(e->keys.back().get());
  for (std::size_t i = 1; i < e->keys.size(); ++i)
    if (keyId(e->keys[i].get()) == key) return keyId(e->keys[i - 1].get());
  return nullptr;
}

// Value and time are doubles; the other attributes (shape, tension ...) are
// not kept here and answer 0.
int keySet(LWEnvelopeID id, LWEnvKeyframeID key, int tag, void* value) {
  Envelope* e = env(id);
  EnvelopeKey* k = keyOf(e, key);
  // Changing a key's time could break the time order that evaluate and the key walks depend on.
  if (!k || !value || tag != LWKEY_VALUE) return 0;  // the host cannot set a key's time either
  k->value = *static_cast<const double*>(value);
  service()->fire(*e, LWEEVNT_KEY_VALUE);
  return 1;
}

int keyGet(LWEnvelopeID id, LWEnvKeyframeID key, int tag, void* value) {
  EnvelopeKey* k = keyOf(env(id), key);
  if (!k || !value || (tag != LWKEY_VALUE && tag != LWKEY_TIME)) return 0;
  *static_cast<double*>(value) = tag == LWKEY_TIME ? k->time : k->value;
  return 1;
}

// Several owners may hook one envelope, told apart by their data; a null
// function unhooks the owner of that data only. Null data is a fault.
int setEnvEvent(LWEnvelopeID id, LWEnvEventFunc func, void* data) {
  Envelope* e = env(id);
  if (!e) return 0;
  if (!data) {
    Host::current()->log("module", "setEnvEvent with null data");
    return 0;
  }
  auto same = std::find_if(e->hooks.begin(), e->hooks.end(), [&](const EnvelopeHook& h) { return h.data == data; });
  if (!func) {
    // Unhooking data that was never hooked reports 0; hooking, replacing and unhooking report 1.
    if (same == e->hooks.end()) return 0;
    e->hooks.erase(same);
  } else if (same != e->hooks.end()) {
    same->func = func;
  } else {
    e->hooks.push_back({func, data});
  }
  return 1;
}

}  // namespace

// The record's functions find the service through Host::current() at call time, not through this
// object.
EnvelopeService::EnvelopeService() {
  record_.create = simhost::create;
  record_.destroy = simhost::destroy;
  record_.createGroup = simhost::createGroup;
  record_.destroyGroup = simhost::destroyGroup;
  record_.copy = simhost::copy;
  record_.load = simhost::load;
  record_.save = simhost::save;
  record_.evaluate = simhost::evaluate;
  record_.createKey = simhost::createKey;
  record_.destroyKey = simhost::destroyKey;
  record_.findKey = simhost::findKey;
  record_.nextKey = simhost::nextKey;
  record_.prevKey = simhost::prevKey;
  record_.keySet = simhost::keySet;
  record_.keyGet = simhost::keyGet;
  record_.setEnvEvent = simhost::setEnvEvent;
}

// Serials share one counter with groups, so the two kinds interleave in creation order. groupPath
// is copied so that find can match by path.
Envelope* EnvelopeService::create(LWChanGroupID group, const std::string& name, int type) {
  auto e = std::make_unique<Envelope>();
  e->name = name;
  e->group = static_cast<const ChanGroup*>(group);
  e->groupPath = e->group ? e->group->path : std::string();
  e->type = type;
  e->serial = ++serial_;
  Envelope* raw = e.get();
  order_.push_back(raw);
  // The map gives handle lookup by address and ownership; order_ keeps creation order for all().
  envelopes_.emplace(raw, std::move(e));
  return raw;
}

void EnvelopeService::destroy(Envelope* e) {
  // Hooks see the envelope while it is still whole; fire sends no ENVUPDATE to the parameter for
  // this event.
  fire(*e, LWEEVNT_DESTROY);
  if (VParm* p = e->owner) {
    // The parameter loses this component's envelope, and its envelope state with the last one.
    for (auto& slot : p->envelopes)
      if (slot == e) slot = nullptr;
    if (std::all_of(p->envelopes.begin(), p->envelopes.end(), [](Envelope* x) { return !x; })) p->state &= ~LWVPSF_ENV;
  }
  std::erase(order_, e);
  // Erasing the map entry destroys the Envelope, so e must not be used after this.
  envelopes_.erase(e);
}

Envelope* EnvelopeService::envelope(LWEnvelopeID id) {
  auto it = envelopes_.find(id);
  if (it != envelopes_.end()) return it->second.get();
  if (id)
    if (Host* h = Host::current()) h->log("module", "unknown envelope handle used");
  return nullptr;
}

ChanGroup* EnvelopeService::createGroup(LWChanGroupID parent, const std::string& name) {
  const auto* p = static_cast<const ChanGroup*>(parent);
  // With parent path "Obj" and name "Pos", the path is "Obj/Pos"; with no parent it is just the
  // name.
  const std::string path = p ? p->path + "/" + name : name;
  // Every call makes a group, as the host may: one a plug-in does not destroy
  // stays in the channel tree (and is counted when its instance goes).
  auto g = std::make_unique<ChanGroup>();
  g->path = path;
  g->parent = p;
  g->serial = ++serial_;
  groups_.push_back(std::move(g));
  return groups_.back().get();
}

void EnvelopeService::destroyGroup(LWChanGroupID group) {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; });
  if (it == groups_.end()) {
    // An item's root group is the host's; anything else unknown was never made or is gone already.
    if (Host* h = Host::current()) h->log("module", "destroyGroup: a channel group the host does not know (destroyed twice?)");
    return;
  }
  groups_.erase(it);
}

std::size_t EnvelopeService::groupsMadeBetween(std::uint64_t from, std::uint64_t to) const {
  // The range is half-open: nextSerial() read as 5 before a call and 8 after it counts the
  // surviving items with serials 5, 6 and 7.
  return static_cast<std::size_t>(
      std::count_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->serial >= from && g->serial < to; }));
}

std::size_t EnvelopeService::envelopesMadeBetween(std::uint64_t from, std::uint64_t to) const {
  return static_cast<std::size_t>(
      std::count_if(order_.begin(), order_.end(), [&](const Envelope* e) { return e->serial >= from && e->serial < to; }));
}

double EnvelopeService::evaluate(const Envelope& e, double time) {
  if (e.keys.empty()) return 0.0;
  // Before the first key the first value holds, after the last key the last value holds.
  if (time <= e.keys.front()->time) return e.keys.front()->value;
  if (time >= e.keys.back()->time) return e.keys.back()->value;
  for (std::size_t i = 1; i < e.keys.size(); ++i) {
    const EnvelopeKey& b = *e.keys[i];
    if (time > b.time) continue;
    const EnvelopeKey& a = *e.keys[i - 1];
    // Keys (0, 10) and (2, 20) at time 1 give 10 + 10 * 1 / 2 = 15. The loop reaches b only when
    // time is above a.time, so b.time - a.time is never zero here.
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
  }
  return e.keys.back()->value;
}

EnvelopeKey* EnvelopeService::setKey(Envelope& e, double time, double value) {
  // Times are compared exactly, so an existing key at the same time gets the new value instead of
  // a duplicate key.
  for (auto& k : e.keys)
    if (k->time == time) {
      k->value = value;
      fire(e, LWEEVNT_KEY_VALUE);
      return k.get();
    }
  auto where = std::find_if(e.keys.begin(), e.keys.end(), [&](const auto& k) { return k->time > time; });
  // Inserting before the first later key keeps the order: keys at 0 and 2 with a new key at 1 give
  // 0, 1, 2.
  EnvelopeKey* key = e.keys.insert(where, std::make_unique<EnvelopeKey>(EnvelopeKey{time, value}))->get();
  fire(e, LWEEVNT_KEY_INSERT);
  return key;
}

void EnvelopeService::removeKey(Envelope& e, EnvelopeKey* key) {
  e.keys.erase(std::remove_if(e.keys.begin(), e.keys.end(), [&](const auto& k) { return k.get() == key; }),
               e.keys.end());
  // The removed key's handle now points at freed memory.
  fire(e, LWEEVNT_KEY_DELETE);
}

void EnvelopeService::fire(Envelope& e, int event) {
  // A callback may unhook itself or another; each runs once, if still hooked.
  const std::vector<EnvelopeHook> hooks = e.hooks;
  for (const EnvelopeHook& hook : hooks) {
    const bool hooked = std::any_of(e.hooks.begin(), e.hooks.end(),
                                    [&](const EnvelopeHook& h) { return h.func == hook.func && h.data == hook.data; });
    if (hooked) hook.func(hook.data, reinterpret_cast<LWEnvelopeID>(&e), event, nullptr);
  }
  if (e.owner && event != LWEEVNT_DESTROY)
    if (Host* h = Host::current()) h->vparms().fire(*e.owner, LWVPEC_ENVUPDATE, nullptr);
}

std::vector<std::string> EnvelopeService::saveLines(const Envelope& e) const {
  // A two-key envelope saves as "Envelope 2" followed by two "Key" lines, value before time.
  std::vector<std::string> lines{"Envelope " + std::to_string(e.keys.size())};
  for (const auto& k : e.keys) {
    lines.push_back("Key " + plainNumber(k->value) + " " + plainNumber(k->time));
  }
  return lines;
}

bool EnvelopeService::load(Envelope& e, const LWLoadState* ls) {
  std::string line;
  if (!readWholeLine(ls, line) || line.compare(0, 9, "Envelope ") != 0) return false;
  // A count that does not parse gives 0, and a negative count also reads no keys; either way the
  // envelope loads empty.
  const long count = std::strtol(line.c_str() + 9, nullptr, 10);
  // Keys are parsed into a separate vector, so a failed load leaves the envelope's old keys in
  // place.
  std::vector<std::unique_ptr<EnvelopeKey>> keys;
  for (long i = 0; i < count; ++i) {
    if (!readWholeLine(ls, line) || line.compare(0, 4, "Key ") != 0) return false;
    const char* end = nullptr;
    const double value = readPlainNumber(line.c_str() + 4, &end);
    const double time = readPlainNumber(end);
    keys.push_back(std::make_unique<EnvelopeKey>(EnvelopeKey{time, value}));
  }
  // A stable sort restores time order while keeping equal-time keys in file order.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
  e.keys = std::move(keys);
  fire(e, LWCEVNT_VALUE);
  return true;
}

// The copy stays valid when the caller destroys envelopes while walking it.
std::vector<Envelope*> EnvelopeService::all() const { return order_; }

Envelope* EnvelopeService::find(const std::string& groupPath, const std::string& name) const {
  // The map is ordered by address, so if two envelopes share a path and name, the one returned
  // need not be the first one created.
  for (const auto& [id, e] : envelopes_)
    if (e->groupPath == groupPath && e->name == name) return e.get();
  return nullptr;
}

}  // namespace simhost
