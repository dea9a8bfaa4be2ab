#include "viewer/orbit_drag.h"

#include <algorithm>
#include <cmath>

namespace flexhost {

namespace {
constexpr double kZoomPerNotch = 1.1;
constexpr double kZoomLimit = 20.0;
}  // namespace

Orbit orbitDragged(const Orbit& orbit, int dx, int dy) {
  Orbit turned = orbit;
  // Dragging right swings the camera to the left of the scene, as if the
  // scene itself were pulled to the right.
  turned.heading = std::fmod(orbit.heading - dx * kOrbitDegreesPerPixel, 360.0);
  turned.pitch = std::clamp(orbit.pitch + dy * kOrbitDegreesPerPixel, -kOrbitPitchLimit, kOrbitPitchLimit);
  return turned;
}

Orbit orbitZoomed(const Orbit& orbit, int notches) {
  Orbit zoomed = orbit;
  zoomed.zoom = std::clamp(orbit.zoom * std::pow(kZoomPerNotch, notches), 1.0 / kZoomLimit, kZoomLimit);
  return zoomed;
}

}  // namespace flexhost
