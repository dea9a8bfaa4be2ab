#pragma once
// "LW Scene Info 3": the scene's name and file, its point and polygon counts,
// frame range and rate, the render settings and the render camera. A data
// record, filled with the host's values each time the global is looked up.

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
  std::string filename;  // the scene file; the name when empty
  LWFrame frameStart = 0;
  LWFrame frameEnd = 60;
  LWFrame frameStep = 1;
  int frameWidth = 640;
  int frameHeight = 480;

 private:
  LWSceneInfo record_{};
};

}  // namespace simhost
