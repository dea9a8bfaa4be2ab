#include "simhost/scene_info_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {
SceneInfoService* self();
const char* name() { return self() ? self()->name.c_str() : ""; }
double framesPerSecond() { return Host::current() ? Host::current()->framesPerSecond() : 30.0; }
LWFrame frameStart() { return self() ? self()->frameStart : 0; }
LWFrame frameEnd() { return self() ? self()->frameEnd : 0; }
}  // namespace

namespace {
SceneInfoService* self() { return Host::current() ? &Host::current()->sceneInfo() : nullptr; }
}  // namespace

SceneInfoService::SceneInfoService() {
  record_.name = simhost::name;
  record_.framesPerSecond = framesPerSecond;
  record_.frameStart = simhost::frameStart;
  record_.frameEnd = simhost::frameEnd;
}

}  // namespace simhost
