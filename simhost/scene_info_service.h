#pragma once
// "LW Scene Info 3": scene name, frame rate and frame range. A data record,
// filled with the host's values each time the global is looked up.

#include <string>

#include "lwsdk/lw_scene_info.h"

namespace simhost {

class Host;

class SceneInfoService {
 public:
  const LWSceneInfo* record() const { return &record_; }
  // Copies the host's values into the record (before each lookup).
  void refresh(const Host& host);
  std::string name = "Untitled";
  LWFrame frameStart = 0;
  LWFrame frameEnd = 60;

 private:
  LWSceneInfo record_{};
};

}  // namespace simhost
