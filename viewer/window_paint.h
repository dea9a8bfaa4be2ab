#pragma once
// Drawing the window's own parts (timeline, item list, status line, panel
// frames, dialogs) with the simulated host's font, so that the window and the
// panels read alike.

#include <string>

#include "render/image.h"
#include "simhost/pixel_buffer.h"

namespace flexhost {

namespace window_colors {
inline constexpr simhost::Rgb kBackground{58, 58, 62};
inline constexpr simhost::Rgb kFace{84, 84, 90};
inline constexpr simhost::Rgb kFaceLit{112, 112, 122};
inline constexpr simhost::Rgb kEdge{30, 30, 32};
inline constexpr simhost::Rgb kText{226, 226, 226};
inline constexpr simhost::Rgb kDimText{150, 150, 150};
inline constexpr simhost::Rgb kAccent{240, 190, 110};
inline constexpr simhost::Rgb kError{235, 90, 80};
inline constexpr simhost::Rgb kTitleBar{44, 70, 110};
inline constexpr simhost::Rgb kTitleBarBack{70, 70, 78};
inline constexpr simhost::Rgb kSelected{120, 110, 70};  // the selected item's row
inline constexpr simhost::Rgb kKey{230, 210, 90};       // a key's tick on the timeline
}  // namespace window_colors

// UTF-8 text with its top at y.
void drawText(simhost::PixelBuffer& canvas, const std::string& utf8, simhost::Rgb color, int x, int y);
int textWidth(const std::string& utf8);
// Text centred vertically in r, from its left edge plus a small inset (or centred across).
void drawLabel(simhost::PixelBuffer& canvas, simhost::Rect r, const std::string& utf8, simhost::Rgb color,
               bool centred = false);
// A flat button face with its caption centred; lit while `on`.
void drawButton(simhost::PixelBuffer& canvas, simhost::Rect r, const std::string& caption, bool on = false);
// Copies a picture of the views into the canvas at (x, y).
void pasteImage(simhost::PixelBuffer& canvas, const Image& image, int x, int y);

}  // namespace flexhost
