/*
 * Implements the simulated host that the module talks to. Each service object's record is filed
 * under its global name, and the static global function routes every lookup to the current host,
 * which may withhold, rename or reshape the record for the generation played. Applied instances
 * are created, destroyed, copied, saved and loaded through the module's server callbacks, and told
 * of renumbered or edited items through changeID. CallGuard counts nested module calls: item edits
 * and frame-pass requests made inside a call wait until the outermost call returns.
 */
#include "simhost/host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "simhost/color_picker_service.h"
#include "simhost/command_service.h"
#include "simhost/context_menu_service.h"
#include "simhost/scene_objects_service.h"
#include "simhost/envelope_service.h"
#include "simhost/global_memory_service.h"
#include "simhost/instance_update_service.h"
#include "simhost/interface_info_service.h"
#include "simhost/item_info_service.h"
#include "simhost/line_io.h"
#include "simhost/messages_service.h"
#include "simhost/object_info_service.h"
#include "simhost/panel_service.h"
#include "simhost/raster_service.h"
#include "simhost/scene_info_service.h"
#include "simhost/time_info_service.h"
#include "simhost/viewport_info_service.h"
#include "simhost/vparm_service.h"
#include "simhost/window_system.h"

namespace simhost {

namespace {
// The host the static global function answers for; each constructor sets it and each destructor
// hands it back.
Host* currentHost = nullptr;
}

Host::Host()
    : itemInfo_(std::make_unique<ItemInfoService>()),
      interfaceInfo_(std::make_unique<InterfaceInfoService>()),
      commandService_(std::make_unique<CommandService>()),
      messages_(std::make_unique<MessageService>()),
      globalMemory_(std::make_unique<GlobalMemoryService>()),
      updates_(std::make_unique<InstanceUpdateService>()),
      objectInfo_(std::make_unique<ObjectInfoService>()),
      envelopes_(std::make_unique<EnvelopeService>()),
      vparms_(std::make_unique<VParmService>()),
      sceneInfo_(std::make_unique<SceneInfoService>()),
      timeInfo_(std::make_unique<TimeInfoService>()),
      viewportInfo_(std::make_unique<ViewportInfoService>()),
      windowSystem_(std::make_unique<WindowSystem>()),
      rasters_(std::make_unique<RasterService>()),
      panels_(std::make_unique<PanelService>()),
      colorPicker_(std::make_unique<ColorPickerService>()),
      contextMenus_(std::make_unique<ContextMenuService>()),
      sceneObjects_(std::make_unique<SceneObjectsService>()) {
  // Saved so that destruction can hand the current place back to the host that held it before.
  previous_ = currentHost;
  currentHost = this;
  registerServices();
  // One perspective view one unit per pixel at a distance, looking down +z.
  views_.push_back({LVVIEWT_PERSPECTIVE, {0, 0, -10}, {1, 0, 0, 0, 1, 0, 0, 0, 1}});
}

Host::~Host() {
  // Runs while this host is still current, so service lookups made from inside the instances'
  // destroy calls still reach this host.
  unloadModule();
  // Leaves currentHost alone if another host became current after this one.
  if (currentHost == this) currentHost = previous_;
}

Host* Host::current() { return currentHost; }

void* Host::global(const char* serviceName, int /*useMode*/) {
  // The use mode is ignored. A null name, or no current host, looks up as null.
  return currentHost && serviceName ? currentHost->lookup(serviceName) : nullptr;
}

void Host::registerServices() {
  // Each entry points into a service object owned by this host, so every record lives exactly as
  // long as the host.
  records_[LWITEMINFO_GLOBAL] = itemInfo_->record();
  records_[LWINTERFACEINFO_GLOBAL] = interfaceInfo_->record();
  records_[LWCOMMANDINTERFACE_GLOBAL] = commandService_->record();
  records_[LWMESSAGEFUNCS_GLOBAL] = messages_->record();
  records_[LWGLOBALPOOL_GLOBAL] = globalMemory_->record();
  records_[LWINSTUPDATE_GLOBAL] = updates_->record();
  records_[LWOBJECTINFO_GLOBAL] = objectInfo_->record();
  records_[LWENVELOPEFUNCS_GLOBAL] = envelopes_->record();
  records_[LWVPARMFUNCS_GLOBAL] = vparms_->record();
  records_[LWSCENEINFO_GLOBAL] = sceneInfo_->record();
  records_[LWTIMEINFO_GLOBAL] = timeInfo_->record();
  records_[LWVIEWPORTINFO_GLOBAL] = viewportInfo_->record();
  records_[LWRASTERFUNCS_GLOBAL] = rasters_->record();
  records_[LWPANELFUNCS_GLOBAL] = panels_->record();
  records_[LWCOLORACTIVATEFUNC_GLOBAL] = colorPicker_->record();
  records_[LWCONTEXTMENU_GLOBAL] = contextMenus_->record();
  records_[LWSCENEOBJECTS_GLOBAL] = sceneObjects_->record();
  // Raster drawing aimed at a panel goes into that panel's framebuffer, as kept by the panel
  // service.
  rasters_->setPanelTarget([this](LWPanelID panel) { return panels_->framebuffer(panel); });
}

void* Host::lookup(const std::string& serviceName) {
  // Every name is recorded, answered or not, trimmed to recordLimit_ when one is set.
  appendRecord(lookups_, serviceName, recordLimit_);
  // Adds the name to missedLookups_ once, however often it misses, and answers null.
  auto missed = [this, &serviceName]() -> void* {
    if (std::find(missedLookups_.begin(), missedLookups_.end(), serviceName) == missedLookups_.end())
      missedLookups_.push_back(serviceName);
    return nullptr;
  };
  if (withheld_.count(serviceName)) return missed();
  if (serviceName == LWPRODUCTINFO_GLOBAL) {
    // The product info is a value, not a record: it travels in the pointer itself.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation_.productInfo()));
  }
  // The generation maps the asked name to the record that serves it; an empty answer means this
  // generation offers no such service.
  const std::string service = generation_.serviceFor(serviceName);
  if (service.empty()) return missed();
  auto it = records_.find(service);
  if (it == records_.end()) return missed();
  // Data records are refreshed before every hand-out, so two lookups at different times can give
  // different field values.
  refreshDataRecord(service);
  // Records are handed out mutable as the global function's type demands; the module only reads
  // them, but for the panel services' globalFun, which is the plug-in's to fill.
  return shapeRecord(service, serviceName, const_cast<void*>(it->second));
}

GlobalWatch Host::globalWatch() {
  // Module::open and attach receive these two callbacks: the first empties missedLookups_, the
  // second returns a copy of it.
  return {[this] { missedLookups_.clear(); }, [this] { return missedLookups_; }};
}

std::vector<std::string> Host::answeredLookups() const {
  std::vector<std::string> answered;
  for (const std::string& name : lookups_) {
    // Replays lookup's choices without its side effects, using the withheld set and generation of
    // now. A name that was answered earlier but is withheld now is left out, and each name is
    // listed only once.
    if (withheld_.count(name) || std::find(answered.begin(), answered.end(), name) != answered.end()) continue;
    const std::string service = generation_.serviceFor(name);
    if (name == LWPRODUCTINFO_GLOBAL || (!service.empty() && records_.count(service) != 0)) answered.push_back(name);
  }
  return answered;
}

void Host::setGeneration(const HostGeneration& generation) {
  generation_ = generation;
  // Shaped copies depend on the generation, so they are dropped here and rebuilt at the next
  // lookup.
  shapedRecords_.clear();
}

void Host::reportForeignText(const char* text) {
  // The set keeps one entry per distinct text, so a repeated text is logged only once.
  if (text == nullptr || !foreignTexts_.insert(text).second) return;
  std::string bytes;
  for (const char* p = text; *p != 0; ++p) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(*p));
    // ASCII bytes are kept as they are and any byte from 0x80 up is written as an escape. For
    // example, the bytes 'a' and 0xE9 log as a\xe9.
    bytes += static_cast<unsigned char>(*p) < 0x80 ? std::string(1, *p) : std::string(hex);
  }
  log("module", "text not in this host's encoding (" + generation_.label() + " reads UTF-8): " + bytes);
}

