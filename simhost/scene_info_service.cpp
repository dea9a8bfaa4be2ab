#include "simhost/scene_info_service.h"

#include "simhost/host.h"

namespace simhost {

void SceneInfoService::refresh(const Host& host) {
  record_.name = name.c_str();
  record_.filename = name.c_str();
  record_.frameStart = frameStart;
  record_.frameEnd = frameEnd;
  record_.frameStep = 1;
  record_.framesPerSecond = host.framesPerSecond();
  record_.pixelAspect = 1.0;
  record_.numThreads = 1;
}

}  // namespace simhost
