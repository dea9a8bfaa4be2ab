// panel_gallery: draws every control of the panel toolkit in its normal,
// pressed and ghosted states on the simulated host and writes the picture.
//
//   panel_gallery [PICTURE]      (default docs/controls.png)

#include <cstdio>
#include <string>

#include "cli/gallery/gallery.h"
#include "simhost/host.h"
#include "simhost/panel_service.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: panel_gallery [PICTURE]\n");
    return 2;
  }
  const std::string path = argc == 2 ? argv[1] : "docs/controls.png";
  simhost::Host host;
  gallery::Gallery gallery(gallery::gallerySections());
  if (!gallery.build(&simhost::Host::global)) {
    std::fprintf(stderr, "panel_gallery: the host offers no panel services\n");
    return 1;
  }
  std::string error;
  if (!host.panels().writePng(gallery.panel(), path, &error)) {
    std::fprintf(stderr, "panel_gallery: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& fault : host.logged("module")) std::fprintf(stderr, "panel_gallery: module fault: %s\n", fault.c_str());
  std::printf("%s\n", path.c_str());
  return host.logged("module").empty() ? 0 : 1;
}
