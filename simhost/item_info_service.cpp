/*
 * Answers the item-info record's calls over the current host's scene: each function looks the host
 * up again, maps item IDs to items and back, and answers null, -1 or zeros when there is no host
 * or the ID is unknown. Lists walk the scene's per-type item lists, with bones filtered to those
 * of one object; children come from each item's child list. Targets, goals, limits, controllers
 * and stiffness have fixed empty answers. The constructor only wires these functions into the
 * record.
 */
#include "simhost/item_info_service.h"

#include <algorithm>

#include "simhost/host.h"

namespace simhost {

namespace {

Item* find(LWItemID id) {
  Host* h = Host::current();
  return h ? h->item(id) : nullptr;
}

// Only called with items found through the current host, so the host is not checked again here.
LWItemID idOf(const Item* item) { return item ? Host::current()->id(*item) : nullptr; }

LWItemID first(int type, LWItemID boneObject) {
  Host* h = Host::current();
  // Types outside object to bone have no list; for bones only those whose object has the ID
  // boneObject count.
  if (!h || type < LWI_OBJECT || type > LWI_BONE) return nullptr;
  for (const auto& item : h->scene().items(type))
    if (type != LWI_BONE || h->id(*item->boneObject) == boneObject) return idOf(item.get());
  return nullptr;
}

LWItemID next(LWItemID id) {
  Item* item = find(id);
  if (!item) return nullptr;
  // The successor is searched in the list of the item's own type, and for bones it must share the
  // bone's object, so bone iteration stays within one object.
  const auto& list = Host::current()->scene().items(item->type);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.get() == item; });
  for (++it; it != list.end(); ++it)
    if (item->type != LWI_BONE || (*it)->boneObject == item->boneObject) return idOf(it->get());
  return nullptr;
}

LWItemID firstChild(LWItemID parent) {
  Item* item = find(parent);
  return item && !item->children.empty() ? idOf(item->children.front()) : nullptr;
}

LWItemID nextChild(LWItemID parent, LWItemID prev) {
  Item* item = find(parent);
  Item* p = find(prev);
  if (!item || !p) return nullptr;
  auto it = std::find(item->children.begin(), item->children.end(), p);
  // An unknown prev and the last child both end the iteration with null.
  if (it == item->children.end() || ++it == item->children.end()) return nullptr;
  return idOf(*it);
}

LWItemID parentOf(LWItemID id) {
  Item* item = find(id);
  return item ? idOf(item->parent) : nullptr;
}

int typeOf(LWItemID id) {
  Item* item = find(id);
  return item ? item->type : -1;
}

const char* nameOf(LWItemID id) {
  Item* item = find(id);
  return item ? item->name.c_str() : nullptr;
}

void param(LWItemID id, int code, LWTime time, LWDVector out) {
  Item* item = find(id);
  // Unknown items read as the zero vector; only a found item asks the scene for the value at time.
  Vec3 v{0, 0, 0};
  if (item) Host::current()->scene().param(*item, code, time, v);
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2];
}

const char* server(LWItemID id, const char* cls, int index) {
  Host* h = Host::current();
  if (!h || !cls || index < 1) return nullptr;
  // Servers number from 1 within the item's instances of class cls: index 2 of three instances
  // gives the second one's server name.
  auto list = h->instancesOn(id, cls);
  if (static_cast<std::size_t>(index) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(index - 1)]->server->name.c_str();
}

// The scene has no targets, goals, limits, controllers or IK: every item
// answers what a new item of the host does.
LWItemID noItem(LWItemID) { return nullptr; }

unsigned int noLimits(LWItemID, int, LWDVector min, LWDVector max) {
  for (int k = 0; k < 3; ++k) min[k] = max[k] = 0.0;
  return 0;
}

// Tags number from 1.
const char* getTag(LWItemID id, int index) {
  Item* item = find(id);
  if (!item || index < 1 || static_cast<std::size_t>(index) > item->tags.size()) return nullptr;
  return item->tags[static_cast<std::size_t>(index - 1)].c_str();
}

// Index 0 adds a tag; an existing index replaces it.
void setTag(LWItemID id, int index, const char* text) {
  Item* item = find(id);
  if (!item || !text || index < 0) return;
  // An index past the end also appends rather than failing: with two tags, index 5 adds a third.
  if (index == 0 || static_cast<std::size_t>(index) > item->tags.size())
    item->tags.emplace_back(text);
  else
    item->tags[static_cast<std::size_t>(index - 1)] = text;
}

unsigned int serverFlags(LWItemID, const char*, int) { return 0; }  // applied servers are enabled and shown

void controller(LWItemID, int, int type[3]) { type[0] = type[1] = type[2] = 0; }  // keyframes

unsigned int itemFlags(LWItemID) { return 0; }
double noAmount(LWItemID) { return 0.0; }
void noStiffness(LWItemID, int, LWDVector out) { out[0] = out[1] = out[2] = 0.0; }
unsigned int noAxisLocks(LWItemID, int) { return 0; }

void* chanGroup(LWItemID id) {
  Item* item = find(id);
  return item ? item->group.get() : nullptr;
}

}  // namespace

ItemInfoService::ItemInfoService() {
  record_.first = first;
  record_.next = next;
  record_.firstChild = firstChild;
  record_.nextChild = nextChild;
  record_.parent = parentOf;
  record_.target = noItem;
  record_.goal = noItem;
  record_.type = typeOf;
  record_.name = nameOf;
  record_.param = param;
  record_.limits = noLimits;
  record_.getTag = getTag;
  record_.setTag = setTag;
  record_.chanGroup = chanGroup;
  record_.server = server;
  record_.serverFlags = serverFlags;
  record_.controller = controller;
  record_.flags = itemFlags;
  record_.lookAhead = noAmount;
  record_.goalStrength = noAmount;
  record_.stiffness = noStiffness;
  record_.axisLocks = noAxisLocks;
}

}  // namespace simhost
