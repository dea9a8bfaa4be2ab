#include "simhost/envelope_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simhost/host.h"
#include "simhost/vparm_service.h"

namespace simhost {

namespace {

EnvelopeService* service() {
  Host* h = Host::current();
  return h ? &h->envelopes() : nullptr;
}

Envelope* env(LWEnvelopeID id) {
  EnvelopeService* s = service();
  return s ? s->envelope(id) : nullptr;
}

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

int copy(LWEnvelopeID to, LWEnvelopeID from) {
  Envelope* a = env(to);
  Envelope* b = env(from);
  if (!a || !b) return 0;
  if (a == b) return 1;
  a->keys.clear();
  for (const auto& k : b->keys) a->keys.push_back(std::make_unique<EnvelopeKey>(*k));
  service()->fire(*a, LWEEVNT_CHANGED);
  return 1;
}

int load(LWEnvelopeID id, const LWLoadState* ls) {
  Envelope* e = env(id);
  return e && ls ? (service()->load(*e, ls) ? 1 : 0) : 0;
}

int save(LWEnvelopeID id, const LWSaveState* ss) {
  Envelope* e = env(id);
  if (!e || !ss) return 0;
  for (const std::string& line : service()->saveLines(*e))
    ss->write(ss->writeData, line.c_str(), static_cast<int>(line.size() + 1));
  return 1;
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
  if (!key) return keyId(e->keys.front().get());
  for (std::size_t i = 0; i + 1 < e->keys.size(); ++i)
    if (keyId(e->keys[i].get()) == key) return keyId(e->keys[i + 1].get());
  return nullptr;
}

LWEnvKeyframeID prevKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  Envelope* e = env(id);
  if (!e || e->keys.empty()) return nullptr;
  if (!key) return keyId(e->keys.back().get());
  for (std::size_t i = 1; i < e->keys.size(); ++i)
    if (keyId(e->keys[i].get()) == key) return keyId(e->keys[i - 1].get());
  return nullptr;
}

LWTime keyTime(LWEnvelopeID id, LWEnvKeyframeID key) {
  EnvelopeKey* k = keyOf(env(id), key);
  return k ? k->time : 0.0;
}

double keyValue(LWEnvelopeID id, LWEnvKeyframeID key) {
  EnvelopeKey* k = keyOf(env(id), key);
  return k ? k->value : 0.0;
}

void setKeyValue(LWEnvelopeID id, LWEnvKeyframeID key, double value) {
  Envelope* e = env(id);
  if (EnvelopeKey* k = keyOf(e, key)) {
    k->value = value;
    service()->fire(*e, LWEEVNT_KEY_VALUE);
  }
}

void setEnvEvent(LWEnvelopeID id, LWEnvEventFunc func, void* data) {
  if (Envelope* e = env(id)) {
    e->event = func;
    e->eventData = func ? data : nullptr;
  }
}

}  // namespace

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
  record_.keyTime = simhost::keyTime;
  record_.keyValue = simhost::keyValue;
  record_.setKeyValue = simhost::setKeyValue;
  record_.setEnvEvent = simhost::setEnvEvent;
}

Envelope* EnvelopeService::create(LWChanGroupID group, const std::string& name, int type) {
  auto e = std::make_unique<Envelope>();
  e->name = name;
  e->group = static_cast<const ChanGroup*>(group);
  e->groupPath = e->group ? e->group->path : std::string();
  e->type = type;
  Envelope* raw = e.get();
  order_.push_back(raw);
  envelopes_.emplace(raw, std::move(e));
  return raw;
}

