#include "simhost/color_picker_service.h"

#include "simhost/host.h"
#include "simhost/messages_service.h"

namespace simhost {

int ColorPickerService::activate(int version, LWColorPickLocal* local) {
  Host* host = Host::current();
  if (host == nullptr || local == nullptr) return 1;
  return host->colorPicker().answer(version, *local);
}

// Only requests of the picker versions this generation answers are
// understood; others are refused untouched (6 comes with the longer record,
// whose colour space this host does not read).
int ColorPickerService::answer(int version, LWColorPickLocal& local) {
  const Host* host = Host::current();
  if (host == nullptr || !host->generation().answersPickerVersion(version)) return 1;
  requests_.push_back(ColorRequest{version, decodeCp932(local.title != nullptr ? local.title : ""), local.red,
                                   local.green, local.blue});
  std::optional<std::array<float, 3>> chosen;
  if (!answers_.empty()) {
    chosen = answers_.front();
    answers_.pop_front();
  }
  if (!chosen) {
    local.result = 0;
    return 0;
  }
  local.red = (*chosen)[0];
  local.green = (*chosen)[1];
  local.blue = (*chosen)[2];
  local.result = 1;
  return 0;
}

}  // namespace simhost
