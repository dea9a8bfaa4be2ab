// The deformer's settings block: options, one "Spline List" block per link in
// list order, the panel state, the terminator.

#include <cstdint>

#include "deformer/spline_deformer.h"
#include "settings/panel_state.h"
#include "settings/safe_text.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace {

// The name of each link's block; load() matches the same text when a block opens.
constexpr const char* kLinkBlock = "Spline List";
// The name a loaded link keeps when its block has no itemID_Subname line.
constexpr const char* kNoName = "(none)";

}  // namespace

LWError SplineDeformer::save(const LWSaveState* state) {
  SettingsWriter writer;
  writer.begin(state);
  writer.realLine("version", kDeformerInfo.settingsVersion);
  writer.valueLine("activeFlg", "%d", active_);
  writer.valueLine("beforeBoneFlg", "%d", beforeBone_);
  const LWItemInfo* itemInfo = services_.itemInfo;
  for (const auto& link : links_) {
    writer.openBlock(kLinkBlock);
    // The item is written as a signed int through itemIdSigned; load() reads it back with
    // itemValue.
    writer.valueLine("itemID", "%d", static_cast<int>(itemIdSigned(link->item())));
    // The host's current name; an item it cannot name keeps the name stored
    // before, which the list shows for a gone item.
    const char* hostName = link->item() != nullptr && itemInfo != nullptr && itemInfo->name != nullptr
                               ? itemInfo->name(link->item())
                               : nullptr;
    if (hostName != nullptr) {
      link->setName(hostName);
    }
    writer.textLine("itemID_Subname", link->name());
    writer.closeBlock();
  }
  int x = 0;
  int y = 0;
  // The panel block is written only while the panel is open, so loading a save made with it closed
  // leaves it closed.
  if (panelState(x, y)) {
    writePanelStateBlock(writer, x, y);
  }
  writer.terminator();
  return nullptr;
}

LWError SplineDeformer::load(const LWLoadState* state) {
  SettingsReader reader;
  reader.begin(state);
  PanelState panel;
  // Lines that match nothing, such as version, are skipped.
  while (reader.nextLine()) {
    if (reader.matches("activeFlg")) {
      active_ = reader.intValue();
    } else if (reader.matches("beforeBoneFlg")) {
      beforeBone_ = reader.intValue();
    } else if (reader.matches(kLinkBlock, LineKind::BlockOpen)) {
      LWItemID item = nullptr;
      char name[SplineLink::kNameSize] = {};
      copyBounded(name, sizeof name, kNoName);
      // Reads up to the block's close. If no close comes, it reads to the end, and the link is
      // still appended.
      while (reader.nextLine() && !reader.matches(nullptr, LineKind::BlockClose)) {
        if (reader.matches("itemID")) {
          item = reader.itemValue();
        } else if (reader.matches("itemID_Subname")) {
          reader.copyValue(name, sizeof name);
        }
      }
      // Every link block appends a link, even one without an itemID line; its item is then null,
      // and its name is the one read or "(none)".
      appendLink(item, name);
    } else if (reader.matches("Panel", LineKind::BlockOpen)) {
      readPanelStateBlock(reader, panel);
    }
  }
  // The panel opens at its saved position only when the saved state says it was open.
  if (panel.open != 0) {
    openPanel(panel.x, panel.y);
  }
  // The list is redrawn at the next interactive newTime rather than here.
  relistPending_ = true;
  return nullptr;
}
