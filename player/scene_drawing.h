#pragma once
// What the views draw of a scene besides the meshes' edges and the spline
// objects' own lines: a cross for every item without a mesh, colours that
// tell the selected item and the item whose panel is open, and the bounds the
// views frame.

#include <string>
#include <vector>

#include "player/scene_host.h"
#include "render/line_raster.h"
#include "render/scene_views.h"
#include "scene/scene_description.h"

namespace flexhost {

// Items by name; empty for none.
struct ItemHighlight {
  std::string selected;
  std::string panelOpen;
};

// The module highlights its own spline in this pale yellow; selected items look alike.
inline constexpr Color kSelectedColor{255, 255, 192};
inline constexpr Color kPanelOpenColor{255, 130, 70};

// A mesh's edge colour: normal, selected, or with its panel open.
Color meshColor(const std::string& item, const ItemHighlight& highlight);

// A cross at the current place of every item without a mesh (nulls, lights,
// cameras, bones) of the scene the host plays.
void appendItemMarks(std::vector<ItemMark>& marks, const SceneHost& host, const ItemHighlight& highlight);

// What the views frame: every mesh point and item place over the frames
// (SceneHost::sceneBounds) and the lines drawn at the last frame pass, so
// that the spline curves between their anchors are inside too.
Bounds viewBounds(const SceneHost& host, FrameSpan frames, const std::vector<LineSegment>& lines);

}  // namespace flexhost
