/*
 * Backs the context menu function table. The three free functions route to the current host's
 * ContextMenuService, returning null or -1 when no host is current. Each menu is a heap copy of
 * the plug-in's descriptor, owned in menus_ and keyed by its own address, which is also the
 * handle. deploy validates the handle and the panel, reads the entries, runs any pending meanwhile
 * action, then takes the scripted answer from the panel input and records the showing.
 */
#include "simhost/context_menu_service.h"

#include "simhost/host.h"
#include "simhost/messages_service.h"
#include "simhost/panel_service.h"

namespace simhost {

namespace {

// Bounds how many entries are asked for, whatever count the callback returns.
constexpr int kMaxEntries = 1000;

ContextMenuService* service() {
  Host* host = Host::current();
  return host != nullptr ? &host->contextMenus() : nullptr;
}

LWContextMenuID cmenuCreate(LWPanPopupDesc* desc, void* userData) {
  ContextMenuService* s = service();
  return s != nullptr ? s->create(desc, userData) : nullptr;
}

int cmenuDeploy(LWContextMenuID menu, LWPanelID panel, int initialEntry) {
  ContextMenuService* s = service();
  return s != nullptr ? s->deploy(menu, panel, initialEntry) : -1;
}

void cmenuDestroy(LWContextMenuID menu) {
  if (ContextMenuService* s = service()) s->destroy(menu);
}

}  // namespace

ContextMenuService::ContextMenuService() {
  record_.cmenuCreate = cmenuCreate;
  record_.cmenuDeploy = cmenuDeploy;
  record_.cmenuDestroy = cmenuDestroy;
}

LWContextMenuID ContextMenuService::create(const LWPanPopupDesc* desc, void* userData) {
  if (desc == nullptr) return nullptr;
  auto menu = std::make_unique<ContextMenu>();
  menu->desc = *desc;
  menu->userData = userData;
  // The unique_ptr keeps this address stable for as long as the menu stays in the map.
  const auto id = reinterpret_cast<LWContextMenuID>(menu.get());
  menus_.emplace(id, std::move(menu));
  return id;
}

void ContextMenuService::destroy(LWContextMenuID menu) {
  // Destroying a null handle is silent; an unknown non-null one is logged.
  if (menus_.erase(menu) == 0 && menu != nullptr) Host::current()->log("module", "unknown context menu destroyed");
}

std::vector<std::string> ContextMenuService::entries(const ContextMenu& menu) {
  std::vector<std::string> names;
  const int count = menu.desc.countFn != nullptr ? menu.desc.countFn(menu.userData) : 0;
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    const char* name = menu.desc.nameFn != nullptr ? menu.desc.nameFn(menu.userData, i) : nullptr;
    // A null name becomes an empty entry.
    names.push_back(decodeCp932(name != nullptr ? name : ""));
  }
  return names;
}

int ContextMenuService::deploy(LWContextMenuID id, LWPanelID panelId, int initialEntry) {
  Host& host = *Host::current();
  auto it = menus_.find(id);
  if (it == menus_.end()) {
    host.log("module", "unknown context menu shown");
    return -1;
  }
  Panel* panel = host.panels().find(panelId);
  if (panel == nullptr || !panel->isOpen()) {
    host.log("module", "context menu shown without an open panel");
    return -1;
  }
  // The callbacks may rebuild the menu's owner; copy what is needed first.
  const ContextMenu menu = *it->second;
  ShownMenu shown;
  shown.initialEntry = initialEntry;
  shown.entries = entries(menu);

  const std::string title = panel->title();
  // Cleared before the call, so the action runs once, and it can queue another action for the next
  // menu.
  if (meanwhile_) {
    const std::function<void()> action = std::move(meanwhile_);
    meanwhile_ = nullptr;
    action();  // may end the panel's owner; the panel is not used after it
    // The open menu is painted again after what happened meanwhile, asking its
    // callbacks afresh: the entries under the user's pointer must not move.
    if (menus_.count(id) != 0 && entries(menu) != shown.entries)
      host.log("module", "context menu \"" + title + "\": its entries changed while it was open");
  }
  // A text answer picks the first entry equal to it. Otherwise the index is used: with entries
  // {"Copy", "Paste"}, text "Paste" gives 1, index 5 is logged and gives -1, and a negative index
  // gives -1.
  const std::optional<MenuAnswer> answer = host.panels().input().takeMenuAnswer();
  if (!answer) {
    host.log("menu", title + ": closed by the host, the script gave no answer");
  } else if (!answer->text.empty()) {
    for (std::size_t i = 0; i < shown.entries.size(); ++i) {
      if (shown.entries[i] == answer->text) {
        shown.chosen = static_cast<int>(i);
        break;
      }
    }
    if (shown.chosen < 0) host.log("script", "the menu has no entry \"" + answer->text + "\"");
  } else if (answer->entry >= static_cast<int>(shown.entries.size())) {
    host.log("script", "the menu has no entry " + std::to_string(answer->entry));
  } else {
    shown.chosen = answer->entry < 0 ? -1 : answer->entry;
  }
  const int chosen = shown.chosen;
  shown_.push_back(std::move(shown));
  return chosen;
}

}  // namespace simhost
