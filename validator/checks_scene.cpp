// Random scene operations in random order: spline objects applied and removed,
// anchors added, anchor items deleted, deformers linked and unlinked, items
// renumbered and deleted through the host, point counts changed, rest
// positions set, new times and evaluations. After every step the module may
// refer to live items only, and a frame pass (under the sanitizers: touching
// no freed memory) gives finite points.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"

namespace flexhost::validate {

namespace {

using simhost::Item;

// What the host side knows the scene should hold: the anchors of every spline
// object in chain order, by item.
class SceneModel {
 public:
  // Keeps its own record of every spline object it knows of. Steps change both the host and this
  // record, and verify() compares them. The record is keyed by Item pointer, so a deleted item
  // must be erased here as well.
  SceneModel(simhost::Host& host, CheckContext& context) : host_(host), context_(context) {}

  // There are 20 cases (0 to 19). Adding an anchor has weight 3/20, applying a spline or linking
  // has 2/20, and 17 and 18 fall through to a random frame change.
  void step(int n) {
    step_ = n;
    switch (context_.randomInt(0, 19)) {
      case 19: mergeScene(); break;
      case 0: addObject(); break;
      case 1:
      case 2: applySpline(); break;
      case 3: removeSpline(); break;
      case 4:
      case 5:
      case 6: addAnchor(); break;
      case 7: deleteItem(true); break;
      case 8: deleteItem(false); break;
      case 9:
      case 10: linkDeformer(); break;
      case 11: resetDeformer(); break;
      case 12: applyDeformer(); break;
      case 13: changePointCount(); break;
      case 14: setRestPosition(); break;
      case 15: cloneItem(); break;
      case 16: moveItem(); break;
      default: host_.goToFrame(context_.randomInt(-10, 100)); break;
    }
  }

  // The checks after a step.
  void verify() {
    // For every applied instance, each used item must exist. For a spline the model tracks, the
    // used list must equal the expected anchors exactly, in the same order. The first failure
    // returns; after that comes a frame pass and a finiteness check of every deformed object.
    for (const auto& applied : host_.instances()) {
      const std::vector<LWItemID> used = usedItems(host_, applied->instance);
      for (LWItemID id : used) {
        if (host_.item(id) == nullptr) {
          context_.fail(where() + applied->server->name + " on \"" + applied->item->name + "\" uses the item " +
                        hexId(id) + ", which does not exist");
          return;
        }
      }
      auto spline = splines_.find(applied->item);
      // The instance must match too: an item whose tracked spline has gone may now carry a
      // different one.
      if (spline != splines_.end() && spline->second.instance == applied->instance) {
        std::vector<LWItemID> expected;
        for (Item* a : spline->second.anchors) expected.push_back(host_.id(*a));
        if (used != expected) {
          context_.fail(where() + "the spline object on \"" + applied->item->name + "\" uses " +
                        std::to_string(used.size()) + " anchor items, not the " + std::to_string(expected.size()) +
                        " the host expects, or in another order");
          return;
        }
      }
    }
    host_.runFramePass();
    for (Item* object : objects()) {
      const simhost::DeformedMesh* mesh = host_.deformed(host_.id(*object));
      if (mesh == nullptr) continue;
      for (const auto& p : mesh->points) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
          context_.fail(where() + "the deformer on \"" + object->name + "\" gave a point that is not a finite number");
          return;
        }
      }
    }
  }

 private:
  struct Spline {
    LWInstance instance;
    std::vector<Item*> anchors;
  };

  // For example, "step 12 (add an anchor): ".
  std::string where() const { return "step " + std::to_string(step_) + " (" + last_ + "): "; }

