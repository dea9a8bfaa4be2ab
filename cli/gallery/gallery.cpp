/*
 * Builds and draws the control gallery panel. build gets panel services from the host and creates
 * the panel. It then makes one control per entry and state, skipping the pressed state when an
 * entry has no press and any control whose make returns null. place computes positions, labels and
 * size; then the panel gets its user data, draw callback and size, and opens. The static draw
 * recovers the Gallery from user data and repaints labels, section lines and every control.
 */
#include "cli/gallery/gallery.h"

#include <algorithm>

#include "lwsdk/lw_panel_attribute.h"
#include "lwsdk/lw_raster.h"
#include "panel/control_desc.h"
#include "panel/control_table.h"

namespace gallery {

namespace {

constexpr int kMargin = 8;
constexpr int kColumnGap = 12;
constexpr int kRowGap = 4;
constexpr int kTitleHeight = 22;  // a section title and its etched line
constexpr int kTextHeight = 13;
// Indexed by State, so the order must stay NORMAL, PRESSED, GHOSTED.
const char* const kStateNames[Gallery::STATE_COUNT] = {"normal", "pressed", "ghosted"};

}  // namespace

std::vector<Section> gallerySections() {
  return {
      buttonSection(),
      passiveSection(),
      standardSection(),
      listSection(),
      parameterSection(),
  };
}

std::unique_ptr<Control> fromDescription(const Context& context, const ControlDesc& desc) {
  // The registry may give null for a type code it lacks; create is then skipped and null returned,
  // which build drops.
  std::unique_ptr<Control> control(moduleControlRegistry().create(desc.typeCode, context.global));
  if (control != nullptr) control->create(context.panelServices, context.panel, &desc);
  return control;
}

Gallery::~Gallery() {
  cells_.clear();  // the controls go before their panel
  if (context_.panelServices != nullptr && context_.panel != nullptr) context_.panelServices->destroy(context_.panel);
}

bool Gallery::build(GlobalFunc global, const char* title) {
  context_.global = global;
  auto* services = static_cast<LWPanelFuncs*>(global(LWPANELFUNCS_GLOBAL, 0));
  if (services == nullptr) return false;
  services->globalFun = global;
  context_.panelServices = services;
  context_.panel = services->create(title, services);
  if (context_.panel == nullptr) return false;
  for (const Section& section : sections_) {
    for (const Entry& entry : section.entries) {
      for (int s = 0; s < STATE_COUNT; ++s) {
        const auto state = static_cast<State>(s);
        // No control is made for PRESSED when the entry has no press, leaving that column blank in
        // the row.
        if (state == PRESSED && !entry.press) continue;
        std::unique_ptr<Control> control = entry.make(context_);
        if (control == nullptr) continue;
        if (state == PRESSED) entry.press(*control);
        if (state == GHOSTED) control->setEnabled(false);
        cells_.push_back({&entry, state, std::move(control)});
      }
    }
  }
  place();
  LWPanDrawFunc drawFunc = &Gallery::draw;
  // The panel holds `this`, so the Gallery must stay at one address while the panel is open; it
  // can be neither copied nor moved.
  context_.panelServices->set(context_.panel, LWPAN_USERDATA, lwPanelValue(static_cast<void*>(this)));
  context_.panelServices->set(context_.panel, LWPAN_DRAW, lwPanelValue(drawFunc));
  // width_ and height_ are passed by address after place has computed them.
  context_.panelServices->set(context_.panel, LWPAN_W, &width_);
  context_.panelServices->set(context_.panel, LWPAN_H, &height_);
  context_.panelServices->open(context_.panel, LWPANF_NOBUTTONS);
  return true;
}

// A label column, then one column per state, each as wide as the widest
// control; each row as high as its highest control.
void Gallery::place() {
  const DrawFuncs* drawFuncs = context_.panelServices->drawFuncs;
  int labelWidth = 0;
  int columnWidth = 0;
  for (const Section& section : sections_) {
    for (const Entry& entry : section.entries) labelWidth = std::max(labelWidth, drawFuncs->textWidth(context_.panel, entry.name.c_str()));
  }
  for (const Cell& cell : cells_) columnWidth = std::max(columnWidth, cell.control->width());
  const int firstColumn = kMargin + labelWidth + kColumnGap;
  const int columnStep = columnWidth + kColumnGap;

  int y = kMargin;
  for (int s = 0; s < STATE_COUNT; ++s) texts_.push_back({kStateNames[s], firstColumn + s * columnStep, y});
  y += kTextHeight + kRowGap;
  // cells_ was filled in section, entry, state order, so one iterator walks it alongside the
  // sections and each entry's cells are consecutive.
  auto cell = cells_.begin();
  for (const Section& section : sections_) {
    texts_.push_back({section.title, kMargin, y + 2});
    lines_.push_back({y + kTitleHeight - 5});
    y += kTitleHeight;
    for (const Entry& entry : section.entries) {
      int rowHeight = kTextHeight;
      // A first pass over the entry's cells finds the row height without moving `cell`. With
      // controls 20 and 24 high, the row is 24, the 20-high control sits at y+2 and the label at
      // y+5.
      for (auto c = cell; c != cells_.end() && c->entry == &entry; ++c) rowHeight = std::max(rowHeight, c->control->height());
      texts_.push_back({entry.name, kMargin, y + (rowHeight - kTextHeight) / 2});
      for (; cell != cells_.end() && cell->entry == &entry; ++cell) {
        // x comes from the state index, so a skipped pressed cell keeps the ghosted cell in its
        // own column.
        const int x = firstColumn + cell->state * columnStep;
        cell->control->setPosition(x, y + (rowHeight - cell->control->height()) / 2);
      }
      y += rowHeight + kRowGap;
    }
    y += kRowGap;
  }
  // With labels 100 wide and controls 120: firstColumn 120, step 132, width 120+396-12+8 = 512.
  width_ = firstColumn + STATE_COUNT * columnStep - kColumnGap + kMargin;
  height_ = y + kMargin;
}

void Gallery::draw(LWPanelID, void* userData, int mode) { static_cast<Gallery*>(userData)->onDraw(mode); }

void Gallery::onDraw(int mode) {
  const DrawFuncs* drawFuncs = context_.panelServices->drawFuncs;
  for (const Text& text : texts_) drawFuncs->drawText(context_.panel, text.text.c_str(), LWP_NORMAL, text.x, text.y);
  for (const Line& line : lines_) drawFuncs->drawBorder(context_.panel, 0, kMargin, line.y, width_ - 2 * kMargin, 0);
  for (const Cell& cell : cells_) cell.control->onDraw(mode);
}

}  // namespace gallery
