#pragma once
// "ContextMenuServices": menus made from a count and a name callback, shown
// over a panel at an initial entry. The entries are asked for afresh each
// time a menu is shown, and again when it is painted after what the host did
// while it was open; the user's choice is the menu answer that the input
// script queued right after the step that showed it (PanelInput::
// chooseMenuEntry). Without one the host closes the menu as cancelled and
// logs "menu" "<panel title>: closed by the host, the script gave no answer".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_context_menu.h"

namespace simhost {

struct ContextMenu {
  LWPanPopupDesc desc{};
  void* userData = nullptr;
};

// One showing of a menu, for tests to read.
struct ShownMenu {
  std::vector<std::string> entries;  // UTF-8
  int initialEntry = 0;
  int chosen = -1;
};

class ContextMenuService {
 public:
  ContextMenuService();
  const ContextMenuFuncs* record() const { return &record_; }

  LWContextMenuID create(const LWPanPopupDesc* desc, void* userData);
  int deploy(LWContextMenuID menu, LWPanelID panel, int initialEntry);
  void destroy(LWContextMenuID menu);

  // Runs once while the next menu is shown, before the user's answer: what
  // the host processes meanwhile (a scene edit, an instance removed).
  void whileNextMenuShown(std::function<void()> action) { meanwhile_ = std::move(action); }

  int liveMenus() const { return static_cast<int>(menus_.size()); }
  const std::vector<ShownMenu>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

 private:
  // The entries as the menu's callbacks give them now (UTF-8).
  static std::vector<std::string> entries(const ContextMenu& menu);

  ContextMenuFuncs record_{};
  std::map<LWContextMenuID, std::unique_ptr<ContextMenu>> menus_;
  std::vector<ShownMenu> shown_;
  std::function<void()> meanwhile_;
};

}  // namespace simhost