  std::vector<Item*> objects() const {
    std::vector<Item*> out;
    for (const auto& i : host_.scene().items(LWI_OBJECT)) out.push_back(i.get());
    return out;
  }
  Item* randomObject() {
    std::vector<Item*> all = objects();
    return all.empty() ? nullptr : context_.pick(all);
  }
  // The map is ordered by pointer value, so the pick is uniform over tracked splines but not tied
  // to creation order.
  Item* randomSpline() {
    if (splines_.empty()) return nullptr;
    auto it = splines_.begin();
    std::advance(it, context_.randomInt(0, static_cast<int>(splines_.size()) - 1));
    return it->first;
  }
  // Only the first deformer instance on the item is used.
  LWInstance deformerOn(Item* item) {
    auto on = host_.instancesOn(host_.id(*item), kDeformerClass);
    return on.empty() ? nullptr : on.front()->instance;
  }
  // Counts an object that has points or a deformer, so a mesh emptied by changePointCount still
  // qualifies.
  std::vector<Item*> meshes() const {
    std::vector<Item*> out;
    for (Item* i : objects())
      if (!i->mesh.points.empty() || !host_.instancesOn(host_.id(*i), kDeformerClass).empty()) out.push_back(i);
    return out;
  }

  void select(Item* item) { host_.runCommand("SelectItem " + hexId(host_.id(*item))); }

  void addObject() {
    last_ = "add an object";
    // Nulls added by command are never tracked as splines or anchors until later steps pick them.
    if (context_.chance(0.5)) {
      host_.runCommand("AddNull AnchorPoint");
      return;
    }
    const LWItemID mesh = host_.addItem(LWI_OBJECT, "Mesh");
    setRandomPoints(mesh);
  }

  void setRandomPoints(LWItemID mesh) {
    // The count can be 0, which leaves the mesh with no points.
    std::vector<std::array<float, 3>> points(static_cast<std::size_t>(context_.randomInt(0, 120)));
    for (auto& p : points) {
      p = {static_cast<float>(context_.randomReal(-2, 2)), static_cast<float>(context_.randomReal(-2, 2)),
           static_cast<float>(context_.randomReal(-1, 8))};
    }
    host_.setMesh(mesh, points);
  }

  void applySpline() {
    last_ = "apply a spline object";
    Item* item = randomObject();
    // The model keeps at most one spline object per item.
    if (item == nullptr || splines_.count(item)) return;
    LWInstance instance = host_.applyServer(host_.id(*item), kSplineClass, kSplineServer);
    // Recorded only if the host accepted it, with no anchors yet.
    if (context_.expect(instance != nullptr, where() + "the spline object was refused")) splines_[item] = {instance, {}};
  }

  void removeSpline() {
    last_ = "remove a spline object";
    if (Item* item = randomSpline()) {
      // Removed from the host before the record goes, since erasing first would drop the instance
      // handle.
      host_.removeServer(splines_[item].instance);
      splines_.erase(item);
    }
  }

