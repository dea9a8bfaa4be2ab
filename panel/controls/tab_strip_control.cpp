/*
 * Draws a row of slanted, overlapping tabs with an optional caption and base line, and switches
 * groups of other controls as a tab is chosen. create reads the tabs and flags from the
 * description and sizes the control from the names; attachGroups links each tab to a group by id.
 * A left click goes through tabAt to chooseTab, which hides or disables the old group's controls,
 * shows or enables the new one's, stores the index and raises an event. render lays the tabs out
 * afresh each time and paints the chosen one last, on top.
 */
#include "panel/controls/tab_strip_control.h"

#include <cstring>
#include <new>

#include "panel/controls/shorten_text.h"

namespace {

struct TabColors {
  Rgb fill;
  Rgb highlight;
  Rgb shade;
};
constexpr TabColors kOtherTab{{160, 160, 160}, {190, 190, 190}, {130, 130, 130}};
constexpr TabColors kChosenTab{{208, 208, 208}, {238, 238, 238}, {178, 178, 178}};
constexpr Rgb kTabOutline{80, 80, 80};
constexpr int kCompactWidth = 60;
constexpr int kCompactNameWidth = 30;
constexpr int kLoweredTop = 2;

bool leftPress(int flags) {
  // A left press counts only with the middle button up.
  return (flags & (LWMOUSE_LEFT | LWMOUSE_MIDDLE)) == LWMOUSE_LEFT && (flags & LWMOUSE_DOWN) != 0;
}

// Drops whole characters (CP932) from the end until the text is at most
// `limit` wide; true when anything was dropped.
bool cutToWidth(std::string& text, int limit, const ControlDrawContext& draw) {
  bool cut = false;
  while (!text.empty() && draw.textWidth(text.c_str()) > limit) {
    std::size_t last = 0;
    // Walks from the start so that a trail byte is never taken for a character: for "ab" plus one
    // double-byte character, last ends at 2 and the whole character goes.
    for (std::size_t i = 0; i < text.size(); i += isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1) last = i;
    text.resize(last);
    cut = true;
  }
  return cut;
}

}  // namespace

bool TabStripControl::create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) {
  if (desc == nullptr) return false;
  applyDescription(*desc);
  keepPanel(panelServices, panel);
  const LWRasterFuncs* rasters = lookUpRasterServices(desc->words[0].global);
  tabCanvas_.setServices(rasters);
  baseCanvas_.setServices(rasters);
  caption_ = desc->label != nullptr ? desc->label : "";
  const int count = static_cast<int>(desc->words[1].number);
  // Word 1 gives the count and word 2 the array; a null array leaves the strip without tabs.
  const auto* tabs = static_cast<const TabDesc*>(desc->words[2].pointer);
  stripFlags_ = static_cast<int>(desc->words[3].number);
  for (int i = 0; tabs != nullptr && i < count; ++i) {
    Tab tab;
    tab.name = tabs[i].name != nullptr ? tabs[i].name : "";
    tab.disabled = tabs[i].disabled != 0;
    tab.groupId = tabs[i].groupId;
    tabs_.push_back(tab);
  }
  int running = 0;
  // Each tab adds its name width plus the margin, less the overlap with the next, just as
  // layoutTabs advances; the caption and 13 more pixels complete the width.
  for (const Tab& tab : tabs_) running += draw_.textWidth(tab.name.c_str()) + kNameMargin - kOverlap;
  width_ = running + (caption_.empty() ? 0 : draw_.textWidth(caption_.c_str()) + 4) + 13;
  // Two extra pixels of height make room for a base line.
  height_ = kTabHeight + ((stripFlags_ & (TABS_BORDER_BASELINE | TABS_BOX_BASELINE)) != 0 ? 2 : 0);
  baseLineWidth_ = running;
  chosen_ = 0;
  finishCreation();
  redraw();
  return true;
}

// ---------------------------------------------------------------- value and state

bool TabStripControl::getValue(void* destination) {
  void* target = destination != nullptr ? destination : value_;
  if (target == nullptr) return false;
  std::memcpy(target, &chosen_, sizeof chosen_);
  return true;
}

bool TabStripControl::setValue(const void* source) {
  const void* from = source != nullptr ? source : value_;
  if (from == nullptr) return false;
  int index = 0;
  std::memcpy(&index, from, sizeof index);
  // An index outside the tabs changes nothing but still reports success.
  if (index < 0 || index >= tabCount()) return true;
  chosen_ = index;
  redraw();
  return true;
}

void TabStripControl::setSize(int width, int) {
  // Only the base line's width follows the layout; the height is ignored.
  baseLineWidth_ = width;
  redraw();
}

void TabStripControl::setPosition(int x, int y) {
  CustomControl::setPosition(x, y);
  redraw();
}

void TabStripControl::setVisible(bool visible) {
  CustomControl::setVisible(visible);
  redraw();
}

void TabStripControl::setEnabled(bool enabled) {
  CustomControl::setEnabled(enabled);
  redraw();
}