void EnvelopeService::destroy(Envelope* e) {
  fire(*e, LWEEVNT_DESTROY);
  if (VParm* p = e->owner) {
    // The parameter loses this component's envelope, and its envelope state with the last one.
    for (auto& slot : p->envelopes)
      if (slot == e) slot = nullptr;
    if (std::all_of(p->envelopes.begin(), p->envelopes.end(), [](Envelope* x) { return !x; })) p->state &= ~LWVPSF_ENV;
  }
  std::erase(order_, e);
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
  const std::string path = p ? p->path + "/" + name : name;
  // The tree holds one group of a name under a parent: asking again gives it
  // back, so that instances made and ended for hours (each asks for its
  // "Flexmorph" group) leave no trail of groups. The path is compared too, in
  // case a new item took the address of a deleted one.
  for (const auto& g : groups_)
    if (g->parent == p && g->path == path) return g.get();
  auto g = std::make_unique<ChanGroup>();
  g->path = path;
  g->parent = p;
  groups_.push_back(std::move(g));
  return groups_.back().get();
}

void EnvelopeService::destroyGroup(LWChanGroupID group) {
  groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; }),
                groups_.end());
}

double EnvelopeService::evaluate(const Envelope& e, double time) {
  if (e.keys.empty()) return 0.0;
  if (time <= e.keys.front()->time) return e.keys.front()->value;
  if (time >= e.keys.back()->time) return e.keys.back()->value;
  for (std::size_t i = 1; i < e.keys.size(); ++i) {
    const EnvelopeKey& b = *e.keys[i];
    if (time > b.time) continue;
    const EnvelopeKey& a = *e.keys[i - 1];
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
  }
  return e.keys.back()->value;
}

EnvelopeKey* EnvelopeService::setKey(Envelope& e, double time, double value) {
  for (auto& k : e.keys)
    if (k->time == time) {
      k->value = value;
      fire(e, LWEEVNT_KEY_VALUE);
      return k.get();
    }
  auto where = std::find_if(e.keys.begin(), e.keys.end(), [&](const auto& k) { return k->time > time; });
  EnvelopeKey* key = e.keys.insert(where, std::make_unique<EnvelopeKey>(EnvelopeKey{time, value}))->get();
  fire(e, LWEEVNT_KEY_INSERT);
  return key;
}

void EnvelopeService::removeKey(Envelope& e, EnvelopeKey* key) {
  e.keys.erase(std::remove_if(e.keys.begin(), e.keys.end(), [&](const auto& k) { return k.get() == key; }),
               e.keys.end());
  fire(e, LWEEVNT_KEY_DELETE);
}

void EnvelopeService::fire(Envelope& e, int event) {
  if (e.event) e.event(e.eventData, reinterpret_cast<LWEnvelopeID>(&e), event, nullptr);
  if (e.owner && event != LWEEVNT_DESTROY)
    if (Host* h = Host::current()) h->vparms().fire(*e.owner, LWVPEVNT_ENVELOPE, nullptr);
}

std::vector<std::string> EnvelopeService::saveLines(const Envelope& e) const {
  std::vector<std::string> lines{"Envelope " + std::to_string(e.keys.size())};
  for (const auto& k : e.keys) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Key %.17g %.17g", k->value, k->time);
    lines.emplace_back(buf);
  }
  return lines;
}

bool EnvelopeService::load(Envelope& e, const LWLoadState* ls) {
  char buf[256];
  if (ls->read(ls->readData, buf, sizeof buf) <= 0) return false;
  if (std::strncmp(buf, "Envelope ", 9) != 0) return false;
  const long count = std::strtol(buf + 9, nullptr, 10);
  std::vector<std::unique_ptr<EnvelopeKey>> keys;
  for (long i = 0; i < count; ++i) {
    if (ls->read(ls->readData, buf, sizeof buf) <= 0 || std::strncmp(buf, "Key ", 4) != 0) return false;
    char* end = nullptr;
    const double value = std::strtod(buf + 4, &end);
    const double time = std::strtod(end, nullptr);
    keys.push_back(std::make_unique<EnvelopeKey>(EnvelopeKey{time, value}));
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
  e.keys = std::move(keys);
  fire(e, LWEEVNT_CHANGED);
  return true;
}

std::vector<Envelope*> EnvelopeService::all() const { return order_; }

Envelope* EnvelopeService::find(const std::string& groupPath, const std::string& name) const {
  for (const auto& [id, e] : envelopes_)
    if (e->groupPath == groupPath && e->name == name) return e.get();
  return nullptr;
}

}  // namespace simhost
