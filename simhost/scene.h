#pragma once
// The scene of the simulated host: items of the four types with their
// hierarchy, animated channels, pivots, colours and meshes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_types.h"
#include "simhost/channel.h"
#include "simhost/math3.h"

namespace simhost {

// A node of the channel tree; items own their root group.
struct ChanGroup {
  std::string path;                  // "Item/Sub/..." for reading in tests
  const ChanGroup* parent = nullptr;  // null for an item's root group
  std::uint64_t serial = 0;           // order of creation among groups and envelopes (0: an item's root)
};

// A vertex map of one value per point (weights); absent points have no value.
struct VMap {
  LWID type = 0;
  std::string name;
  std::vector<std::optional<float>> values;  // by point index
};

struct Mesh {
  std::vector<std::array<float, 3>> points;  // undeformed positions, object coordinates
  // Faces, flat: polygon p uses polygonPoints[polygonStarts[p] .. polygonStarts[p + 1]).
  std::vector<std::uint32_t> polygonPoints;
  std::vector<std::uint32_t> polygonStarts{0};
  std::size_t polygonCount() const { return polygonStarts.empty() ? 0 : polygonStarts.size() - 1; }
  std::vector<std::unique_ptr<VMap>> vmaps;  // stable addresses: they are the host's map identifiers
};

// Channel indices of Item::channels.
enum ChannelIndex : int { CH_X, CH_Y, CH_Z, CH_H, CH_P, CH_B, CH_SX, CH_SY, CH_SZ, CH_COUNT };

struct Item {
  int type = LWI_OBJECT;
  std::string name;
  Item* parent = nullptr;
  std::vector<Item*> children;  // child order
  Item* boneObject = nullptr;   // bones: the object they belong to
  std::array<Channel, CH_COUNT> channels{Channel(0), Channel(0), Channel(0), Channel(0), Channel(0),
                                         Channel(0), Channel(1), Channel(1), Channel(1)};
  Vec3 pivot{0, 0, 0};
  int color = 0;
  Mesh mesh;
  std::vector<std::string> tags;  // LWItemInfo getTag / setTag, from 1
  std::unique_ptr<ChanGroup> group = std::make_unique<ChanGroup>();
};

// World placement of an item at a time. A point q of the item lies in the
// world at position + (q - pivot) * axes.
struct ItemTransform {
  Vec3 position;  // world position (code 8)
  Mat3 axes;      // rows: right, up, forward with all scales of the chain (codes 2, 3, 4)
  Mat3 rotation;  // rows: unit right, up, forward (codes 9, 10, 11)
};

// (old, new) identifier pair of a renumbering; new 0 for a deleted item.
using IdPair = std::pair<LWItemID, LWItemID>;

class Scene {
 public:
  // Identifiers follow each item's index within its type: the type in the
  // top four bits (object 1, light 2, camera 3, bone 4), the index below.
  static LWItemID idFor(int type, std::size_t index);

  // Adds an item last among its type.
  Item& add(int type, const std::string& name, Item* boneObject = nullptr);
  // Deletes the items (bones of a deleted object with it); children of a
  // deleted item move to its parent. Returns the renumbering pairs.
  std::vector<IdPair> remove(const std::vector<Item*>& items);
  // Makes child a child of parent (null: top level), last in the child order.
  // False when that would make a cycle.
  bool setParent(Item& child, Item* parent);

  LWItemID id(const Item& item) const;
  Item* find(LWItemID id) const;
  const std::vector<std::unique_ptr<Item>>& items(int type) const { return items_.at(static_cast<std::size_t>(type)); }
  std::vector<Item*> allItems() const;
  bool contains(const Item* item) const;  // safe for the address of a deleted item

  double time() const { return time_; }
  // Moving the current time ends every pending (unkeyed) edit.
  void setTime(double time);

  double channel(const Item& item, int index, double time) const { return item.channels[static_cast<std::size_t>(index)].value(time, time_); }
  Vec3 localPosition(const Item& item, double time) const;
  Vec3 rotationHpb(const Item& item, double time) const;
  Vec3 scaling(const Item& item, double time) const;
  // Walks the parent chain once, parents first (no recursion: chains may be
  // thousands deep). For many items at one time, WorldTransforms remembers them.
  ItemTransform transform(const Item& item, double time) const;
  // The item's own placement, relative to its parent's space.
  ItemTransform localTransform(const Item& item, double time) const;
  // Parameter codes 1 to 11; false for an unknown code.
  bool param(const Item& item, int code, double time, Vec3& out) const;
  // A mesh point in world coordinates at a time.
  Vec3 worldPoint(const Item& object, const Vec3& q, double time) const;

 private:
  // The identifier of every item by address, rebuilt after a removal renumbers
  // them: finding an item's identifier must not cost a walk of the scene.
  void indexItems() const;
  std::array<std::vector<std::unique_ptr<Item>>, 4> items_;
  mutable std::unordered_map<const Item*, LWItemID> ids_;
  mutable bool idsStale_ = false;
  double time_ = 0.0;
};

// World transforms of a scene's items at one time, each computed once from
// its parent's and remembered: placing every item of a frame costs time
// linear in the number of items, however deep their parent chains. Valid
// while the scene is not edited.
class WorldTransforms {
 public:
  WorldTransforms(const Scene& scene, double time) : scene_(scene), time_(time) {}
  const ItemTransform& of(const Item& item);
  // A mesh point of the item in world coordinates.
  Vec3 point(const Item& item, const Vec3& q);

 private:
  const Scene& scene_;
  double time_;
  std::unordered_map<const Item*, ItemTransform> known_;
  std::vector<const Item*> chain_;
};

// The world transform of an item placed by `local` under a parent placed by
// `parent` with its pivot at `parentPivot`.
ItemTransform composeTransform(const ItemTransform& parent, const Vec3& parentPivot, const ItemTransform& local);

}  // namespace simhost