// The records whose layout differs from the 7.5 one in this generation: 7.0's
// shorter records (served at exactly their size, so that a read past their end
// is caught), and the interface record from 8.0, where two functions moved
// alertLevel and autoKeyCreate. The functions are the 7.5 record's own.
void* Host::shapeRecord(const std::string& service, const std::string& askedName, void* record) {
  std::size_t size = 0;
  if (generation_.generation == LWGEN_7_0) {
    // Each size is the offset of the first field that 7.0 lacks, so only the leading fields are
    // copied.
    if (service == LWITEMINFO_GLOBAL) size = offsetof(LWItemInfo, axisLocks);
    else if (service == LWOBJECTINFO_GLOBAL) size = offsetof(LWObjectInfo, matteColor);
    else if (service == LWSCENEINFO_GLOBAL) size = offsetof(LWSceneInfo, animFilename);
    else if (service == LWINTERFACEINFO_GLOBAL) size = offsetof(LWInterfaceInfo, autoKeyCreate);
  }
  if (size != 0) {
    // The buffer is made once per service and refilled at every lookup, so the module gets the
    // same address each time while seeing current data.
    auto& shaped = shapedRecords_[service];
    if (!shaped) shaped = std::make_unique<unsigned char[]>(size);
    std::memcpy(shaped.get(), record, size);
    return shaped.get();
  }
  // Asked under a different interface-info name: the 7.5 record is laid out again in the later
  // layout.
  if (service == LWINTERFACEINFO_GLOBAL && askedName != LWINTERFACEINFO_GLOBAL) {
    const auto& old = *static_cast<const LWInterfaceInfo*>(record);
    // Keyed by the asked name, so this buffer never shares storage with the 7.0 copy filed under
    // the service name.
    auto& shaped = shapedRecords_[askedName];
    if (!shaped) shaped = std::make_unique<unsigned char[]>(sizeof(LWInterfaceInfoV4));
    // The two slots between itemColor and alertLevel are left null.
    LWInterfaceInfoV4 later{old.curTime,      old.selItems,     old.itemFlags,     old.previewStart, old.previewEnd,
                            old.previewStep,  old.dynaUpdate,   old.schemaPos,     old.itemVis,      old.displayFlags,
                            old.generalFlags, old.boxThreshold, old.itemColor,     nullptr,          nullptr,
                            old.alertLevel,   old.autoKeyCreate};
    std::memcpy(shaped.get(), &later, sizeof later);
    return shaped.get();
  }
  return record;
}

