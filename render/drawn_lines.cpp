#include "render/drawn_lines.h"

#include "lwsdk/lw_custom_obj.h"
#include "render/image.h"

namespace flexhost {

namespace {

// Icon coordinates keep their size on screen: one unit is this many pixels.
constexpr double kIconPixels = 100.0;

}  // namespace

void appendDrawnLines(std::vector<LineSegment>& lines, simhost::Host& host, double worldPerPixel) {
  simhost::WorldTransforms placed(host.scene(), host.time());
  for (const simhost::DrawnLine& drawn : host.drawnLines()) {
    if (drawn.view != 0) continue;
    Vec3 a = drawn.a;
    Vec3 b = drawn.b;
    if (drawn.csys != LWCSYS_WORLD) {
      if (drawn.csys == LWCSYS_ICON) {
        for (std::size_t k = 0; k < 3; ++k) {
          a[k] *= kIconPixels * worldPerPixel;
          b[k] *= kIconPixels * worldPerPixel;
        }
      }
      // Object and icon coordinates both sit on the item.
      if (const simhost::Item* item = host.item(drawn.item)) {
        a = placed.point(*item, a);
        b = placed.point(*item, b);
      }
    }
    lines.push_back({a, b, colorFromUnit(drawn.color[0], drawn.color[1], drawn.color[2])});
  }
}

}  // namespace flexhost
