#pragma once
// VMapPopupControl: a host popup that chooses a vertex map of one type by
// name, with "(none)" first. Its value is the map's name, not the popup's
// index, so a choice survives maps being added or removed; an index that no
// longer names a map reads as "(none)".

#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_scene_objects.h"
#include "panel/standard_control.h"

class VMapPopupControl : public StandardControl {
 public:
  static constexpr int kNameBytes = 256;

  VMapPopupControl() = default;

  // Word 2 label, word 4 a name buffer of at least 256 bytes, word 10 the
  // popup width, word 16 the global lookup, word 17 the map type.
  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The chosen map's name (or "(none)") into the name buffer, then into destination.
  bool getValue(void* destination) override;
  // Selects the first map of the name, or "(none)" when none has it.
  bool setValue(const void* source) override;

  const char* name() const { return name_; }
  LWID mapType() const { return mapType_; }

 private:
  int mapCount() const;
  // The name of map index, or null when the index names none.
  const char* mapName(int index) const;
  int hostIndex() const;

  static int countEntries(void* self) noexcept;
  static const char* entryName(void* self, int index) noexcept;
  static void onPopupEvent(LWControl* control, void* self) noexcept;

  LWID mapType_ = 0;
  const LWObjectFuncs* sceneObjects_ = nullptr;
  char name_[kNameBytes] = {};
};

// Registry creator.
Control* createVMapPopupControl(GlobalFunc global);
