#pragma once
// A point, direction or triple of channel values in world or object coordinates.

#include <array>

namespace flexhost {

using Vec3 = std::array<double, 3>;

}  // namespace flexhost