  // Anchors come in the way a scene brings them: the spline object's block
  // read again with one more "spList" block.
  void addAnchor() {
    last_ = "add an anchor";
    Item* item = randomSpline();
    Item* anchor = randomObject();
    if (item == nullptr || anchor == nullptr) return;
    Spline& spline = splines_[item];
    Lines lines = host_.saveInstance(spline.instance);
    // rfind(..., 0) == 0 tests for a prefix. The new block goes before the first "displayQuality"
    // line; if there is none, `at` is end() and the block is appended.
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("displayQuality", 0) == 0; });
    // The identifier is written as a signed 32-bit decimal.
    const std::string id = std::to_string(static_cast<std::int32_t>(itemIdValue(host_.id(*anchor))));
    lines.insert(at, {"{ spList : ", "  itemID : " + id, "  name : " + anchor->name, "}    "});
    host_.loadInstance(spline.instance, lines);
    // The anchor can be any object, even the spline's own item or one already in its chain, and
    // the model appends it just the same.
    spline.anchors.push_back(anchor);
  }

  void deleteItem(bool anchorItem) {
    last_ = anchorItem ? "delete an anchor item" : "delete an item";
    Item* doomed = nullptr;
    if (anchorItem) {
      Item* item = randomSpline();
      if (item == nullptr || splines_[item].anchors.empty()) return;
      doomed = context_.pick(splines_[item].anchors);
    } else {
      doomed = randomObject();
    }
    if (doomed == nullptr) return;
    select(doomed);
    host_.runCommand("ClearSelected");
    // The doomed item is dropped from the model both as a spline owner and, below, from every
    // anchor chain.
    splines_.erase(doomed);
    for (auto& [item, spline] : splines_) {
      spline.anchors.erase(std::remove(spline.anchors.begin(), spline.anchors.end(), doomed), spline.anchors.end());
    }
  }

  void applyDeformer() {
    last_ = "apply a deformer";
    std::vector<Item*> all = meshes();
    if (all.empty()) return;
    Item* mesh = context_.pick(all);
    if (deformerOn(mesh) == nullptr) host_.applyServer(host_.id(*mesh), kDeformerClass, kDeformerServer);
  }

  void linkDeformer() {
    last_ = "link a deformer";
    std::vector<Item*> all = meshes();
    // 85% of the time the link names a spline item; otherwise it names any object, which may carry
    // no spline object.
    Item* spline = context_.chance(0.85) ? randomSpline() : randomObject();
    if (all.empty() || spline == nullptr) return;
    LWInstance deformer = deformerOn(context_.pick(all));
    if (deformer == nullptr) return;
    const std::string id = std::to_string(static_cast<std::int32_t>(itemIdValue(host_.id(*spline))));
    host_.loadInstance(deformer, {"{ Spline List : ", "  itemID : " + id, "  itemID_Subname : " + spline->name, "}    ", "End All"});
  }

  // Unlinking: the deformer is removed and applied again without links.
  void resetDeformer() {
    last_ = "unlink a deformer";
    std::vector<Item*> all = meshes();
    if (all.empty()) return;
    Item* mesh = context_.pick(all);
    if (LWInstance deformer = deformerOn(mesh)) {
      host_.removeServer(deformer);
      // The deformer is applied again 70% of the time; otherwise the mesh is left without one.
      if (context_.chance(0.7)) host_.applyServer(host_.id(*mesh), kDeformerClass, kDeformerServer);
    }
  }

  void changePointCount() {
    last_ = "change a point count";
    std::vector<Item*> all = meshes();
    if (!all.empty()) setRandomPoints(host_.id(*context_.pick(all)));
  }

  // The spline object's block read again with a new rest chain.
  void setRestPosition() {
    last_ = "set a rest position";
    Item* item = randomSpline();
    if (item == nullptr) return;
    Spline& spline = splines_[item];
    Lines kept;
    bool inRest = false;
    for (const std::string& line : host_.saveInstance(spline.instance)) {
      // The opening line sets inRest before the keep test, so it is dropped. The line starting
      // with "}" is dropped before inRest is cleared, so whole restSpList blocks and the "End All"
      // line go.
      if (line.rfind("{ restSpList", 0) == 0) inRest = true;
      if (!inRest && line != "End All") kept.push_back(line);
      if (inRest && line.rfind("}", 0) == 0) inRest = false;
    }
    // 70% of the time the count matches the anchor count; otherwise it is 0 to 5, which can
    // mismatch.
    const int count = context_.chance(0.7) ? static_cast<int>(spline.anchors.size()) : context_.randomInt(0, 5);
    for (std::string& line : randomRestBlocks(context_.rng(), count)) kept.push_back(std::move(line));
    kept.push_back("End All");
    host_.loadInstance(spline.instance, kept);
  }

  void cloneItem() {
    last_ = "clone an item";
    Item* source = randomObject();
    if (source == nullptr) return;
    select(source);
    // Goes on only when Clone reports 1 and exactly one item ends up selected.
    if (host_.runCommand("Clone 1") != 1 || host_.selectedItems().size() != 1) return;
    Item* copy = host_.selectedItems().front();
    auto on = host_.instancesOn(host_.id(*copy), kSplineClass);
    if (!on.empty()) splines_[copy] = {on.front()->instance, {}};  // copy copies no anchors
  }

  // The scene saved and merged into itself, as when a scene is loaded into
  // one that is open: every item again, with new identifiers.
  void mergeScene() {
    last_ = "merge a saved copy of the scene";
    // Each merge roughly doubles the objects, so merging is skipped above 40.
    if (host_.scene().items(LWI_OBJECT).size() > 40) return;
    const simhost::Snapshot snapshot = host_.saveSnapshot();
    const std::size_t before = host_.scene().items(LWI_OBJECT).size();
    std::map<Item*, Item*> copyOf;
    std::size_t next = before;
    host_.loadSnapshot(snapshot);
    const auto& objects = host_.scene().items(LWI_OBJECT);
    for (const simhost::SnapshotItem& saved : snapshot.items) {
      // Pairs the saved objects, in order, with the objects appended after the earlier `before`
      // ones; `next` stops the pairing if fewer copies appeared.
      if (saved.type != LWI_OBJECT || next >= objects.size()) continue;
      Item* original = host_.item(itemIdFromValue(saved.id));
      copyOf[original] = objects[next++].get();
    }
    std::map<Item*, Spline> merged;
    for (const auto& [item, spline] : splines_) {
      auto copy = copyOf.find(item);
      if (copy == copyOf.end()) continue;
      auto on = host_.instancesOn(host_.id(*copy->second), kSplineClass);
      if (on.empty()) continue;
      Spline s{on.front()->instance, {}};
      // An anchor with no copy is marked null, and a spline with any such anchor is left out of
      // the model.
      for (Item* a : spline.anchors) s.anchors.push_back(copyOf.count(a) ? copyOf[a] : nullptr);
      if (std::find(s.anchors.begin(), s.anchors.end(), nullptr) == s.anchors.end()) merged[copy->second] = s;
    }
    // insert leaves existing entries untouched, so a key already in the map keeps its older
    // record.
    splines_.insert(merged.begin(), merged.end());
  }

  void moveItem() {
    last_ = "move or parent an item";
    Item* item = randomObject();
    if (item == nullptr) return;
    const LWItemID id = host_.id(*item);
    // 30% of the time the item is parented to a random object, which may be the item itself.
    if (context_.chance(0.3)) {
      Item* parent = randomObject();
      select(item);
      host_.runCommand("ParentItem " + hexId(parent != nullptr ? host_.id(*parent) : nullptr));
      return;
    }
    // Each channel from CH_X through CH_SZ gets a key with chance 0.4, at a time of randomInt(0,
    // 60) / 30, which is 0 to 2 seconds in steps of 1/30; 45 gives 1.5.
    for (int channel = simhost::CH_X; channel <= simhost::CH_SZ; ++channel) {
      if (context_.chance(0.4)) {
        host_.setKey(id, channel, context_.randomInt(0, 60) / 30.0, context_.randomReal(-3, 3));
      }
    }
  }

  simhost::Host& host_;
  CheckContext& context_;
  std::map<Item*, Spline> splines_;
  int step_ = 0;
  std::string last_;
};

void checkSceneOperations(CheckContext& context) {
  // Runs 4 scenes at strictness 5 or more, else 2, each in a fresh host. It stops at the first
  // failure.
  const int scenes = context.strictness() >= 5 ? 4 : 2;
  for (int s = 0; s < scenes && context.failureCount() == 0; ++s) {
    simhost::Host host;
    if (!loadInto(host, context)) return;
    SceneModel model(host, context);
    const int steps = context.scaled(60);
    for (int n = 1; n <= steps && context.failureCount() == 0; ++n) {
      model.step(n);
      model.verify();
    }
    // Checks the whole log from entry 0, since each scene has its own host.
    expectNoModuleFaults(host, 0, context, "scene " + std::to_string(s + 1));
  }
}

}  // namespace

void addSceneChecks(std::vector<Check>& checks) {
  checks.push_back({"scene.random-operations", 1, checkSceneOperations});
}

}  // namespace flexhost::validate