// The data fields of these records hold the values of the moment of the
// lookup, as the host's own records do.
void Host::refreshDataRecord(const std::string& serviceName) {
  // Only these four services are refreshed here; every other record is handed out as it stands.
  if (serviceName == LWSCENEINFO_GLOBAL) {
    sceneInfo_->refresh(*this);
  } else if (serviceName == LWTIMEINFO_GLOBAL) {
    timeInfo_->refresh(*this);
  } else if (serviceName == LWINTERFACEINFO_GLOBAL) {
    interfaceInfo_->refresh(*this);
  } else if (serviceName == LWVIEWPORTINFO_GLOBAL) {
    viewportInfo_->refresh(*this);
  }
}

// --- module ---

bool Host::loadModule() {
#ifdef FLEXMORPH_MODULE_PATH
  return loadModule(FLEXMORPH_MODULE_PATH);
#else
  // Without a built-in path this overload always fails and leaves its reason in error_.
  error_ = "no module path was built in; pass one";
  return false;
#endif
}

bool Host::loadModule(const std::string& path) {
  // Any module already loaded is unloaded first, so its instances are destroyed before the new
  // module's code runs.
  unloadModule();
  error_.clear();
  // Frame passes requested during the module's start-up wait until open returns.
  CallGuard guard(*this);
  module_ = Module::open(path, &Host::global, error_, globalWatch());
  return module_ != nullptr;
}

