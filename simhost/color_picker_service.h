#pragma once
// "Color Picker": the host's colour dialog. The user's answers are scripted:
// each call takes the next queued answer, a colour or a cancel; with none
// queued the user cancels. Every request is recorded.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "lwsdk/lw_color_picker.h"

namespace simhost {

struct ColorRequest {
  int version;
  std::string title;
  float red, green, blue;  // the colour the dialog opened with
};

class ColorPickerService {
 public:
  // The global lookup hands out the function itself.
  const void* record() const { return reinterpret_cast<const void*>(&ColorPickerService::activate); }

  // The user picks this colour (0-1 per component).
  void queuePick(float red, float green, float blue) { answers_.push_back(std::array<float, 3>{red, green, blue}); }
  void queueCancel() { answers_.push_back(std::nullopt); }
  std::size_t pendingAnswers() const { return answers_.size(); }
  const std::vector<ColorRequest>& requests() const { return requests_; }

 private:
  static int activate(int version, LWColorPickLocal* local);
  int answer(int version, LWColorPickLocal& local);

  std::deque<std::optional<std::array<float, 3>>> answers_;
  std::vector<ColorRequest> requests_;
};

}  // namespace simhost
