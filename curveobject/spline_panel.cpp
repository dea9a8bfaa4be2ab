#include "curveobject/spline_panel.h"

#include <cstdio>
#include <cstring>

#include "curveobject/curve_object.h"
#include "curveobject/link_observer.h"
#include "host/server_info.h"
#include "panel/controls/column_list_control.h"
#include "panel/controls/progress_bar_control.h"
#include "panel/controls/tab_strip_control.h"
#include "settings/safe_text.h"

namespace {

// The host's panel flag the module always opens with: no buttons of the host's own.
constexpr int kOpenFlags = 0x40;

}  // namespace

// The controls are built at the first opening: most spline objects of a scene
// are never looked at, and a long run makes and ends many of them.
SplinePanel::SplinePanel(CurveObject& curve) : curve_(curve) {}

std::unique_ptr<CurvePanel> makeSplinePanel(CurveObject& curve) { return std::make_unique<SplinePanel>(curve); }

void SplinePanel::build() {
  describe();
  copyBounded(vmapName_, sizeof vmapName_, curve_.vmapName());
  panel_.setBuiltHandler(&SplinePanel::onBuilt, this);
  if (!panel_.create(curve_.globalFunction(), kSplineObjectInfo.userName, descs_.data())) {
    return;
  }
  panel_.setEventHandler(&SplinePanel::onEvent, this);
  panel_.loadValues();
  panel_.setGroups(pages());
}

void SplinePanel::onBuilt(PanelWrapper* panel, void* self) {
  auto& me = *static_cast<SplinePanel*>(self);
  me.tabs_ = dynamic_cast<TabStripControl*>(panel->findControl(SPLINE_TABS));
  me.list_ = dynamic_cast<ColumnListControl*>(panel->findControl(SPLINE_LIST));
  me.bar_ = dynamic_cast<ProgressBarControl*>(panel->findControl(SPLINE_PROGRESS));
  me.barProgress_.attach(me.bar_);
}

void SplinePanel::open() {
  if (!panel_.isBuilt()) {
    build();
  }
  copyBounded(vmapName_, sizeof vmapName_, curve_.vmapName());
  panel_.loadValues();
  if (panel_.isOpen() == 0) {
    updateEnabling();
    if (list_ != nullptr) list_->redraw();
    if (tabs_ != nullptr) tabs_->applyGroups();
  }
  std::snprintf(title_, sizeof title_, "%s - %s", kSplineObjectInfo.userName,
                curve_.services().titleName(curve_.item()));
  panel_.setTitle(title_);
  panel_.open(kOpenFlags);  // gives the panel the keyboard focus too
}

void SplinePanel::openAt(int x, int y) {
  open();
  panel_.move(x, y);
}

bool SplinePanel::openState(int& x, int& y) { return panel_.panelState(x, y) != 0; }

void SplinePanel::timeChanged(LWFrame frame, LWTime time) {
  for (Control* c = panel_.nextControl(nullptr); c != nullptr; c = panel_.nextControl(c)) {
    c->onNewTime(frame, time);
  }
}

void SplinePanel::redrawAnchorList() {
  // A closed panel is not drawn on: opening it draws the list afresh.
  if (list_ != nullptr && panel_.isOpen() != 0) list_->redraw();
}

bool SplinePanel::anchorRowSelected(int row) const { return list_ != nullptr && list_->isRowSelected(row); }

void SplinePanel::linkChanged(bool hasLink) {
  if (tabs_ == nullptr) {
    return;
  }
  // Told at every new time of the deformer that follows the object: only a
  // change is drawn, so a steady link draws nothing (open panel or not).
  if (!hasLink && tabs_->chosen() != 0) {
    tabs_->chooseTab(0);
  }
  if (tabs_->tabCount() > 1 && tabs_->tab(1).disabled != !hasLink) {
    tabs_->setTabDisabled(1, !hasLink);
  }
}

void SplinePanel::activeChanged(int /*active*/) {
  if (Control* box = panel_.findControl(SPLINE_ACTIVE)) {
    box->setValue(nullptr);  // the bound flag is the object's own
  }
}

int SplinePanel::page() const { return tabs_ != nullptr ? tabs_->chosen() : 0; }

void SplinePanel::setPage(int page) {
  if (tabs_ != nullptr) tabs_->chooseTab(page);  // an index outside the tabs is ignored
}

int SplinePanel::progressTotal() const { return curve_.link() != nullptr ? curve_.link()->linkedPointCount() : 0; }

void SplinePanel::setProgress(int done, int total) {
  if (bar_ != nullptr) bar_->start(done, total, 1);
}

BindingProgress* SplinePanel::bindingProgress() {
  // Stepped also while its page is hidden (a step draws nothing then), so
  // the bar shows what was done when the page comes back.
  return bar_ != nullptr && panel_.isOpen() != 0 ? &barProgress_ : nullptr;
}

void SplinePanel::updateEnabling() {
  linkChanged(curve_.link() != nullptr);
  const int selected = list_ != nullptr ? list_->selectedCount() : 0;
  const bool any = selected > 0;
  const bool one = selected == 1;
  const bool fixLength = curve_.fixLength();
  for (Control* c = panel_.nextControl(nullptr); c != nullptr; c = panel_.nextControl(c)) {
    switch (c->id()) {
      case SPLINE_DELETE:
      case SPLINE_NORMALIZE:
        c->setEnabled(any);
        break;
      case SPLINE_UP:
      case SPLINE_DOWN:
        c->setEnabled(one);
        break;
      case SPLINE_REST_POSITION:
        c->setEnabled(any && curve_.restChain().count > 0);
        break;
      case SPLINE_POSITION:
      case SPLINE_SCALE:
        c->setEnabled(fixLength);
        break;
      default:
        break;
    }
  }
}
