/*
 * Builds the scene-info record by summing point and polygon counts over every object in the host's
 * scene, then copying the service's own name, frame range and frame size alongside fixed render
 * settings. The record's name and file strings point into the service's members, so they stay
 * valid only until those strings change.
 */
#include "simhost/scene_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {

// The render camera is the scene's first camera (none without cameras).
LWItemID renderCamera(LWTime) {
  // Looks up the host when the module calls, not at refresh, so the answer reflects the scene at
  // that moment; the time argument is ignored.
  Host* h = Host::current();
  if (!h || h->scene().items(LWI_CAMERA).empty()) return nullptr;
  return h->id(*h->scene().items(LWI_CAMERA).front());
}

}  // namespace

void SceneInfoService::refresh(const Host& host) {
  std::size_t points = 0;
  std::size_t polygons = 0;
  for (const auto& object : host.scene().items(LWI_OBJECT)) {
    points += object->mesh.points.size();
    polygons += object->mesh.polygonCount();
  }
  record_.name = name.c_str();
  record_.filename = filename.empty() ? name.c_str() : filename.c_str();
  record_.numPoints = static_cast<int>(points);
  record_.numPolygons = static_cast<int>(polygons);
  record_.renderType = 2;  // realistic
  record_.renderOpts = 0;  // no shadows, reflections, refractions or fields traced
  record_.frameStart = frameStart;
  record_.frameEnd = frameEnd;
  record_.frameStep = frameStep;
  record_.framesPerSecond = host.framesPerSecond();
  record_.frameWidth = frameWidth;
  record_.frameHeight = frameHeight;
  record_.pixelAspect = 1.0;
  record_.minSamplesPerPixel = 1;
  record_.maxSamplesPerPixel = 1;
  record_.limitedRegion[0] = 0;  // left, top, right, bottom: the whole frame
  record_.limitedRegion[1] = 0;
  // Right and bottom are inclusive pixel indices: a 640 by 480 frame gives 639 and 479.
  record_.limitedRegion[2] = frameWidth - 1;
  record_.limitedRegion[3] = frameHeight - 1;
  record_.recursionDepth = 16;
  // A function pointer, not a value, so the camera is found afresh on each call.
  record_.renderCamera = renderCamera;
  record_.numThreads = 1;
  record_.animFilename = "";
  record_.RGBPrefix = "";
  record_.alphaPrefix = "";
}

}  // namespace simhost