bool Host::attachModule(const ModuleDescriptor* descriptor, const std::string& label) {
  unloadModule();
  error_.clear();
  CallGuard guard(*this);
  module_ = Module::attach(descriptor, &Host::global, error_, label, globalWatch());
  return module_ != nullptr;
}

void Host::unloadModule() {
  if (!module_) return;
  {
    CallGuard guard(*this);
    // Cleared so that the guard's destructor starts no frame pass while the module is being torn
    // down.
    passPending_ = false;
    while (!applied_.empty()) removeServer(applied_.back()->instance);
  }
  // Reset after the guard's scope has closed, so no deferred work can reach a module that is
  // already closed.
  module_.reset();
}

// --- scene ---

LWItemID Host::addItem(int type, const std::string& name, LWItemID parent, LWItemID boneObject) {
  // For a bone, boneObject names the object the bone belongs to; a bone given no parent is
  // parented to that object.
  Item* object = type == LWI_BONE ? item(boneObject) : nullptr;
  Item& added = scene_.add(type, name, object);
  Item* p = item(parent);
  if (!p && type == LWI_BONE) p = object;
  if (p) scene_.setParent(added, p);
  return id(added);
}

void Host::setKey(LWItemID id, int channel, double time, double value) {
  if (Item* i = item(id)) {
    // at() throws std::out_of_range for a channel index outside the item's channels; an unknown
    // item is ignored.
    i->channels.at(static_cast<std::size_t>(channel)).setKey(time, value);
    noteItemEdited(*i);
  }
}

void Host::setValue(LWItemID id, int channel, double value) {
  if (Item* i = item(id)) {
    i->channels.at(static_cast<std::size_t>(channel)).edit(value);
    noteItemEdited(*i);
  }
}

void Host::noteItemEdited(Item& edited) {
  // Each item is listed once however often it is edited. Outside any module call the edit is told
  // at once; inside one, CallGuard tells it later.
  if (std::find(editedItems_.begin(), editedItems_.end(), &edited) == editedItems_.end()) editedItems_.push_back(&edited);
  if (callDepth_ == 0) tellEdits();
}

void Host::tellEdits() {
  std::vector<IdPair> pairs;
  for (Item* edited : editedItems_)
    if (scene_.contains(edited)) pairs.emplace_back(id(*edited), id(*edited));
  editedItems_.clear();
  // An edit is told as a pair whose old and new identifiers are the same.
  if (!pairs.empty() && !applied_.empty()) sendChangeId(pairs);
}

Vec3 Host::param(LWItemID id, int code, double time) const {
  Vec3 v{0, 0, 0};
  // An unknown item gives the zero vector.
  if (Item* i = item(id)) scene_.param(*i, code, time, v);
  return v;
}

void Host::setMesh(LWItemID object, const std::vector<std::array<float, 3>>& points) {
  if (Item* i = item(object)) {
    i->mesh.points = points;
    // Each vertex map is kept as long as the new point list: points added have no value, and
    // values past the end are dropped.
    for (auto& v : i->mesh.vmaps) v->values.resize(points.size());
    noteItemEdited(*i);
  }
}

void Host::setPolygons(LWItemID object, std::vector<std::uint32_t> pointIndices, std::vector<std::uint32_t> starts) {
  if (Item* i = item(object)) {
    i->mesh.polygonPoints = std::move(pointIndices);
    // An empty starts list becomes {0}.
    i->mesh.polygonStarts = starts.empty() ? std::vector<std::uint32_t>{0} : std::move(starts);
  }
}

