#pragma once
// The high-level server options of a scene file written as the settings
// lines the module itself saves, so that a host can hand them to the
// module's load. Items are named in those lines by identifier.
//
// What the lines cannot carry is left to the host: the animated Fix Length
// offset and scale live in host envelopes, and the rest spline is set by
// "Set Rest Position" at the rest frame once the anchors are in the scene.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/scene_description.h"

namespace flexhost {

// The host identifier of the item of that name.
using ItemIdLookup = std::function<std::uint32_t(const std::string& itemName)>;

// version, spType, the anchor list (item identifier and name of each anchor),
// displayQuality, active, vmapName, fixLengthFlg, transformQuality, an empty
// rest list, End All.
std::vector<std::string> bendrailSettingsLines(const BendrailOptions& options, const ItemIdLookup& idOf);

// version, activeFlg, beforeBoneFlg, one "Spline List" block per linked
// spline (identifier and name), End All.
std::vector<std::string> flexwarpSettingsLines(const FlexwarpOptions& options, const ItemIdLookup& idOf);

// What the module would take without a word but cannot play as meant: a
// Flexwarp link to an item that carries no Bendrail (the mesh does not
// follow it), a Bendrail whose rest spline in its lines holds a number that
// is not finite (every point bound to it moves wrongly). One line each,
// naming the item and the server.
std::vector<std::string> moduleSettingsWarnings(const SceneDescription& scene);

}  // namespace flexhost
