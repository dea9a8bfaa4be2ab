// Scene snapshots: save every item with its keys and mesh and every instance's
// settings lines; load them back into this scene as a merge.

#include <map>

#include "simhost/host.h"
#include "simhost/messages_service.h"

namespace simhost {

Snapshot Host::saveSnapshot() {
  Snapshot snap;
  snap.time = time();
  snap.framesPerSecond = fps_;
  for (Item* item : scene_.allItems()) {
    SnapshotItem s;
    s.type = item->type;
    s.name = item->name;
    // Identifiers are kept as plain values so loading can map them to the recreated items; 0 marks
    // no parent or no bone object.
    s.id = itemIdValue(id(*item));
    s.parent = item->parent ? itemIdValue(id(*item->parent)) : 0;
    s.boneObject = item->boneObject ? itemIdValue(id(*item->boneObject)) : 0;
    for (std::size_t c = 0; c < CH_COUNT; ++c) {
      s.channels[c].base = item->channels[c].base();
      s.channels[c].keys = item->channels[c].keys();
    }
    s.pivot = item->pivot;
    s.color = item->color;
    s.points = item->mesh.points;
    for (const auto& v : item->mesh.vmaps) s.weightMaps.push_back({v->name, v->type, v->values});
    for (AppliedServer* a : instancesOn(id(*item)))
      s.instances.push_back({a->server->className, a->server->name, saveInstance(a->instance)});
    snap.items.push_back(std::move(s));
  }
  return snap;
}

bool Host::loadSnapshot(const Snapshot& snap) {
  CallGuard guard(*this);
  fps_ = snap.framesPerSecond;
  std::map<std::uint32_t, Item*> byOldId;
  // Objects first, so that bones find their objects.
  for (int type : {LWI_OBJECT, LWI_LIGHT, LWI_CAMERA, LWI_BONE})
    for (const SnapshotItem& s : snap.items) {
      if (s.type != type) continue;
      // A bone's object was created in the earlier object pass, so its saved identifier is already
      // in the map.
      Item* object = s.boneObject ? byOldId[s.boneObject] : nullptr;
      // Items are added to the existing scene rather than replacing it, so their new identifiers
      // may differ from the saved ones.
      Item& item = scene_.add(s.type, s.name, object);
      for (std::size_t c = 0; c < CH_COUNT; ++c) {
        item.channels[c] = Channel(s.channels[c].base);
        for (const auto& [t, v] : s.channels[c].keys) item.channels[c].setKey(t, v);
      }
      item.pivot = s.pivot;
      item.color = s.color;
      item.mesh.points = s.points;
      for (const auto& w : s.weightMaps) {
        auto map = std::make_unique<VMap>();
        map->name = w.name;
        map->type = w.type;
        map->values = w.values;
        item.mesh.vmaps.push_back(std::move(map));
      }
      byOldId[s.id] = &item;
    }
  // Parents are set in a second pass because a parent may be of a type created later, such as a
  // camera parented to a bone.
  for (const SnapshotItem& s : snap.items)
    if (s.parent && byOldId.count(s.parent)) scene_.setParent(*byOldId[s.id], byOldId[s.parent]);

  bool complete = true;
  std::vector<AppliedServer*> loaded;
  for (const SnapshotItem& s : snap.items)
    for (const SnapshotInstance& si : s.instances) {
      std::string refusal;
      LWInstance inst = applyServer(id(*byOldId[s.id]), si.className, si.serverName, &refusal);
      // A server that cannot be applied is logged and skipped, and the load returns false; the
      // remaining instances still load.
      if (!inst) {
        log("error", "snapshot: " + si.serverName + " on " + s.name + " not restored: " + refusal);
        complete = false;
        continue;
      }
      const std::string err = loadInstance(inst, si.lines);
      // Settings errors are only logged; the instance still counts as loaded.
      if (!err.empty()) log("module", "load: " + err);
      loaded.push_back(applied(inst));
    }
  std::vector<IdPair> pairs;
  for (const auto& [oldId, item] : byOldId) {
    const LWItemID newId = id(*item);
    // Only changed identifiers become pairs; for example, an item saved as 5 and recreated as 12
    // gives the pair (5, 12).
    if (itemIdValue(newId) != oldId) pairs.emplace_back(itemIdFromValue(oldId), newId);
  }
  // Sent once every item and instance exists, passing the instances restored here along with the
  // pairs.
  sendChangeId(pairs, &loaded);
  // Time is set last, after every instance has been restored.
  scene_.setTime(snap.time);
  return complete;
}

}  // namespace simhost