void Host::addWeightMap(LWItemID object, const std::string& name, const std::vector<std::optional<float>>& values) {
  Item* i = item(object);
  if (!i) return;
  auto map = std::make_unique<VMap>();
  map->type = LWVMAP_WGHT;
  map->name = name;
  map->values = values;
  // A shorter list is padded with absent values and a longer one is cut to the object's point
  // count.
  map->values.resize(i->mesh.points.size());
  i->mesh.vmaps.push_back(std::move(map));
}

LWItemID Host::lastItem(int type) const {
  const auto& list = scene_.items(type);
  // Null when the scene has no item of that type.
  return list.empty() ? nullptr : id(*list.back());
}

LWItemID Host::findItem(const std::string& name) const {
  for (Item* i : scene_.allItems())
    if (i->name == name) return id(*i);
  return nullptr;
}

void Host::select(const std::vector<LWItemID>& items) {
  selection_.clear();
  // Unknown identifiers and duplicates are skipped; the order of first mention is kept.
  for (LWItemID i : items)
    if (Item* it = item(i); it && std::find(selection_.begin(), selection_.end(), it) == selection_.end())
      selection_.push_back(it);
}

std::vector<LWItemID> Host::selection() const {
  std::vector<LWItemID> ids;
  for (Item* i : selection_) ids.push_back(id(*i));
  return ids;
}

const LWItemID* Host::selectionArray() {
  // Kept in a member, so the returned pointer stays valid until the next call rebuilds it; the
  // null entry ends the array.
  selectionIds_ = selection();
  selectionIds_.push_back(nullptr);
  return selectionIds_.data();
}

// --- instances ---

LWInstance Host::applyServer(LWItemID itemId, const std::string& className, const std::string& serverName,
                             std::string* refusal) {
  auto refuse = [&](const std::string& why) -> LWInstance {
    if (refusal) *refusal = why;
    return nullptr;
  };
  Item* target = item(itemId);
  if (!target) return refuse("no such item");
  // Interface servers share names with handlers, so the role is checked after findAny.
  LoadedServer* server = module_ ? module_->findAny(className, serverName) : nullptr;
  if (!server || server->role != ServerRole::Handler) return refuse("no handler server " + serverName + " of class " + className);
  if (!server->usable) return refuse("the server " + serverName + " of class " + className + " is not usable: " + server->problem);
  if (target->type != LWI_OBJECT) return refuse("servers of class " + className + " apply to objects only");
  CallGuard guard(*this);
  LWError err = nullptr;
  // Envelope serials taken just before and after create mark what this instance made, which
  // reportLeftovers later checks.
  const std::uint64_t madeFrom = envelopes_->nextSerial();
  LWInstance inst = server->inst.create(server->inst.priv, itemId, &err);
  // Error texts from the module are decoded from CP932 to UTF-8.
  if (!inst) return refuse(err ? decodeCp932(err) : "the server refused without a reason");
  auto applied = std::make_unique<AppliedServer>();
  applied->server = server;
  applied->instance = inst;
  applied->item = target;
  applied->madeFrom = madeFrom;
  applied->madeTo = envelopes_->nextSerial();
  // Entered in applied_ before useItems is asked, so a call back from useItems can already find
  // the instance.
  askUsedItems(*applied_.emplace_back(std::move(applied)));
  return inst;
}

void Host::askUsedItems(AppliedServer& a) {
  a.uses.clear();
  a.usesAll = false;
  if (!a.server->item.useItems) return;
  CallGuard guard(*this);
  const LWItemID* list = a.server->item.useItems(a.instance);
  // LWITEM_ALL may come as the answer itself or as an entry of the list.
  if (reinterpret_cast<LWItemID>(const_cast<LWItemID*>(list)) == LWITEM_ALL) {
    a.usesAll = true;
    return;
  }
  // A null list means the instance uses no items; a null entry ends the list.
  for (std::size_t i = 0; list && list[i]; ++i) {
    if (list[i] == LWITEM_ALL) {
      a.usesAll = true;
      continue;
    }
    a.uses.push_back(list[i]);  // an item that is gone may be named: settings can outlive items
  }
}

