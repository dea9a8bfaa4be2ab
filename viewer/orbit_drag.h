#pragma once
// Turning the perspective view with the mouse: a drag turns it around the
// scene (heading left and right, pitch up and down), the wheel zooms.

#include "render/scene_views.h"

namespace flexhost {

// Degrees per pixel of drag.
inline constexpr double kOrbitDegreesPerPixel = 0.5;
// The pitch stops short of straight up and down, where the view's up
// direction would be undefined.
inline constexpr double kOrbitPitchLimit = 89.0;

Orbit orbitDragged(const Orbit& orbit, int dx, int dy);
// Each wheel notch zooms by the same factor; zoom stays within [1/20, 20].
Orbit orbitZoomed(const Orbit& orbit, int notches);

}  // namespace flexhost
