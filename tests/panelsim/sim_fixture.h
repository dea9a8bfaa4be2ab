#pragma once
// The toolkit on the simulated host: a host whose real "LWPanelServices" and
// "RasterServices" the module's code finds through the global lookup, as it
// does when the host loads it, plus a bare host panel to put controls on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lwsdk/lw_panel.h"
#include "panel/control.h"
#include "reference_image.h"
#include "simhost/host.h"
#include "simhost/panel_service.h"
#include "simhost/raster_service.h"

namespace panelsim {

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    funcs = static_cast<const LWPanelFuncs*>(global(LWPANELFUNCS_GLOBAL, 0));
    ASSERT_NE(funcs, nullptr);
  }

  static void* global(const char* name, int mode) { return simhost::Host::global(name, mode); }
  static constexpr GlobalFunc kGlobal = &simhost::Host::global;

  // A host panel of that size with nothing of the module on it, not open.
  LWPanelID barePanel(int width, int height, const char* title = "Pictures") {
    LWPanelID panel = funcs->create(title, nullptr);
    funcs->set(panel, LWPAN_W, &width);
    funcs->set(panel, LWPAN_H, &height);
    return panel;
  }
  simhost::Panel& hostPanel(LWPanelID panel) { return *host.panels().find(panel); }
  simhost::PanelInput& input() { return host.panels().input(); }

  // Nothing the module did may have been a fault in the host's eyes.
  void expectNoFaults() {
    EXPECT_TRUE(host.logged("module").empty()) << host.logged("module").front();
    EXPECT_TRUE(host.logged("script").empty()) << host.logged("script").front();
  }

  simhost::Host host;
  const LWPanelFuncs* funcs = nullptr;
};

// Compares with tests/reference/NAME.png (see reference_image.h).
#define EXPECT_PICTURE(name, picture)                         \
  do {                                                        \
    const std::string difference = reference::compare(name, picture); \
    EXPECT_TRUE(difference.empty()) << difference;            \
  } while (0)

}  // namespace panelsim
