#pragma once
// `flexhost run --mdd DIR`: one MDD point cache per deformed object, in the
// object's own coordinates (the points the deformer produced, before the
// item's transform), one sample per frame played, times from 0 in steps of
// 1 / fps. The file appears only when every frame was written.

#include <filesystem>
#include <memory>
#include <vector>

#include "scene/atomic_file.h"
#include "scene/vec3.h"
#include "lwsdk/lw_types.h"
#include "scene/lightwave/point_cache.h"
#include "simhost/host.h"

namespace flexhost {

// An object's points at the host's current time in its own coordinates.
void objectPoints(const simhost::Host& host, LWItemID object, std::vector<Vec3>& points);

class PointCacheOutput {
 public:
  PointCacheOutput(const std::filesystem::path& file, LWItemID object, std::size_t pointCount, int frameCount,
                   double framesPerSecond);
  // Adds the object's points as the host has them now.
  void addFrame(const simhost::Host& host);
  void commit() { file_->commit(); }
  const std::filesystem::path& path() const { return file_->destination(); }

 private:
  std::unique_ptr<AtomicFile> file_;
  LWItemID object_;
  std::unique_ptr<lightwave::MddWriter> writer_;
  std::vector<Vec3> points_;
};

}  // namespace flexhost
