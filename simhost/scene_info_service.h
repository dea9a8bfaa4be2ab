#pragma once
// "LW Scene Info 3": scene name, frame rate and frame range.

#include <string>

#include "host/lw_scene_info.h"

namespace simhost {

class SceneInfoService {
 public:
  SceneInfoService();
  const LWSceneInfo* record() const { return &record_; }
  std::string name = "Untitled";
  LWFrame frameStart = 0;
  LWFrame frameEnd = 60;

 private:
  LWSceneInfo record_{};
};

}  // namespace simhost
