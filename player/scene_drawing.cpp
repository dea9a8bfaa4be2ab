/*
 * Picks edge and cross colours from the highlighted names and places crosses at the items' world
 * positions at the host's current time. The view bounds come from the host's scene bounds widened
 * by the drawn lines.
 */
#include "player/scene_drawing.h"

namespace flexhost {
namespace {

constexpr Color kMeshColor{240, 190, 110};
constexpr Color kMarkColor{200, 200, 200};

Color lookOf(const std::string& item, const ItemHighlight& highlight, Color normal) {
  // An item that is both selected and has its panel open shows as selected.
  if (item == highlight.selected) return kSelectedColor;
  if (item == highlight.panelOpen) return kPanelOpenColor;
  return normal;
}

}  // namespace

Color meshColor(const std::string& item, const ItemHighlight& highlight) {
  return lookOf(item, highlight, kMeshColor);
}

void appendItemMarks(std::vector<ItemMark>& marks, const SceneHost& host, const ItemHighlight& highlight) {
  const simhost::Host& simulated = host.host();
  simhost::WorldTransforms world(simulated.scene(), simulated.time());
  const std::vector<ItemDescription>& items = host.description().items;
  // The description's items and the host's identifiers are matched by index, so the loop stops at
  // the shorter list.
  for (std::size_t i = 0; i < items.size() && i < host.itemIds().size(); ++i) {
    const ItemDescription& item = items[i];
    // Only objects carrying a mesh are skipped, because their edges are drawn instead.
    if (item.type == ItemType::Object && item.mesh) continue;
    const simhost::Item* placed = simulated.item(host.itemIds()[i]);
    if (!placed) continue;
    marks.push_back({world.of(*placed).position, lookOf(item.name, highlight, kMarkColor)});
  }
}

Bounds viewBounds(const SceneHost& host, FrameSpan frames, const std::vector<LineSegment>& lines) {
  Bounds bounds = host.sceneBounds(frames.first, frames.last);
  bounds.add(boundsOf(lines));
  return bounds;
}

}  // namespace flexhost
