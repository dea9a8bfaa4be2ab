// The LWO2/LWOB reader on any bytes: a FileError or an object whose every
// index is inside its layer, which the writer then takes as it is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lightwave::Object object;
  try {
    object = lightwave::parseObject({data, size}, "fuzz.lwo");
  } catch (const lightwave::FileError&) {
    return 0;
  }
  for (const lightwave::Layer& layer : object.layers) {
    for (std::uint32_t index : layer.faceIndices) {
      if (index >= layer.points.size()) std::abort();
    }
    for (const auto& map : layer.weightMaps) static_cast<void>(map.weights(layer.points.size()));
  }
  try {
    static_cast<void>(lightwave::formatObject(object, "fuzz.lwo"));
  } catch (const lightwave::FileError&) {
    // A face of more than 1023 points read from LWOB cannot be written as LWO2.
  }
  return 0;
}