void Host::removeServer(LWInstance instance) {
  auto it = std::find_if(applied_.begin(), applied_.end(), [&](const auto& a) { return a->instance == instance; });
  if (it == applied_.end()) return;
  std::unique_ptr<AppliedServer> doomed = std::move(*it);
  // Since the entry is gone from applied_ first, calls made from inside destroy no longer find
  // this instance, and destroy is never started twice for it.
  applied_.erase(it);  // gone from the item before its destroy runs
  CallGuard guard(*this);
  doomed->server->inst.destroy(doomed->instance);
  // Checked after destroy, so whatever destroy freed is not reported.
  reportLeftovers(*doomed);
}

void Host::reportLeftovers(const AppliedServer& gone) {
  // The counts come from the envelope service for the serial range recorded around create; nothing
  // is logged when both are zero.
  const std::size_t groups = envelopes_->groupsMadeBetween(gone.madeFrom, gone.madeTo);
  const std::size_t envelopes = envelopes_->envelopesMadeBetween(gone.madeFrom, gone.madeTo);
  if (groups == 0 && envelopes == 0) return;
  log("module", gone.server->name + " on \"" + (scene_.contains(gone.item) ? gone.item->name : std::string("?")) +
                    "\": " + std::to_string(groups) + " channel groups and " + std::to_string(envelopes) +
                    " envelopes it made are left after its destroy");
}

std::vector<AppliedServer*> Host::instancesOn(LWItemID itemId, const std::string& className) {
  std::vector<AppliedServer*> out;
  Item* target = item(itemId);
  for (auto& a : applied_)
    if (a->item == target && target && (className.empty() || a->server->className == className)) out.push_back(a.get());
  return out;
}

AppliedServer* Host::applied(LWInstance instance) {
  for (auto& a : applied_)
    if (a->instance == instance) return a.get();
  return nullptr;
}

bool Host::openOptions(LWInstance instance) {
  AppliedServer* a = applied(instance);
  if (!a || !module_) return false;
  // A custom object uses the custom-object interface class; every other handler uses the
  // displacement one.
  const std::string iclass = a->server->isCustomObject() ? LWCUSTOMOBJ_ICLASS : LWDISPLACEMENT_ICLASS;
  LoadedServer* iface = module_->find(iclass, a->server->name);
  if (!iface) return false;
  CallGuard guard(*this);
  // A fresh record for every opening, carrying the instance. The host
  // promises it for the activation and the options call only: it is freed
  // when options returns, so a server that keeps it is caught.
  auto record = std::make_unique<LWInterface>();
  record->inst = instance;
  if (const std::string problem = module_->activateInterface(*iface, *record); !problem.empty()) {
    log("module", iclass + " " + iface->name + ": " + problem);
    return false;
  }
  // An activation that sets no options function gives false, although the activation succeeded.
  if (!record->options) return false;
  if (LWError err = record->options(instance)) log("error", iface->name + " options: " + decodeCp932(err));
  return true;
}

std::string Host::describe(LWInstance instance) {
  AppliedServer* a = applied(instance);
  if (!a) return {};
  // A missing descln, or a null or empty text, falls back to the server's name.
  if (!a->server->inst.descln) return a->server->name;
  CallGuard guard(*this);
  const char* text = a->server->inst.descln(instance);
  return text && *text ? decodeCp932(text) : a->server->name;
}

void Host::sendChangeId(const std::vector<IdPair>& pairs, const std::vector<AppliedServer*>* only) {
  if (pairs.empty()) return;
  std::vector<LWItemID> list;
  for (const auto& [from, to] : pairs) {
    list.push_back(from);
    list.push_back(to);
  }
  list.push_back(nullptr);
  // The list is flat pairs ending with a null pair. For example, the pairs (A,B) and (C,C) are
  // sent as A, B, C, C, null, null.
  list.push_back(nullptr);
  CallGuard guard(*this);
  std::vector<LWInstance> targets;
  // The targets are collected before any call, because a changeID may create or destroy instances.
  for (auto& a : applied_)
    if (!only || std::find(only->begin(), only->end(), a.get()) != only->end()) targets.push_back(a->instance);
  for (LWInstance inst : targets)
    if (AppliedServer* a = applied(inst); a && a->server->item.changeID) {
      a->server->item.changeID(inst, list.data());
      // Its list may name the new identifiers now.
      if (AppliedServer* still = applied(inst)) askUsedItems(*still);
    }
}

