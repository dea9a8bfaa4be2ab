// The MDD reader on any bytes: a FileError or a cache whose sizes agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/lightwave/file_error.h"
#include "scene/lightwave/point_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const lightwave::PointCache cache = lightwave::parseMdd({data, size}, "fuzz.mdd");
    if (cache.coordinates.size() != cache.frameCount() * cache.pointCount * 3) std::abort();
  } catch (const lightwave::FileError&) {
  }
  return 0;
}
