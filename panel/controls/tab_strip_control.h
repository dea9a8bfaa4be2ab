#pragma once
// TabStripControl: a row of overlapping tabs with a slanted right edge above
// a base line. Each tab names a group of the panel's controls; choosing a tab
// shows (or enables) its group and hides (or disables) the previous one.

#include <string>
#include <vector>

#include "panel/custom_control.h"
#include "panel/raster_canvas.h"

// A tab as the owner describes it (description word 18 points at word 17 of these).
struct TabDesc {
  const char* name;
  int disabled;  // non-zero: shadowed and not selectable
  int groupId;   // matched against the panel's groups
};

// Strip flags (description word 19).
enum TabStripFlags : int {
  TABS_BORDER_BASELINE = 0x01,  // base line with the host border
  TABS_BOX_BASELINE = 0x02,     // base line as a box in palette colour 4140 (0x01 wins)
  TABS_COMPACT = 0x04,
  TABS_LOWERED = 0x08,          // unchosen tabs start 2 pixels lower
  TABS_SHOW_GROUPS = 0x10,      // choosing switches the groups with setShown
  TABS_ENABLE_GROUPS = 0x20,    // or with setEnabled (0x10 wins)
};

class TabStripControl : public CustomControl {
 public:
  static constexpr int kTabHeight = 23;
  static constexpr int kCanvasHeight = 19;
  static constexpr int kCanvasTop = 4;  // the tabs are drawn this far below the control's top
  static constexpr int kOverlap = 9;
  static constexpr int kSlant = 19;
  static constexpr int kNameMargin = 30;

  struct Tab {
    std::string name;
    bool disabled = false;
    int groupId = 0;
    int group = -1;  // index into the attached groups, -1 for none
    PixelRect rect;  // in tab-canvas coordinates
  };

  TabStripControl() = default;

  bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) override;
  // The chosen index (an int).
  bool getValue(void* destination) override;
  // Takes an index (an int) and redraws, without switching groups or an event.
  // An index outside the tabs (a damaged scene) is ignored.
  bool setValue(const void* source) override;
  // The width becomes the base line's; the height is ignored.
  void setSize(int width, int height) override;
  void setPosition(int x, int y) override;
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void attachGroups(const std::vector<ControlGroup>* groups) override;
  int labelWidth() const override { return draw_.textWidth(caption_.c_str()) + 6; }
  int onMouseButton(int flags, int x, int y) override;

  // What a click does: switch the groups, take the index, raise the event.
  void chooseTab(int index);
  // Every group off but the chosen tab's, which is on; then the whole panel is redrawn.
  void applyGroups();
  void setTabDisabled(int index, bool disabled);

  int chosen() const { return chosen_; }
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  const Tab& tab(int index) const { return tabs_[static_cast<std::size_t>(index)]; }
  int baseLineWidth() const { return baseLineWidth_; }
  // The tab a press at (x, y) of the panel chooses, or -1.
  int tabAt(int x, int y) const;

 protected:
  void render() override;
  void copyToPanel() override;

 private:
  void layoutTabs();
  void switchGroup(int index, bool on);
  void drawOutline(const Tab& tab);
  void drawFill(const Tab& tab, bool chosen);
  void drawName(const Tab& tab, bool chosen);

  std::string caption_;
  int stripFlags_ = 0;
  std::vector<Tab> tabs_;
  const std::vector<ControlGroup>* groups_ = nullptr;
  int chosen_ = 0;
  int event_ = 0;  // the event record: the chosen index
  int baseLineWidth_ = 0;
  RasterCanvas tabCanvas_, baseCanvas_;
};

// Registry creator.
Control* createTabStripControl(GlobalFunc global);
