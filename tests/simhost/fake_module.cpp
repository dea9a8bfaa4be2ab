/*
 * Implements a test module with a displacement server and a custom-object server that the
 * simulated host activates through a descriptor table, and records every host call into one
 * file-level State for tests to read back. Activation stores the host's global lookup, which
 * service() and destroy then use; fill wires the instance, item and render callbacks both records
 * share, and each activate function adds its own evaluate and flags. createAs allocates each
 * instance and lists it in State::live until destroy or reset deletes it, and on() finds it by
 * item and server.
 */
#include "fake_module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "simhost/line_io.h"

namespace fake {

namespace {

// Every recorded call lands here; reset replaces it with a fresh State after deleting the live
// instances.
State theState;
// Set only by a successful activation, so until then service() and destroy find no services.
GlobalFunc theGlobal = nullptr;

template <class T>
const T* service(const char* name) {
  // Null both before activation and when the host withholds the named service, so callers must
  // check.
  return theGlobal ? static_cast<const T*>(theGlobal(name, 0)) : nullptr;
}

// Refuses a second copy: walks the item's servers of class cls from index 1 until null and fails
// with kOneCopy if server is among them. Without the item-info service the check is skipped and
// creation succeeds.
LWInstance createAs(const char* server, const char* cls, LWItemID item, LWError* error) {
  if (const auto* info = service<LWItemInfo>(LWITEMINFO_GLOBAL))
    for (int i = 1; const char* name = info->server(item, cls, i); ++i)
      if (std::strcmp(name, server) == 0) {
        *error = kOneCopy;
        return nullptr;
      }
  // Owned through State::live from here until destroy or reset deletes it.
  auto* inst = new Instance{};
  inst->server = server;
  inst->item = item;
  theState.live.push_back(inst);
  return inst;
}

// The two create callbacks ignore the private pointer set in fill and differ only in server name
// and class.
LWInstance createWarp(void*, LWItemID item, LWError* error) { return createAs(kWarp, LWDISPLACEMENT_HCLASS, item, error); }
LWInstance createCurve(void*, LWItemID item, LWError* error) { return createAs(kCurve, LWCUSTOMOBJ_HCLASS, item, error); }

void destroy(LWInstance p) {
  // Queued commands are sent, and the queue emptied by std::exchange, only when the command
  // service exists; otherwise they stay queued for a later destroy.
  auto* inst = static_cast<Instance*>(p);
  // The command global is the function itself.
  if (auto* cmd = theGlobal ? reinterpret_cast<LWCommandFunc*>(theGlobal(LWCOMMANDINTERFACE_GLOBAL, 0)) : nullptr)
    for (const std::string& text : std::exchange(theState.commandsOnDestroy, {})) cmd(text.c_str());
  std::erase(theState.live, inst);
  ++theState.destroyed;
  delete inst;
}

// Copies only the note and flags the destination; its item, server and recorded calls stay as they
// were.
LWError copy(LWInstance to, LWInstance from) {
  static_cast<Instance*>(to)->note = static_cast<Instance*>(from)->note;
  static_cast<Instance*>(to)->copiedFrom = true;
  return nullptr;
}

// Reads whole lines until the state ends; "item : " sets the item from a decimal ID value, "note :
// " sets the note to the rest of the line, and other lines are ignored.
LWError load(LWInstance p, const LWLoadState* ls) {
  auto* inst = static_cast<Instance*>(p);
  std::string line;
  while (simhost::readWholeLine(ls, line)) {
    const char* buf = line.c_str();
    if (std::strncmp(buf, "item : ", 7) == 0) inst->item = itemIdFromValue(static_cast<std::uint32_t>(std::strtoul(buf + 7, nullptr, 10)));
    if (std::strncmp(buf, "note : ", 7) == 0) inst->note = buf + 7;
  }
  return nullptr;
}

LWError save(LWInstance p, const LWSaveState* ss) {
  auto* inst = static_cast<Instance*>(p);
  char buf[300];
  std::snprintf(buf, sizeof buf, "item : %u", itemIdValue(inst->item));
  // The length counts the terminator, as the line writer expects: "item : 5" has 8 characters and
  // is written with length 9.
  ss->write(ss->writeData, buf, static_cast<int>(std::strlen(buf) + 1));
  std::snprintf(buf, sizeof buf, "note : %s", inst->note.c_str());
  ss->write(ss->writeData, buf, static_cast<int>(std::strlen(buf) + 1));
  return nullptr;
}

const char* descln(LWInstance p) { return static_cast<Instance*>(p)->server.c_str(); }

// ids is a zero-terminated run of old/new pairs. Equal pairs only count an edit; the others form
// one batch, e.g. {A,B, C,C, 0} gives one edit and batch {(A,B)}, and an instance on A moves to B.
void changeID(LWInstance p, const LWItemID* ids) {
  auto* inst = static_cast<Instance*>(p);
  std::vector<std::pair<LWItemID, LWItemID>> list;
  bool moved = false;
  for (; ids[0]; ids += 2) {
    if (ids[0] == ids[1]) {
      ++inst->edits;  // an item's data changed: a notice, not a renumbering
      continue;
    }
    list.emplace_back(ids[0], ids[1]);
    // moved stops a later pair in the same call from moving it again: {A,B, B,C} leaves the item
    // on B.
    if (!moved && ids[0] == inst->item) {
      inst->item = ids[1];
      moved = true;
    }
  }
  // A call that carries only edits adds no batch.
  if (!list.empty()) inst->changes.push_back(list);
}

LWError newTime(LWInstance p, LWFrame frame, LWTime time) {
  auto* inst = static_cast<Instance*>(p);
  inst->times.emplace_back(frame, time);
  // Resetting here makes evaluations count the calls since the latest newTime.
  inst->evaluations = 0;
  return nullptr;
}

// Lifts each point by one unit along y, scaled by its "Fake" weight when the map exists.
void displace(LWInstance p, LWDisplacementAccess* access) {
  auto* inst = static_cast<Instance*>(p);
  ++inst->evaluations;
  float w = 1.0f;
  // Looked up in the mesh information of this call: a handle outlives no record.
  LWVMapID weights = access->info ? access->info->pntVLookup(access->info, LWVMAP_WGHT, "Fake") : nullptr;
  // A point absent from an existing map gets weight 0, not 1; without the map or mesh information
  // every point is lifted by 1.
  if (weights && !access->info->pntVIDGet(access->info, access->point, &w, weights)) w = 0.0f;
  access->source[1] += w;
}

unsigned int warpFlags(LWInstance p) { return static_cast<Instance*>(p)->world ? LWDMF_WORLD : 0; }

// Draws one red line from the item's world position one unit along x.
void draw(LWInstance p, const LWCustomObjAccess* access) {
  auto* inst = static_cast<Instance*>(p);
  ++inst->evaluations;
  const auto* info = service<LWItemInfo>(LWITEMINFO_GLOBAL);
  double a[3] = {0, 0, 0};
  // Before any newTime, or without item info, the line starts at the origin; otherwise at the
  // world position at the latest time.
  if (info && !inst->times.empty()) info->param(inst->item, LWIP_W_POSITION, inst->times.back().second, a);
  double b[3] = {a[0] + 1, a[1], a[2]};
  float red[4] = {1, 0, 0, 1};
  access->setColor(access->dispData, red);
  access->line(access->dispData, a, b, access->flags & LWCOFL_SELECTED ? LWCSYS_ICON : LWCSYS_WORLD);
}

unsigned int curveFlags(LWInstance) { return 0; }

// The host global becomes the private pointer later handed to create.
template <class Record>
void fill(Record* r, GlobalFunc global, LWInstance (*create)(void*, LWItemID, LWError*)) {
  r->inst->priv = reinterpret_cast<void*>(global);
  r->inst->create = create;
  r->inst->destroy = destroy;
  r->inst->copy = copy;
  r->inst->load = load;
  r->inst->save = save;
  r->inst->descln = descln;
  r->item->useItems = nullptr;
  r->item->changeID = changeID;
  r->rend->init = nullptr;
  r->rend->cleanup = nullptr;
  r->rend->newTime = newTime;
}

int activateWarp(int version, GlobalFunc global, void* local, void*) {
  theState.handlerVersions.push_back(version);
  // Every offered version is recorded, even a refused one; a nonzero return declines it.
  if (version != LWHANDLER_VERSION) return 1;
  theGlobal = global;
  auto* r = static_cast<LWDisplacementHandler*>(local);
  fill(r, global, createWarp);
  r->evaluate = displace;
  r->flags = warpFlags;
  return 0;
}

int activateCurve(int version, GlobalFunc global, void* local, void*) {
  theState.handlerVersions.push_back(version);
  if (version != LWHANDLER_VERSION) return 1;
  theGlobal = global;
  auto* r = static_cast<LWCustomObjHandler*>(local);
  fill(r, global, createCurve);
  r->evaluate = draw;
  r->flags = curveFlags;
  return 0;
}

// A handler that reports success but leaves its record empty.
int activateEmpty(int, GlobalFunc, void*, void*) { return 0; }

// An interface that only accepts a version this host does not offer.
int activateRefusing(int version, GlobalFunc, void*, void*) { return version == 99 ? 0 : 1; }

void* startup() {
  ++theState.startups;
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(4));
}
void shutdown(void* token) {
  ++theState.shutdowns;
  theState.shutdownToken = token;
}

const ServerTagInfo tags[] = {{kWarp, 0x409}, {nullptr, 0}};
// Both tables end with an all-null entry; Fake_Empty and Fake_Filter share activateEmpty, which
// fills nothing.
const ServerRecord servers[] = {
    {LWDISPLACEMENT_HCLASS, kWarp, activateWarp, tags},
    {LWDISPLACEMENT_ICLASS, kWarp, activateRefusing, tags},
    {LWCUSTOMOBJ_HCLASS, kCurve, activateCurve, nullptr},
    {LWCUSTOMOBJ_HCLASS, "Fake_Empty", activateEmpty, nullptr},
    {"ImageFilterHandler", "Fake_Filter", activateEmpty, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
const ModuleDescriptor theDescriptor = {MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, startup, shutdown, servers};

}  // namespace

State& state() { return theState; }

void reset() {
  for (Instance* i : theState.live) delete i;
  theState = State{};
}

const ModuleDescriptor* descriptor() { return &theDescriptor; }

// Works on a copy, so theDescriptor stays unchanged for other tests.
ModuleDescriptor descriptorWith(std::uint32_t sync, std::uint32_t version, bool withStartup, bool withShutdown) {
  ModuleDescriptor d = theDescriptor;
  d.sysSync = sync;
  d.sysVersion = version;
  if (!withStartup) d.startup = nullptr;
  if (!withShutdown) d.shutdown = nullptr;
  return d;
}

// Returns the first instance in creation order that matches both, or null.
Instance* on(LWItemID item, const std::string& server) {
  for (Instance* i : theState.live)
    if (i->item == item && i->server == server) return i;
  return nullptr;
}

}  // namespace fake
