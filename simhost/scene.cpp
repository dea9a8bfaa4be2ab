/*
 * Keeps items in four lists, one for each type, and numbers them by position: an identifier packs
 * type + 1 in the top four bits and the list index in the low 28. An address-to-identifier cache
 * keeps id() cheap. add extends the cache directly, while remove marks it stale so that the next
 * lookup rebuilds it. World transforms compose each item's channel-driven local transform down its
 * parent chain, once per call in Scene::transform or remembered per item in WorldTransforms.
 */
#include "simhost/scene.h"

#include <algorithm>

#include "lwsdk/lw_item_info.h"

namespace simhost {

namespace {
constexpr std::uint32_t kIndexMask = 0x0fffffffu;
}

LWItemID Scene::idFor(int type, std::size_t index) {
  // For the item at index 2 of type 1: (2 << 28) | 2 = 0x20000002.
  return itemIdFromValue((static_cast<std::uint32_t>(type + 1) << 28) | (static_cast<std::uint32_t>(index) & kIndexMask));
}

Item& Scene::add(int type, const std::string& name, Item* boneObject) {
  auto item = std::make_unique<Item>();
  item->type = type;
  item->name = name;
  item->group->path = name;
  // at() throws std::out_of_range for a type outside 0 to 3.
  auto& list = items_.at(static_cast<std::size_t>(type));
  if (type == LWI_BONE) item->boneObject = boneObject;
  // Always last: adding an item never renumbers the others.
  auto where = list.end();
  Item& added = **list.insert(where, std::move(item));
  // While the cache is stale, the new item is left for the next rebuild.
  if (!idsStale_) ids_[&added] = idFor(type, list.size() - 1);
  return added;
}

void Scene::indexItems() const {
  ids_.clear();
  for (std::size_t type = 0; type < items_.size(); ++type)
    for (std::size_t i = 0; i < items_[type].size(); ++i)
      ids_[items_[type][i].get()] = idFor(static_cast<int>(type), i);
  idsStale_ = false;
}

LWItemID Scene::id(const Item& item) const {
  // The whole cache is rebuilt at most once after each removal; an item not in the scene gets a
  // null identifier.
  if (idsStale_) indexItems();
  const auto it = ids_.find(&item);
  return it != ids_.end() ? it->second : nullptr;
}

Item* Scene::find(LWItemID id) const {
  const std::uint32_t v = itemIdValue(id);
  const std::uint32_t typeCode = v >> 28;
  // Only type codes 1 to 4 are accepted; a null identifier has code 0 and finds nothing, as does
  // an index past the end of its list.
  if (typeCode < 1 || typeCode > 4) return nullptr;
  const auto& list = items_[typeCode - 1];
  const std::size_t index = v & kIndexMask;
  return index < list.size() ? list[index].get() : nullptr;
}

std::vector<Item*> Scene::allItems() const {
  std::vector<Item*> all;
  for (const auto& list : items_)
    for (const auto& item : list) all.push_back(item.get());
  return all;
}

bool Scene::contains(const Item* item) const {
  // Compares addresses only: the item may already be gone.
  if (idsStale_) indexItems();
  return item != nullptr && ids_.count(item) != 0;
}

bool Scene::setParent(Item& child, Item* parent) {
  // Walks up from the proposed parent; meeting child there means the link would close a cycle, so
  // nothing changes.
  for (Item* p = parent; p; p = p->parent)
    if (p == &child) return false;
  if (child.parent) {
    auto& siblings = child.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
  }
  child.parent = parent;
  if (parent) parent->children.push_back(&child);
  return true;
}

std::vector<IdPair> Scene::remove(const std::vector<Item*>& doomedIn) {
  std::vector<Item*> doomed;
  // Duplicates and items not in the scene are dropped, so each doomed item is handled once.
  for (Item* item : doomedIn)
    if (contains(item) && std::find(doomed.begin(), doomed.end(), item) == doomed.end()) doomed.push_back(item);
  for (const auto& bone : items_[LWI_BONE])
    if (std::find(doomed.begin(), doomed.end(), bone->boneObject) != doomed.end() &&
        std::find(doomed.begin(), doomed.end(), bone.get()) == doomed.end())
      doomed.push_back(bone.get());
  auto isDoomed = [&](const Item* i) { return std::find(doomed.begin(), doomed.end(), i) != doomed.end(); };

  std::vector<std::pair<Item*, LWItemID>> before;
  // Every identifier is recorded before any list shrinks, because a removal shifts the indexes of
  // later items of the same type.
  for (Item* item : allItems()) before.emplace_back(item, id(*item));

  for (Item* item : doomed) {
    // Children of a deleted item move up to its nearest surviving ancestor.
    Item* heir = item->parent;
    while (heir && isDoomed(heir)) heir = heir->parent;
    // Loops over a copy, because setParent edits item->children while the loop runs.
    for (Item* child : std::vector<Item*>(item->children))
      if (!isDoomed(child)) setParent(*child, heir);
    setParent(*item, nullptr);
  }
  std::vector<IdPair> pairs;
  for (auto& list : items_) {
    std::vector<std::unique_ptr<Item>> kept;
    for (auto& item : list)
      if (!isDoomed(item.get())) kept.push_back(std::move(item));
    list = std::move(kept);
  }
  // With the cache stale, each id() below sees the shortened lists: removing object index 1 of 3
  // moves index 2 to 1, which yields the pair (old, new).
  idsStale_ = true;
  for (const auto& [item, oldId] : before) {
    if (isDoomed(item)) {
      pairs.emplace_back(oldId, nullptr);
      continue;
    }
    const LWItemID newId = id(*item);
    if (newId != oldId) pairs.emplace_back(oldId, newId);
  }
  // Items die only now, after every identifier was read.
  return pairs;
}

void Scene::setTime(double time) {
  if (time == time_) return;
  time_ = time;
  for (Item* item : allItems())
    for (auto& ch : item->channels) ch.dropPending();
}

Vec3 Scene::localPosition(const Item& item, double time) const {
  return {channel(item, CH_X, time), channel(item, CH_Y, time), channel(item, CH_Z, time)};
}
Vec3 Scene::rotationHpb(const Item& item, double time) const {
  return {channel(item, CH_H, time), channel(item, CH_P, time), channel(item, CH_B, time)};
}
Vec3 Scene::scaling(const Item& item, double time) const {
  return {channel(item, CH_SX, time), channel(item, CH_SY, time), channel(item, CH_SZ, time)};
}

ItemTransform Scene::localTransform(const Item& item, double time) const {
  const Mat3 rot = rotationHPB(rotationHpb(item, time));
  const Vec3 s = scaling(item, time);
  // Each rotation row is scaled by its own factor, so axes carries the scale while rotation keeps
  // unit rows.
  const Mat3 scaled{scale(rot[0], s[0]), scale(rot[1], s[1]), scale(rot[2], s[2])};
  return {localPosition(item, time), scaled, rot};
}

ItemTransform composeTransform(const ItemTransform& parent, const Vec3& parentPivot, const ItemTransform& local) {
  // The child's position, taken relative to the parent's pivot, goes through the parent's scaled
  // axes and is added to the parent's world position; axes and rotations multiply child first.
  return {simhost::add(parent.position, mul(sub(local.position, parentPivot), parent.axes)), mul(local.axes, parent.axes),
          mul(local.rotation, parent.rotation)};
}

ItemTransform Scene::transform(const Item& item, double time) const {
  std::vector<const Item*> chain;
  for (const Item* up = &item; up; up = up->parent) chain.push_back(up);
  // The chain ends at the root, whose local transform is already its world transform.
  ItemTransform world = localTransform(*chain.back(), time);
  for (std::size_t i = chain.size() - 1; i-- > 0;) {
    world = composeTransform(world, chain[i + 1]->pivot, localTransform(*chain[i], time));
  }
  return world;
}

const ItemTransform& WorldTransforms::of(const Item& item) {
  if (auto found = known_.find(&item); found != known_.end()) return found->second;
  // Up to the nearest ancestor already known, then down again, each once.
  chain_.clear();
  const ItemTransform* above = nullptr;
  for (const Item* up = &item; up; up = up->parent) {
    if (auto found = known_.find(up); found != known_.end()) {
      above = &found->second;
      break;
    }
    chain_.push_back(up);
  }
  for (std::size_t i = chain_.size(); i-- > 0;) {
    const Item& next = *chain_[i];
    const ItemTransform local = scene_.localTransform(next, time_);
    // above is null only at the root of the whole chain; otherwise above belongs to next.parent.
    ItemTransform world = above == nullptr ? local : composeTransform(*above, next.parent->pivot, local);
    // This pointer stays valid across later emplace calls, because unordered_map rehashing does
    // not move elements.
    above = &known_.emplace(&next, world).first->second;
  }
  return *above;
}

Vec3 WorldTransforms::point(const Item& item, const Vec3& q) {
  const ItemTransform& t = of(item);
  return simhost::add(t.position, mul(sub(q, item.pivot), t.axes));
}

bool Scene::param(const Item& item, int code, double time, Vec3& out) const {
  switch (code) {
    case LWIP_POSITION: out = localPosition(item, time); return true;
    case LWIP_ROTATION: out = rotationHpb(item, time); return true;
    case LWIP_SCALING: out = scaling(item, time); return true;
    case LWIP_PIVOT: out = item.pivot; return true;
    default: break;
  }
  if (code < LWIP_RIGHT || code > LWIP_W_FORWARD) return false;
  // Only the world-space codes reach this point, and they need the full parent chain.
  const ItemTransform t = transform(item, time);
  switch (code) {
    case LWIP_RIGHT: out = t.axes[0]; break;
    case LWIP_UP: out = t.axes[1]; break;
    case LWIP_FORWARD: out = t.axes[2]; break;
    case LWIP_W_POSITION: out = t.position; break;
    case LWIP_W_RIGHT: out = t.rotation[0]; break;
    case LWIP_W_UP: out = t.rotation[1]; break;
    case LWIP_W_FORWARD: out = t.rotation[2]; break;
    default: return false;
  }
  return true;
}

// Uses the same formula as WorldTransforms::point, but walks the parent chain again on every call.
Vec3 Scene::worldPoint(const Item& object, const Vec3& q, double time) const {
  const ItemTransform t = transform(object, time);
  return simhost::add(t.position, mul(sub(q, object.pivot), t.axes));
}

}  // namespace simhost
