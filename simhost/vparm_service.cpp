/*
 * Implements the host's animatable-parameter function record. The anonymous-namespace functions
 * take the module's opaque handles, resolve them through the current host's VParmService and
 * forward to its members, and the constructor fills the record with them. A handle is the address
 * of a VParm owned by parms_, and order_ lists the same pointers in creation order. setState is
 * where envelopes are created and dropped and where gain and loss events fire, and copy and load
 * both go through it. saveLines writes a header line followed by each envelope's lines, and load
 * reads them back in the same component order.
 */
#include "simhost/vparm_service.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simhost/envelope_service.h"
#include "simhost/host.h"
#include "simhost/line_io.h"
#include "simhost/plain_number.h"

namespace simhost {

namespace {

// Null when no host is current, so each wrapper below then falls back to its empty result.
VParmService* service() {
  Host* h = Host::current();
  return h ? &h->vparms() : nullptr;
}

// Null both without a host and for a handle not in the service; the service logs the second case.
VParm* parm(LWVParmID id) {
  VParmService* s = service();
  return s ? s->parm(id) : nullptr;
}

LWVParmID create(int type, int textureType) {
  VParmService* s = service();
  return s ? reinterpret_cast<LWVParmID>(s->create(type, textureType)) : nullptr;
}

void destroy(LWVParmID id) {
  // A non-null parm implies a current host, so service() cannot be null here.
  if (VParm* p = parm(id)) service()->destroy(p);
}

void setup(LWVParmID id, const char* channelName, LWChanGroupID group, void* /*texture context: no textures here*/,
           LWVParmEventFunc eventFunc, const char* pluginName, void* data) {
  VParm* p = parm(id);
  if (!p) return;
  // Only a named parameter may take envelopes (see setState). A null name blocks them, while an
  // empty string still counts as named.
  p->named = channelName != nullptr;
  p->channelName = channelName ? channelName : "";
  p->group = group;
  p->event = eventFunc;
  p->eventData = data;
  p->pluginName = pluginName ? pluginName : "";
}

LWError copy(LWVParmID to, LWVParmID from) {
  VParm* a = parm(to);
  VParm* b = parm(from);
  if (!a || !b) return "unknown parameter";
  // Copying a parameter onto itself succeeds without doing anything. Otherwise clearing a's keys
  // would also empty b's, since they are the same envelopes.
  if (a == b) return nullptr;
  a->value = b->value;
  // The state is applied first so that a's envelopes exist or are dropped to match b's before keys
  // are copied. Keys move only for components where both sides have an envelope.
  service()->setState(*a, b->state);
  EnvelopeService& envs = Host::current()->envelopes();
  for (std::size_t i = 0; i < 3; ++i)
    if (a->envelopes[i] && b->envelopes[i]) {
      a->envelopes[i]->keys.clear();
      // Each key is deep-copied, so the two envelopes never share key objects.
      for (const auto& k : b->envelopes[i]->keys) a->envelopes[i]->keys.push_back(std::make_unique<EnvelopeKey>(*k));
      envs.fire(*a->envelopes[i], LWCEVNT_VALUE);
    }
  return nullptr;
}

LWError load(LWVParmID id, const LWLoadState* ls) {
  VParm* p = parm(id);
  if (!p || !ls) return "unknown parameter";
  // A null load state reads as an unknown parameter, like a bad handle.
  return service()->load(*p, ls) ? nullptr : "parameter data unreadable";
}

LWError save(LWVParmID id, const LWSaveState* ss) {
  VParm* p = parm(id);
  if (!p || !ss) return "unknown parameter";
  for (const std::string& line : service()->saveLines(*p))
    ss->write(ss->writeData, line.c_str(), static_cast<int>(line.size() + 1));
  return nullptr;
}

double getVal(LWVParmID id, LWTime time, void* /*micropolygon: no textures here*/, double* result) {
  VParm* p = parm(id);
  // A null result writes nothing, and an unknown handle writes zeros. The return value is 0.0 on
  // every path.
  if (!result) return 0.0;
  const std::array<double, 3> v = p ? service()->valueAt(*p, time) : std::array<double, 3>{0, 0, 0};
  result[0] = v[0];
  result[1] = v[1];
  result[2] = v[2];
  return 0.0;
}

int setVal(LWVParmID id, double* value) {
  VParm* p = parm(id);
  if (!p || !value) return 0;
  // Only components() entries are read from the caller's array: for a scalar just value[0], with
  // value[1] and value[2] left as they were.
  for (int i = 0; i < p->components(); ++i) p->value[static_cast<std::size_t>(i)] = value[i];
  // Told as a change of the parameter's value, the code the host sends when an envelope changed.
  service()->fire(*p, LWVPEC_ENVUPDATE, nullptr);
  return p->components();
}

int getState(LWVParmID id) {
  VParm* p = parm(id);
  return p ? p->state : 0;
}

void setState(LWVParmID id, int state) {
  if (VParm* p = parm(id)) service()->setState(*p, state);
}

void editEnv(LWVParmID id) {
  if (VParm* p = parm(id)) {
    Host::current()->log("editor", "envelope editor opened");
    service()->openEditor(*p);
  }
}

void editTex(LWVParmID id) {
  // Only logs; the parameter's texture state is not touched.
  if (parm(id)) Host::current()->log("editor", "texture editor opened");
}

void getEnv(LWVParmID id, LWEnvelopeID envelopes[3]) {
  VParm* p = parm(id);
  // An unknown handle yields three nulls, and a scalar parameter's slots 1 and 2 stay null.
  for (std::size_t i = 0; i < 3; ++i)
    envelopes[i] = p ? reinterpret_cast<LWEnvelopeID>(p->envelopes[i]) : nullptr;
}

}  // namespace

VParmService::VParmService() {
  record_.create = simhost::create;
  record_.destroy = simhost::destroy;
  record_.setup = simhost::setup;
  record_.copy = simhost::copy;
  record_.load = simhost::load;
  record_.save = simhost::save;
  record_.getVal = simhost::getVal;
  record_.setVal = simhost::setVal;
  record_.getState = simhost::getState;
  record_.setState = simhost::setState;
  record_.editEnv = simhost::editEnv;
  record_.editTex = simhost::editTex;
  record_.getEnv = simhost::getEnv;
}

// The raw pointer serves as both the map key and the handle returned to the module, while the map
// holds ownership.
VParm* VParmService::create(int type, int textureType) {
  auto p = std::make_unique<VParm>();
  p->type = type;
  p->textureType = textureType;
  VParm* raw = p.get();
  order_.push_back(raw);
  parms_.emplace(raw, std::move(p));
  return raw;
}

void VParmService::destroy(VParm* p) {
  // Cleared first so editorParameter() cannot return the freed parameter.
  if (editorParameter_ == p) editorParameter_ = nullptr;
  dropEnvelopes(*p);
  std::erase(order_, p);
  // Erasing the map entry frees the VParm, so p is dangling after this line.
  parms_.erase(p);
}

VParm* VParmService::parm(LWVParmID id) {
  // Only the address of a live VParm is found; any other handle is logged and rejected.
  auto it = parms_.find(id);
  if (it != parms_.end()) return it->second.get();
  if (Host* h = Host::current()) h->log("module", "unknown parameter handle used");
  return nullptr;
}

void VParmService::dropEnvelopes(VParm& p) {
  EnvelopeService& envs = Host::current()->envelopes();
  for (auto& e : p.envelopes)
    if (e) {
      e->owner = nullptr;
      envs.destroy(e);
      e = nullptr;
    }
}

void VParmService::setState(VParm& p, int state) {
  EnvelopeService& envs = Host::current()->envelopes();
  const bool wantEnv = (state & LWVPSF_ENV) && p.named;
  // Envelopes are created only on the transition into the envelope state. A parameter already
  // enveloped keeps its envelopes and their keys.
  if (wantEnv && !(p.state & LWVPSF_ENV)) {
    static const char* const suffix[3] = {".X", ".Y", ".Z"};
    for (int i = 0; i < p.components(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      // A vector parameter named "Size" gets channels "Size.X", "Size.Y" and "Size.Z", while a
      // scalar uses the name unchanged.
      const std::string name = p.components() == 3 ? p.channelName + suffix[k] : p.channelName;
      p.envelopes[k] = envs.create(p.group, name, p.type);
      envs.setKey(*p.envelopes[k], 0.0, p.value[k]);  // an envelope starts from the value it replaces
      p.envelopes[k]->owner = &p;
    }
  } else if (!wantEnv && (p.state & LWVPSF_ENV)) {
    dropEnvelopes(p);
  }
  // The texture flag is kept only for a parameter created with a textureType other than -1; no
  // texture object is made.
  const bool wantTex = (state & LWVPSF_TEX) && p.textureType != -1;
  const int before = p.state;
  // The state is rebuilt from just these two flags, so any other bits in the request are dropped.
  p.state = (wantEnv ? LWVPSF_ENV : 0) | (wantTex ? LWVPSF_TEX : 0);
  // The host's codes for an envelope or a texture coming and going.
  const int gained = p.state & ~before;
  const int lost = before & ~p.state;
  // The events fire after p.state is updated. Going from ENV alone to TEX alone fires ENVOLD and
  // then TEXNEW.
  if (gained & LWVPSF_ENV) fire(p, LWVPEC_ENVNEW, nullptr);
  if (lost & LWVPSF_ENV) fire(p, LWVPEC_ENVOLD, nullptr);
  if (gained & LWVPSF_TEX) fire(p, LWVPEC_TEXNEW, nullptr);
  if (lost & LWVPSF_TEX) fire(p, LWVPEC_TEXOLD, nullptr);
}

void VParmService::fire(VParm& p, int event, void* value) {
  // The handle passed back is the VParm's address, the same value create returned.
  if (p.event) p.event(reinterpret_cast<LWVParmID>(&p), p.eventData, event, value);
}

std::array<double, 3> VParmService::valueAt(const VParm& p, double time) const {
  // Components with an envelope use its value at the given time, and the rest use the stored
  // value.
  std::array<double, 3> v = p.value;
  for (std::size_t i = 0; i < 3; ++i)
    if (p.envelopes[i]) v[i] = EnvelopeService::evaluate(*p.envelopes[i], time);
  // A scalar reports zeros in the unused slots, whatever they hold.
  if (p.components() == 1) v[1] = v[2] = 0.0;
  return v;
}

std::vector<std::string> VParmService::saveLines(const VParm& p) const {
  // All three stored values are written, even for a scalar.
  std::vector<std::string> lines{"VParm " + std::to_string(p.state) + " " + plainNumber(p.value[0]) + " " +
                                 plainNumber(p.value[1]) + " " + plainNumber(p.value[2])};
  for (const Envelope* e : p.envelopes)
    if (e)
      for (auto& l : Host::current()->envelopes().saveLines(*e)) lines.push_back(l);
  return lines;
}

bool VParmService::load(VParm& p, const LWLoadState* ls) {
  std::string line;
  // compare(0, 6, ...) also handles lines shorter than six characters, which simply fail the
  // match.
  if (!readWholeLine(ls, line) || line.compare(0, 6, "VParm ") != 0) return false;
  char* stateEnd = nullptr;
  const int state = static_cast<int>(std::strtol(line.c_str() + 6, &stateEnd, 10));
  const char* end = stateEnd;
  // The three values are read from where the state number ended, in the order saveLines wrote
  // them.
  for (double& v : p.value) v = readPlainNumber(end, &end);
  // setState runs before any envelope line is read, so the envelopes it makes, seeded from the
  // values just read, decide how many envelope blocks are read. This matches saveLines writing one
  // block per present envelope.
  setState(p, state);
  for (Envelope* e : p.envelopes)
    if (e && !Host::current()->envelopes().load(*e, ls)) return false;
  return true;
}

// Returns a copy, so callers can destroy parameters while iterating it.
std::vector<VParm*> VParmService::all() const { return order_; }

}  // namespace simhost
