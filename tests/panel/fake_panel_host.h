#pragma once
// A recording stand-in for the host's "LWPanelServices" (and "Info Messages 2"
// for error boxes): panels keep their attributes and callbacks, host controls
// keep real values, flags and draw modes, and a test plays the user through
// the panel's callbacks and the controls' event callbacks, as a host does.
// The lookup is a plain function, so the active fake is a static pointer set
// by the object that owns it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_messages.h"
#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_types.h"

namespace panel_fake {

struct HostControl {
  LWControl record{};  // what the module holds; record.priv_data points back here
  std::string typeName;
  std::string label;
  LWPanControlDesc desc{};
  int x = 0, y = 0, w = 0, h = 0;
  int labelWidth = 0;
  int flags = 0;  // LWCTLF_*: how the control was last drawn
  int ints[3] = {};
  double reals[3] = {};
  std::string text;
  LWCtlEventFunc event = nullptr;
  void* userData = nullptr;
  std::vector<int> drawModes;
  int activations = 0;

  // The user changes the control; the host stores the value and reports it.
  void userSetsInt(int value);
  void userSetsReal(double value);
  void userSetsText(const std::string& value);
  void raiseEvent() const;
};

struct HostPanel {
  std::string title;
  void* userData = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  bool open = false;
  bool destroyed = false;
  std::vector<int> openFlags;  // of every open
  int qualifiers = 0;
  int window = 0;              // its address is the native window
  HostDisplayInfo display{nullptr, &window};  // what attribute 20 points to
  LWPanDrawFunc draw = nullptr;
  LWPanHookFunc activate = nullptr, opened = nullptr, closed = nullptr;
  LWPanKeyFunc key = nullptr, secondKey = nullptr;
  LWPanMouseFunc mouseButton = nullptr, mouseMove = nullptr;
  std::vector<std::unique_ptr<HostControl>> controls;
  std::vector<std::string> drawing;  // "border indent x y w h", "box r g b x y w h"
  // What the user does while a blocking handle runs, step by step; when the
  // steps end with the panel still open, the user closes it with the host's
  // own window button.
  std::vector<std::function<void(HostPanel&)>> script;
  int handleCalls = 0;

  LWPanelID id() { return reinterpret_cast<LWPanelID>(this); }
  // The user's actions as the panel's callbacks receive them.
  void pressKey(int key);
  void pressSecondKey(int key);
  void mouse(int flags, int x, int y);
  void click(int x, int y);  // left press and release
  void redraw(int mode);
  void userMovesTo(int x, int y);
  void userCloses();
};

class FakePanelHost {
 public:
  FakePanelHost();
  ~FakePanelHost();
  FakePanelHost(const FakePanelHost&) = delete;
  FakePanelHost& operator=(const FakePanelHost&) = delete;

  static void* global(const char* name, int mode);

  const LWPanelFuncs* services() const { return &funcs_; }
  HostPanel& lastPanel() { return *panels.back(); }
  // The fake behind a host control the module holds.
  static HostControl& of(LWControl* control) { return *static_cast<HostControl*>(control->priv_data); }

  bool offerPanelServices = true;
  bool offerMessages = true;
  LWDisplayMetrics metrics{1280, 1024, 1, 1, 1 << 24, 24, 14, 11};
  std::vector<std::string> errors;                 // error boxes shown, first line
  std::vector<std::unique_ptr<HostPanel>> panels;  // every panel made, destroyed ones too

 private:
  DrawFuncs drawFuncs_{};
  LWPanelFuncs funcs_{};
  LWMessageFuncs messages_{};
  static inline FakePanelHost* active_ = nullptr;
  friend struct FakeHostAccess;
};

}  // namespace panel_fake