void TabStripControl::attachGroups(const std::vector<ControlGroup>* groups) {
  groups_ = groups;
  for (Tab& tab : tabs_) {
    // A tab whose id matches no group keeps -1 and switches nothing; the first matching group
    // wins.
    tab.group = -1;
    if (groups == nullptr) continue;
    for (std::size_t g = 0; g < groups->size(); ++g) {
      if ((*groups)[g].id == tab.groupId) {
        tab.group = static_cast<int>(g);
        break;
      }
    }
  }
}

void TabStripControl::setTabDisabled(int index, bool disabled) {
  if (index < 0 || index >= tabCount()) return;
  tabs_[static_cast<std::size_t>(index)].disabled = disabled;
  redraw();
}

// ---------------------------------------------------------------- choosing

void TabStripControl::switchGroup(int index, bool on) {
  if (index < 0 || index >= tabCount() || groups_ == nullptr) return;
  const int group = tabs_[static_cast<std::size_t>(index)].group;
  if (group < 0 || group >= static_cast<int>(groups_->size())) return;
  for (Control* control : (*groups_)[static_cast<std::size_t>(group)].controls) {
    // Showing takes precedence: with both flags set, the group is shown and hidden, never enabled
    // or disabled.
    if ((stripFlags_ & TABS_SHOW_GROUPS) != 0) control->setShown(on);
    else if ((stripFlags_ & TABS_ENABLE_GROUPS) != 0) control->setEnabled(on);
  }
}

void TabStripControl::applyGroups() {
  for (int i = 0; i < tabCount(); ++i)
    if (i != chosen_) switchGroup(i, false);
  switchGroup(chosen_, true);
  if (draw_.panelServices != nullptr && draw_.panelServices->draw != nullptr)
    draw_.panelServices->draw(draw_.panel, LWDM_RENDER);
}

void TabStripControl::chooseTab(int index) {
  if (index < 0 || index >= tabCount()) return;
  // Groups switch only on a change; choosing the tab already chosen still stores the index and
  // raises the event.
  if ((stripFlags_ & (TABS_SHOW_GROUPS | TABS_ENABLE_GROUPS)) != 0 && index != chosen_) {
    switchGroup(chosen_, false);
    switchGroup(index, true);
    if (draw_.panelServices != nullptr && draw_.panelServices->draw != nullptr)
      draw_.panelServices->draw(draw_.panel, LWDM_RENDER);
  }
  setValue(&index);
  // With CONTROL_KEEP_BOUND the index is written back to value_ at once.
  if ((flags_ & CONTROL_KEEP_BOUND) != 0) getValue(nullptr);
  event_ = index;
  raise(&event_);
}

// The tabs are tested where they are drawn: four pixels below the control's
// top and no lower than the canvas that shows them.
int TabStripControl::tabAt(int x, int y) const {
  const int px = x - x_;
  // Coordinates are made relative to the tab canvas, which starts kCanvasTop below the control.
  const int py = y - y_ - kCanvasTop;
  const int last = tabCount() - 1;
  for (int i = 0; i <= last; ++i) {
    const Tab& tab = tabs_[static_cast<std::size_t>(i)];
    const int bottom = tab.rect.bottom < kCanvasHeight ? tab.rect.bottom : kCanvasHeight;
    const bool contains = px >= tab.rect.left && px < tab.rect.right && py >= tab.rect.top && py < bottom;
    if (tab.disabled || !contains) continue;
    // The last kOverlap pixels of a tab lie under the next tab, so a point there belongs to the
    // next tab, unless this tab is chosen and drawn on top, or is the last.
    if (i == chosen_ || i == last || px < tab.rect.right - kOverlap) return i;
  }
  return -1;
}

int TabStripControl::onMouseButton(int flags, int x, int y) {
  if (!leftPress(flags) || !shown_ || !isEnabled()) return 0;
  // The right 4 pixels lie outside the tab canvas and take no clicks.
  if (x < x_ || x >= x_ + width_ - 4 || y < y_ || y >= y_ + height_) return 0;
  const int index = tabAt(x, y);
  if (index >= 0) chooseTab(index);
  return 0;
}

// ---------------------------------------------------------------- drawing

void TabStripControl::layoutTabs() {
  const bool compact = (stripFlags_ & TABS_COMPACT) != 0;
  int running = 0;
  for (int i = 0; i < tabCount(); ++i) {
    Tab& tab = tabs_[static_cast<std::size_t>(i)];
    const int nameWide = draw_.textWidth(tab.name.c_str()) + kNameMargin;
    // In compact strips every tab but the chosen one is 60 wide, however long its name.
    const int wide = compact && i != chosen_ ? kCompactWidth : nameWide;
    const int top = (stripFlags_ & TABS_LOWERED) != 0 && i != chosen_ ? kLoweredTop : 0;
    tab.rect = PixelRect{running, top, running + wide, compact ? kCanvasHeight : kTabHeight};
    // The next tab starts kOverlap pixels left of this one's right edge.
    running += wide - kOverlap;
  }
}

