#pragma once
// "LWPanelServices": host panels with real framebuffers, the host's own
// controls on them, drawing on panels, the display metrics, and the scripted
// input (PanelInput) that stands in for the user.
//
// Panels destroyed while module code may still be running on them (inside a
// callback) are kept until the outermost host call returns, so nothing the
// host is iterating over disappears under it; the module sees them gone at once.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "simhost/host.h"
#include "simhost/panel.h"
#include "simhost/panel_input.h"

namespace simhost {

class PanelService {
 public:
  static constexpr int kScreenWidth = 1920;
  static constexpr int kScreenHeight = 1080;

  PanelService();
  ~PanelService();
  const LWPanelFuncs* record() const { return &record_; }
  // What the plug-in stored in the record's globalFun; null until it does.
  GlobalFunc globalFunction() const { return record_.globalFun; }

  // --- what tests read ---
  // Live panels in creation order.
  std::vector<Panel*> panels() const;
  // A live panel by handle, or null (also for destroyed ones).
  Panel* find(LWPanelID id) const;
  // The first live panel with that UTF-8 title, or null.
  Panel* find(const std::string& title) const;
  // The panel that receives input: the last opened one still open, or null.
  Panel* topmost() const;
  // Open panels from the back to the front.
  const std::vector<Panel*>& openOrder() const { return openOrder_; }
  int openCount() const { return static_cast<int>(openOrder_.size()); }
  int createdCount() const { return created_; }
  const LWDisplayMetrics& metrics() const { return metrics_; }
  PanelInput& input() { return input_; }
  PixelBuffer* framebuffer(LWPanelID id) const;
  // A panel that exists and is open now.
  bool isOpen(LWPanelID id) const;
  bool writePng(LWPanelID id, const std::string& path, std::string* error = nullptr) const;
  // A live host control by record, or null (its panel is gone).
  HostControl* control(LWControl* record) const;

  // --- what the record's functions do ---
  LWPanelID create(const char* title, void* panelFuncs);
  void destroy(LWPanelID id);
  int open(LWPanelID id, int flags);
  int handle(LWPanelID id, int mode);
  void close(Panel& panel);
  // The user clicks an open panel that is not in front: it comes to the front,
  // takes the input, and hears of it through its activate callback.
  void raise(Panel& panel);
  // Runs the script on a blocking panel until it closes; closes it when the
  // script runs out and no input waiter brings more.
  void runModal(LWPanelID id);
  // A live window stands behind the script: when a blocking panel's script
  // runs out, the waiter is asked to queue what the user does next (it waits
  // for it); false when nothing more will come (the window is closing).
  using InputWaiter = std::function<bool()>;
  void setInputWaiter(InputWaiter waiter) { waiter_ = std::move(waiter); }

  // A record for a new host control; kept until the service ends.
  LWControl* newControlRecord();
  // Host controls register so that a record of a destroyed panel is recognised.
  void registerControl(HostControl* control) { controls_.insert(control->record()); }
  // Guards around host work that calls the module: panels destroyed meanwhile are freed at the outermost end.
  void enter() { ++depth_; }
  void leave();

  void fault(const std::string& what) const;

 private:
  LWPanelFuncs record_{};
  DrawFuncs drawFuncs_{};
  LWDisplayMetrics metrics_{};
  std::vector<std::unique_ptr<Panel>> panels_;
  std::vector<std::unique_ptr<Panel>> graveyard_;
  std::vector<Panel*> openOrder_;
  std::set<LWControl*> controls_;                 // records of live controls
  std::vector<std::unique_ptr<LWControl>> records_;  // every record handed out
  int created_ = 0;
  int depth_ = 0;
  PanelInput input_;
  InputWaiter waiter_;
};

// Keeps panels alive while module code runs inside a host call.
class PanelCallScope {
 public:
  explicit PanelCallScope(PanelService& service) : service_(service) { service_.enter(); }
  ~PanelCallScope() { service_.leave(); }
  PanelCallScope(const PanelCallScope&) = delete;
  PanelCallScope& operator=(const PanelCallScope&) = delete;

 private:
  PanelService& service_;
};

// Around every call into the module from panel code: panels stay alive, and a
// frame pass the call asks for runs when the outermost call returns.
class ModuleCallScope {
 public:
  ModuleCallScope(PanelService& service, Host& host) : scope_(service), guard_(host) {}

 private:
  PanelCallScope scope_;
  Host::CallGuard guard_;
};

}  // namespace simhost
