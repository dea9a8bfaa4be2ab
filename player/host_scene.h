#pragma once
// The simulated host's scene as a scene description: what `flexhost panel`
// saves after a user changed the scene through the panels. Every item the
// host holds, those the module added included, with its keys as they stand;
// every server with the settings lines the module writes for it.
//
// Scene files name items uniquely, and the module names every anchor it
// adds "AnchorPoint": an item whose name an earlier item already has is
// saved (and found by a panel script) as "NAME (2)", "NAME (3)", ... in the
// host's item order.

#include <map>
#include <string>

#include "scene/scene_description.h"
#include "simhost/host.h"

namespace flexhost {

// Every item's unique name, as described above.
std::map<const simhost::Item*, std::string> uniqueItemNames(const simhost::Host& host);

// `original` gives the frames, the meshes and weight maps of the items it
// describes (found by name) and the item types that the host does not tell
// apart (a null is an object without points).
SceneDescription describeHostScene(simhost::Host& host, const SceneDescription& original);

}  // namespace flexhost