std::vector<std::string> Host::saveInstance(LWInstance instance, std::vector<std::string>* faults) {
  AppliedServer* a = applied(instance);
  if (!a) return {};
  LineWriter writer;
  // An instance without save gives no lines, and no faults are written.
  if (!a->server->inst.save) return {};  // a server without save has nothing to store
  CallGuard guard(*this);
  if (LWError err = a->server->inst.save(instance, writer.state())) log("module", "save: " + decodeCp932(err));
  for (const auto& f : writer.faults()) log("module", "save: " + f);
  // The writer's faults are both logged and copied out for the caller.
  if (faults) *faults = writer.faults();
  return writer.lines();
}

std::string Host::loadInstance(LWInstance instance, const std::vector<std::string>& lines) {
  AppliedServer* a = applied(instance);
  if (!a) return "no such instance";
  // An unknown instance is reported as an error text, while a server without load just gives an
  // empty result.
  if (!a->server->inst.load) return {};  // nothing to read into; the lines are skipped
  LineReader reader(lines);
  CallGuard guard(*this);
  LWError err = a->server->inst.load(instance, reader.state());
  // Reads made after the host answered -1 are logged as a module fault, but the load's own result
  // still stands.
  if (reader.readsAfterEnd() > 0) log("module", "load: read again after the host answered -1 (end of the settings)");
  lastReadLength_ = reader.askedLength();
  // Checked again because load may have destroyed the instance.
  if (AppliedServer* still = applied(instance)) askUsedItems(*still);
  return err ? decodeCp932(err) : std::string();
}

void Host::deleteItems(const std::vector<Item*>& items) {
  CallGuard guard(*this);
  std::vector<Item*> doomed;
  for (Item* i : items) {
    doomed.push_back(i);
    // Deleting an object also deletes every bone that belongs to it.
    if (i->type == LWI_OBJECT)
      for (const auto& bone : scene_.items(LWI_BONE))
        if (bone->boneObject == i) doomed.push_back(bone.get());
  }
  // Instances on deleted items end first; the survivors then hear of the renumbering.
  std::vector<LWInstance> victims;
  for (Item* i : doomed)
    for (AppliedServer* a : instancesOn(id(*i))) victims.push_back(a->instance);
  // Instances are destroyed while their items still exist, before scene_.remove renumbers
  // anything.
  for (LWInstance inst : victims) removeServer(inst);
  // A destroy may itself have sent commands that deleted some of these items.
  std::erase_if(doomed, [&](Item* i) { return !scene_.contains(i); });
  std::erase_if(selection_, [&](Item* i) { return std::find(doomed.begin(), doomed.end(), i) != doomed.end(); });
  // scene_.remove returns the renumbering pairs that the surviving instances are then told of.
  std::vector<IdPair> pairs = scene_.remove(doomed);
  sendChangeId(pairs);
}

