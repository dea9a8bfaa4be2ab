/*
 * Builds a window picture of a panel: the canvas is filled with the background colour, a
 * selection-coloured bar is painted across the top, the title is drawn 6 pixels in and centred
 * vertically, and the panel's pixels are copied below the bar.
 */
#include "simhost/window_picture.h"

#include "simhost/host_font.h"
#include "simhost/theme.h"

namespace simhost {

PixelBuffer windowPicture(const Panel& panel) {
  const PixelBuffer& body = panel.pixels();
  PixelBuffer picture(body.width(), body.height() + kTitleBarHeight, hostColor(HostColor::Background));
  picture.fill({0, 0, body.width(), kTitleBarHeight}, hostColor(HostColor::Selection));
  const HostFont& font = HostFont::instance();
  font.draw(picture, panel.rawTitle().c_str(), hostColor(HostColor::SelectionText), 6,
            (kTitleBarHeight - kTextHeight) / 2);
  picture.blit(body, 0, 0, 0, kTitleBarHeight, body.width(), body.height());
  return picture;
}

}  // namespace simhost
