#pragma once
// A panel as the host's window shows it: a title bar with the panel's title,
// read in the host's text encoding, above the panel's own pixels. Pictures of
// dialogs whose only text of their own is their title.

#include "simhost/panel.h"
#include "simhost/pixel_buffer.h"

namespace simhost {

inline constexpr int kTitleBarHeight = 20;

PixelBuffer windowPicture(const Panel& panel);

}  // namespace simhost