Item* Host::cloneItem(Item& source) {
  CallGuard guard(*this);
  // The copy takes the channels, pivot, colour, points and deep copies of the vertex maps, and the
  // source's parent.
  Item& copy = scene_.add(source.type, source.name, source.boneObject);
  copy.channels = source.channels;
  copy.pivot = source.pivot;
  copy.color = source.color;
  copy.mesh.points = source.mesh.points;
  for (const auto& v : source.mesh.vmaps) copy.mesh.vmaps.push_back(std::make_unique<VMap>(*v));
  scene_.setParent(copy, source.parent);
  std::vector<std::pair<LoadedServer*, LWInstance>> originals;
  // The originals are listed before any create, because create and copy may change applied_.
  for (AppliedServer* a : instancesOn(id(source))) originals.emplace_back(a->server, a->instance);
  for (auto [server, original] : originals) {
    // An original destroyed by an earlier create or copy is skipped.
    if (!applied(original)) continue;
    LWError err = nullptr;
    const std::uint64_t madeFrom = envelopes_->nextSerial();
    LWInstance inst = server->inst.create(server->inst.priv, id(copy), &err);
    if (!inst) {
      log("rejected", "Clone: " + server->name + " refused on the copy: " + (err ? decodeCp932(err) : std::string()));
      continue;
    }
    // A failed copy is logged, but the new instance stays applied.
    if (LWError e = server->inst.copy(inst, original)) log("module", "copy: " + decodeCp932(e));
    auto applied = std::make_unique<AppliedServer>();
    applied->server = server;
    applied->instance = inst;
    applied->item = &copy;
    applied->madeFrom = madeFrom;
    applied->madeTo = envelopes_->nextSerial();
    askUsedItems(*applied_.emplace_back(std::move(applied)));
  }
  return &copy;
}

// --- commands ---

int Host::runCommand(const std::string& text) {
  // The command is recorded and logged before any check, so rejected texts also appear in both
  // records.
  appendRecord(commands_, text, recordLimit_);
  log("command", text);
  // The caller's refusal is checked before the rendering rule; both give 0.
  if (commandRefusal_ && commandRefusal_(text)) {
    log("rejected", text + ": refused by the host");
    return 0;
  }
  if (rendering_) {
    // The host's commands page: no command may be issued during rendering.
    log("module", "command while rendering: " + text);
    return 0;
  }
  CallGuard guard(*this);
  // The guard defers edits and frame passes the command causes until it returns.
  return executeCommand(*this, text.c_str());
}

std::vector<std::string> Host::logged(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : log_)
    if (e.kind == kind) out.push_back(e.text);
  return out;
}

void Host::limitRecords(std::size_t limit) {
  recordLimit_ = limit;
  // Update notices follow the same limit. A limit of 0 keeps everything and trims nothing.
  updates_->limitNotices(limit);
  if (limit == 0) return;
  keepNewest(lookups_, limit);
  keepNewest(commands_, limit);
  keepNewest(log_, limit);
}

void Host::clearRecords() {
  lookups_.clear();
  commands_.clear();
  log_.clear();
  updates_->clearNotices();
}

// --- time ---

int Host::frame() const { return static_cast<int>(std::floor(time() * fps_ + 1e-9)); }

// Frame 45 at 30 fps becomes 1.5 seconds. frame() adds 1e-9 before flooring, so a product such as
// 0.1 × 30 that lands just under 3 still reads as frame 3.
void Host::goToFrame(int f) { goToTime(static_cast<double>(f) / fps_); }

void Host::goToTime(double t) {
  scene_.setTime(t);
  runFramePass();
}

// Every module call is bracketed by a guard; only the outermost one does the deferred work.
Host::CallGuard::CallGuard(Host& host) : host_(host) { ++host_.callDepth_; }

Host::CallGuard::~CallGuard() {
  // Edits are told while the depth is still 1, so tellEdits' own guard nests, and edits made
  // during its changeID calls wait for the next outermost return.
  if (host_.callDepth_ == 1 && !host_.editedItems_.empty()) host_.tellEdits();  // still inside: no edit told twice
  if (--host_.callDepth_ == 0 && host_.passPending_) {
    // The flag is cleared before the pass runs, so a request made during the pass is recorded
    // anew.
    host_.passPending_ = false;
    host_.runFramePass();
  }
}

void Host::requestFramePass() {
  // Inside a module call the pass is only marked as pending; outside one it runs at once.
  if (callDepth_ > 0)
    passPending_ = true;
  else
    runFramePass();
}

}  // namespace simhost