void TabStripControl::drawOutline(const Tab& tab) {
  RasterCanvas& c = tabCanvas_;
  const PixelRect& r = tab.rect;
  // e is where the slant begins: the outline runs along the top to e, down the left side, along
  // the bottom, and then diagonally one pixel down for each pixel right.
  const int e = r.right - kSlant;
  c.horizontalLine(kTabOutline, r.left, r.top, e - r.left);
  c.verticalLine(kTabOutline, r.left, r.top, r.bottom - r.top - 1);
  c.horizontalLine(kTabOutline, r.left, r.bottom - 1, r.right - r.left - 1);
  for (int i = 0; i < kSlant; ++i) c.pixel(kTabOutline, e + i, r.top + i);
}

void TabStripControl::drawFill(const Tab& tab, bool chosen) {
  RasterCanvas& c = tabCanvas_;
  const TabColors& colors = chosen ? kChosenTab : kOtherTab;
  const PixelRect& r = tab.rect;
  const int e = r.right - kSlant;
  // The fill is 17 pixels high inside the outline. The slanted edge gets an outline pixel, a shade
  // pixel under it, and a column of fill that shortens by one at each step.
  c.filledRect(colors.fill, r.left + 1, r.top + 1, e - r.left, 17);
  c.horizontalLine(colors.highlight, r.left + 1, r.top + 1, e - r.left - 1);
  c.verticalLine(colors.highlight, r.left + 1, r.top + 1, r.bottom - r.top - 2);
  for (int i = 0; i < 17; ++i) c.pixel(kTabOutline, e + i, r.top + 1 + i);
  for (int i = 0; i < 16; ++i) c.pixel(colors.shade, e + i, r.top + 2 + i);
  for (int i = 0; i < 15; ++i) c.verticalLine(colors.fill, e + i, r.top + 3 + i, 15 - i);
  drawName(tab, chosen);
}

void TabStripControl::drawName(const Tab& tab, bool chosen) {
  RasterCanvas& c = tabCanvas_;
  const PixelRect& r = tab.rect;
  std::string name = tab.name;
  // A compact, unchosen name is cut to 30 pixels, and three dots at 40 mark the cut.
  if ((stripFlags_ & TABS_COMPACT) != 0 && !chosen && cutToWidth(name, kCompactNameWidth, draw_))
    c.text("...", LWP_NORMAL, r.left + 40, r.top + 4);
  if (ghosted() || tab.disabled) c.shadowedText(name.c_str(), r.left + 8, r.top + 4);
  else c.text(name.c_str(), LWP_NORMAL, r.left + 8, r.top + 4);
}

void TabStripControl::render() {
  const bool baseLine = (stripFlags_ & (TABS_BORDER_BASELINE | TABS_BOX_BASELINE)) != 0;
  // Canvases are recreated only when their width no longer matches, so setSize and width changes
  // take effect at the next render.
  if (tabCanvas_.width() != width_ - 4 || !tabCanvas_.ready()) tabCanvas_.create(width_ - 4, kCanvasHeight);
  if (baseCanvas_.width() != (baseLine ? baseLineWidth_ : 0) || (baseLine && !baseCanvas_.ready()))
    baseCanvas_.create(baseLine ? baseLineWidth_ : 0, baseLine ? 4 : 0);
  baseCanvas_.eraseAll();
  if (!beginRender(tabCanvas_)) return;
  layoutTabs();
  if (!caption_.empty()) {
    if (ghosted()) tabCanvas_.shadowedText(caption_.c_str(), 0, 4);
    else tabCanvas_.text(caption_.c_str(), LWP_NORMAL, 0, 4);
  }
  // Outlines of the other tabs come first, then their fills from last to first, so each tab covers
  // the overlap of the tab to its right; the chosen tab is outlined and filled last, over its
  // neighbours.
  for (int i = 0; i < tabCount(); ++i)
    if (i != chosen_) drawOutline(tabs_[static_cast<std::size_t>(i)]);
  for (int i = tabCount() - 1; i >= 0; --i)
    if (i != chosen_) drawFill(tabs_[static_cast<std::size_t>(i)], false);
  if (chosen_ >= 0 && chosen_ < tabCount()) {
    drawOutline(tabs_[static_cast<std::size_t>(chosen_)]);
    drawFill(tabs_[static_cast<std::size_t>(chosen_)], true);
  }
  // A border of height 0 draws the etched line; the box style draws a one-pixel base line instead.
  if ((stripFlags_ & TABS_BORDER_BASELINE) != 0) baseCanvas_.border(0, 0, 1, baseLineWidth_, 0);
  else if ((stripFlags_ & TABS_BOX_BASELINE) != 0) baseCanvas_.box(LWP_BASELINE, 0, 1, baseLineWidth_, 1);
}

void TabStripControl::copyToPanel() {
  // The tabs land kCanvasTop below the control's top, where tabAt tests them.
  tabCanvas_.blit(draw_.panel, x_, y_ + kCanvasTop);
  // The base line runs from the panel's left edge.
  baseCanvas_.blit(draw_.panel, 0, y_ + 22);
}

Control* createTabStripControl(GlobalFunc) { return new (std::nothrow) TabStripControl(); }
