#pragma once
// One host panel: a window with a title, a screen position, a framebuffer,
// the module's callbacks and user data, and the host controls added to it.
//
// The framebuffer is the client area. Its size is what the module set
// through the width and height attributes, grown to fit the host controls;
// before anything is set it is just the controls' extent.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "simhost/host_control.h"
#include "simhost/pixel_buffer.h"
#include "simhost/window_system.h"

namespace simhost {

class PanelService;

class Panel {
 public:
  // panelFuncs: what create was given, the panel services record by the host's
  // rule; PAN_PANFUN gives it back. User data starts empty (PAN_USERDATA).
  Panel(PanelService& service, const char* title, void* panelFuncs);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  LWPanelID id() { return reinterpret_cast<LWPanelID>(this); }
  // The native window handle of the panel; distinct from id().
  void* nativeWindow() { return &window_; }
  // What attribute 20 points to: the host's display record holding nativeWindow().
  const HostDisplayInfo* hostDisplay() const { return &display_; }

  // --- what tests read ---
  std::string title() const;                              // UTF-8
  const std::string& rawTitle() const { return title_; }  // code page 932
  ScreenPoint position() const { return position_; }
  int width() const { return frame_.width(); }
  int height() const { return frame_.height(); }
  bool isOpen() const { return open_; }
  int openFlags() const { return openFlags_; }
  void* userData() const { return userData_; }
  void* panelFuncs() const { return panelFuncs_; }  // what create was given
  const PixelBuffer& pixels() const { return frame_; }
  PixelBuffer& framebuffer() { return frame_; }
  const std::vector<std::unique_ptr<HostControl>>& controls() const { return controls_; }
  // The first host control with that UTF-8 label, or of that type name when no label matches; null when none.
  HostControl* control(const std::string& labelOrType) const;
  // The picture as shown: the framebuffer with an open popup menu on top.
  PixelBuffer picture() const;
  bool writePng(const std::string& path, std::string* error = nullptr) const;
  int qualifiers() const { return qualifiers_; }
  // Without LWPANF_NOBUTTONS the host adds its own "OK" (0) and "Cancel" (1) in the bottom 35
  // pixels; a click on one closes the panel. Empty when the panel has none.
  Rect hostButton(int which) const;
  // "OK" or "Cancel" when one of the host's buttons closed the panel last,
  // "Enter" or "Esc" when one of those keys did (a panel opened without
  // LWPANF_PASSALLKEYS), else empty.
  const std::string& closedBy() const { return closedBy_; }
  void setClosedBy(std::string by) { closedBy_ = std::move(by); }

  // --- the panel record's functions ---
  void get(int attribute, void* value);
  void set(int attribute, void* value);
  HostControl* addControl(const char* typeName, const LWPanControlDesc* desc, const char* label);
  // Erases, paints every host control that is shown, then calls the module's draw callback.
  void paint(int mode);

  // --- state changes the service drives ---
  void markOpen(bool open, int flags);
  void fitToControls();  // after a control moved, grew or was added
  // Callbacks into the module (each guarded so a frame pass waits for the call's end).
  void callDraw(int mode);
  void callHook(int attribute);  // LWPAN_OPEN, LWPAN_CLOSE, LWPAN_ACTIVATE
  void callMouse(int attribute, int flags, int x, int y);  // LWPAN_MOUSEBUTTON, LWPAN_MOUSEMOVE
  void callKey(int attribute, LWDualKey key);                // LWPAN_KEY, LWPAN_KEYUP
  void setQualifiers(int q) { qualifiers_ = q; }

  // Input state: the control that took the pressed button, the one with the text focus, an open menu.
  HostControl* captured = nullptr;
  HostControl* focused = nullptr;
  HostControl* menu = nullptr;

  PanelService& service() { return service_; }

 private:
  PanelService& service_;
  std::string title_;
  void* panelFuncs_;
  void* userData_ = nullptr;
  ScreenPoint position_{0, 0};
  std::optional<int> setWidth_, setHeight_;
  bool open_ = false;
  int openFlags_ = 0;
  int qualifiers_ = 0;
  char window_ = 0;
  HostDisplayInfo display_{nullptr, &window_};  // no application instance in the simulation
  std::string closedBy_;
  PixelBuffer frame_;
  std::vector<std::unique_ptr<HostControl>> controls_;
  LWPanDrawFunc draw_ = nullptr;
  LWPanHookFunc activate_ = nullptr, openHook_ = nullptr, closeHook_ = nullptr;
  LWPanKeyFunc key_ = nullptr, keyUp_ = nullptr;
  LWPanMouseFunc mouseButton_ = nullptr, mouseMove_ = nullptr;
};

}  // namespace simhost
