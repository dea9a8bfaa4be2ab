// The LWSC reader on any text: a FileError, or a scene that saves back to the
// same text and whose channels evaluate anywhere.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/lightwave/file_error.h"
#include "scene/lightwave/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lightwave::Scene scene;
  try {
    scene = lightwave::parseScene(text, "fuzz.lws");
  } catch (const lightwave::FileError&) {
    return 0;
  }
  // Lines split at '\n' and joined again give the text back, each line with its own end.
  if (lightwave::formatScene(scene, {}) != text) std::abort();
  lightwave::SceneEdit edit;
  edit.servers = {"Tavik_Bendrail", "Tavik_Flexwarp"};
  for (std::size_t i = 0; i < scene.items.size(); ++i) edit.itemBlocks[i] = {"Plugin X 1 Tavik_Flexwarp", "EndPlugin"};
  static_cast<void>(lightwave::formatScene(scene, edit));
  for (const lightwave::Item& item : scene.items) {
    for (const lightwave::Envelope& envelope : item.channels) {
      for (double time : {-1e3, -1.0, 0.0, 0.5, 1.0, 2.0, 1e3}) static_cast<void>(lightwave::evaluate(envelope, time));
    }
  }
  return 0;
}
