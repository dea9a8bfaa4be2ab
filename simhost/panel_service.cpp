/*
 * Implements the panel services record that modules call. The free functions in the anonymous
 * namespace find the current host's PanelService, check the handle and forward to the service or
 * to a Panel, and the constructor wires them into record_ and drawFuncs_. The service owns live
 * panels in creation order and keeps an open order whose back panel takes the input. Destroyed
 * panels wait in a graveyard until the outermost PanelCallScope ends, that is, until depth_ drops
 * to zero. A blocking open, or handle with a nonzero mode, feeds scripted steps until the panel
 * closes; when the script runs out it asks the input waiter for more before closing the panel.
 */
#include "simhost/panel_service.h"

#include <algorithm>

#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/png_file.h"
#include "simhost/window_system.h"

namespace simhost {

namespace {

// Null when no host is current; each entry point then does nothing and returns its empty value (0,
// null or LWPAN_HANDLE_CLOSED).
PanelService* service() {
  Host* h = Host::current();
  return h ? &h->panels() : nullptr;
}

// The live panel behind a handle; a call on any other handle is a module fault.
Panel* panelFor(LWPanelID id, const char* operation) {
  // A stale or unknown handle is reported with the operation's name, e.g. "get on a panel that
  // does not exist", and the caller skips its work on the null result.
  PanelService* s = service();
  if (!s) return nullptr;
  Panel* p = s->find(id);
  if (!p) s->fault(std::string(operation) + " on a panel that does not exist");
  return p;
}

// A panel the module draws on: one that exists, at a moment the host allows drawing.
Panel* drawTarget(LWPanelID id, const char* operation) {
  Panel* p = panelFor(id, operation);
  Host* h = Host::current();
  // The host's drawing check runs only for a panel that exists; when it refuses, the drawing call
  // does nothing.
  return p && h && !h->panelDrawingAllowed(id, operation) ? nullptr : p;
}

// Out-of-range components are clamped, so r = 300 and g = -5 draw as 255 and 0.
std::uint8_t channel(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// --- DrawFuncs: drawing on a panel's framebuffer ---

void drawPixel(LWPanelID id, int color, int x, int y) {
  // Points outside the framebuffer are dropped by PixelBuffer::set, so drawing that runs off the
  // panel is clipped rather than reported.
  if (Panel* p = drawTarget(id, "drawPixel")) p->framebuffer().set(x, y, paletteColor(color));
}
void drawRGBPixel(LWPanelID id, int r, int g, int b, int x, int y) {
  if (Panel* p = drawTarget(id, "drawRGBPixel")) p->framebuffer().set(x, y, {channel(r), channel(g), channel(b)});
}
void drawLine(LWPanelID id, int color, int x1, int y1, int x2, int y2) {
  if (Panel* p = drawTarget(id, "drawLine")) p->framebuffer().line(x1, y1, x2, y2, paletteColor(color));
}
void drawBox(LWPanelID id, int color, int x, int y, int w, int h) {
  if (Panel* p = drawTarget(id, "drawBox")) p->framebuffer().fill({x, y, w, h}, paletteColor(color));
}
void drawRGBBox(LWPanelID id, int r, int g, int b, int x, int y, int w, int h) {
  if (Panel* p = drawTarget(id, "drawRGBBox")) p->framebuffer().fill({x, y, w, h}, {channel(r), channel(g), channel(b)});
}
void drawBorder(LWPanelID id, int indent, int x, int y, int w, int h) {
  if (Panel* p = drawTarget(id, "drawBorder")) p->framebuffer().etchedBorder(indent, x, y, w, h);
}
int textWidth(LWPanelID id, const char* text) {
  // Measuring needs only an existing panel, not drawing permission; a null text measures 0.
  if (!panelFor(id, "textWidth") || !text) return 0;
  return HostFont::instance().width(text);
}
void drawText(LWPanelID id, const char* text, int color, int x, int y) {
  if (Panel* p = drawTarget(id, "drawText"); p && text) HostFont::instance().draw(p->framebuffer(), text, paletteColor(color), x, y);
}
const LWDisplayMetrics* dispMetrics() {
  PanelService* s = service();
  return s ? &s->metrics() : nullptr;
}

// --- LWPanelFuncs ---

LWPanelID create(const char* title, void* panelFuncs) {
  PanelService* s = service();
  return s ? s->create(title, panelFuncs) : nullptr;
}
void destroy(LWPanelID id) {
  if (PanelService* s = service()) s->destroy(id);
}
int open(LWPanelID id, int flags) {
  PanelService* s = service();
  return s ? s->open(id, flags) : 0;
}
int handle(LWPanelID id, int mode) {
  PanelService* s = service();
  return s ? s->handle(id, mode) : LWPAN_HANDLE_CLOSED;
}
void close(LWPanelID id) {
  // service() cannot be null here, because panelFor only returns a panel when a service exists.
  if (Panel* p = panelFor(id, "close")) service()->close(*p);
}
void draw(LWPanelID id, int mode) {
  if (Panel* p = drawTarget(id, "draw")) {
    // Painting can run module code that destroys this panel; the scope keeps the Panel allocated
    // until paint returns.
    PanelCallScope scope(*service());
    p->paint(mode);
  }
}
void get(LWPanelID id, int attribute, void* value) {
  if (Panel* p = panelFor(id, "get")) p->get(attribute, value);
}
void set(LWPanelID id, int attribute, void* value) {
  // Unlike get, set is wrapped in a scope, because applying an attribute may reach module code
  // that destroys the panel.
  if (Panel* p = panelFor(id, "set")) {
    PanelCallScope scope(*service());
    p->set(attribute, value);
  }
}
LWControl* addControl(LWPanelID id, const char* typeName, LWPanControlDesc* desc, const char* label) {
  Panel* p = panelFor(id, "addControl");
  if (!p) return nullptr;
  HostControl* c = p->addControl(typeName, desc, label);
  return c ? c->record() : nullptr;
}
LWControl* nextControl(LWPanelID id, LWControl* previous) {
  Panel* p = panelFor(id, "nextControl");
  if (!p) return nullptr;
  const auto& controls = p->controls();
  std::size_t next = 0;
  // A null previous starts at the first control; a record that is not on this panel, or is the
  // last one, yields null. With three controls, the second's record yields the third and the
  // third's yields null.
  if (previous) {
    auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c->record() == previous; });
    if (it == controls.end()) return nullptr;
    next = static_cast<std::size_t>(it - controls.begin()) + 1;
  }
  return next < controls.size() ? controls[next]->record() : nullptr;
}

}  // namespace

PanelService::PanelService() : input_(*this) {
  drawFuncs_.drawPixel = drawPixel;
  drawFuncs_.drawRGBPixel = drawRGBPixel;
  drawFuncs_.drawLine = drawLine;
  drawFuncs_.drawBox = drawBox;
  drawFuncs_.drawRGBBox = drawRGBBox;
  drawFuncs_.drawBorder = drawBorder;
  drawFuncs_.textWidth = textWidth;
  drawFuncs_.drawText = drawText;
  drawFuncs_.dispMetrics = dispMetrics;
  metrics_ = {kScreenWidth, kScreenHeight, 1, 1, 1 << 24, 24, kTextHeight, HostFont::instance().ascent()};
  record_.create = simhost::create;
  record_.destroy = simhost::destroy;
  record_.open = simhost::open;
  record_.handle = simhost::handle;
  record_.close = simhost::close;
  record_.draw = simhost::draw;
  record_.get = simhost::get;
  record_.set = simhost::set;
  record_.addControl = simhost::addControl;
  record_.nextControl = simhost::nextControl;
  record_.drawFuncs = &drawFuncs_;
  // globalFun stays empty: it is the plug-in's to fill.
}

PanelService::~PanelService() = default;

void PanelService::fault(const std::string& what) const {
  if (Host* h = Host::current()) h->log("module", "LWPanelServices: " + what);
}

std::vector<Panel*> PanelService::panels() const {
  std::vector<Panel*> out;
  for (const auto& p : panels_) out.push_back(p.get());
  return out;
}

Panel* PanelService::find(LWPanelID id) const {
  for (const auto& p : panels_)
    if (p->id() == id) return p.get();
  return nullptr;
}

Panel* PanelService::find(const std::string& title) const {
  for (const auto& p : panels_)
    if (p->title() == title) return p.get();
  return nullptr;
}

Panel* PanelService::topmost() const { return openOrder_.empty() ? nullptr : openOrder_.back(); }

bool PanelService::isOpen(LWPanelID id) const {
  const Panel* p = find(id);
  return p != nullptr && p->isOpen();
}

PixelBuffer* PanelService::framebuffer(LWPanelID id) const {
  Panel* p = find(id);
  return p ? &p->framebuffer() : nullptr;
}

bool PanelService::writePng(LWPanelID id, const std::string& path, std::string* error) const {
  Panel* p = find(id);
  if (!p) {
    if (error) *error = path + ": cannot write: no such panel";
    return false;
  }
  return p->writePng(path, error);
}

LWControl* PanelService::newControlRecord() {
  // Records live in records_ until the service ends, even after their panel is destroyed, so a
  // stale LWControl pointer still refers to valid memory and control() can tell it apart.
  records_.push_back(std::make_unique<LWControl>());
  return records_.back().get();
}

HostControl* PanelService::control(LWControl* record) const {
  // Membership in controls_ decides liveness; destroy removes a panel's records from it, so any
  // later call on them is reported here.
  if (!record || !controls_.count(record)) {
    fault("a control call on a control whose panel was destroyed");
    return nullptr;
  }
  return HostControl::of(record);
}

LWPanelID PanelService::create(const char* title, void* panelFuncs) {
  // The second argument is this record (the SDK's own macro passes null);
  // anything else is a plug-in's own data, which belongs in PAN_USERDATA.
  if (panelFuncs != nullptr && panelFuncs != &record_)
    fault("create was given something else than the panel services record (user data goes in PAN_USERDATA)");
  // The panel is created even after the fault above; created_ counts every creation and is never
  // lowered by destroy.
  panels_.push_back(std::make_unique<Panel>(*this, title, panelFuncs));
  ++created_;
  return panels_.back()->id();
}

void PanelService::destroy(LWPanelID id) {
  auto it = std::find_if(panels_.begin(), panels_.end(), [&](const auto& p) { return p->id() == id; });
  if (it == panels_.end()) {
    // Destroying a null handle is silently ignored; only a non-null unknown handle is a fault.
    if (id) fault("destroy of a panel that does not exist");
    return;
  }
  Panel& panel = **it;
  // The window goes away without its close callback: the owner is the one destroying it.
  panel.markOpen(false, 0);
  // Dropping it from the open order hands the input to the next open panel.
  std::erase(openOrder_, &panel);
  for (const auto& c : panel.controls()) {
    // Clearing priv_data as well leaves no path from the module's record back to the Panel.
    controls_.erase(c->record());
    c->record()->priv_data = nullptr;
  }
  // A destroy inside a callback leaves host frames up the stack still holding this Panel, so it is
  // parked; at depth 0 no such frame exists and it is freed at once.
  graveyard_.push_back(std::move(*it));
  panels_.erase(it);
  if (depth_ == 0) graveyard_.clear();
}

void PanelService::leave() {
  if (--depth_ == 0) graveyard_.clear();
}

int PanelService::open(LWPanelID id, int flags) {
  Panel* panel = find(id);
  if (!panel) {
    fault("open of a panel that does not exist");
    // Returns 0 only for an unknown panel; opening an already open panel returns 1 without
    // repainting or raising it.
    return 0;
  }
  PanelCallScope scope(*this);
  if (!panel->isOpen()) {
    panel->markOpen(true, flags);
    openOrder_.push_back(panel);
    panel->paint(LWDM_RENDER);
    // The panel is looked up again because the first paint may run module code that destroys it; a
    // destroyed panel gets no open callback.
    if (find(id)) panel->callHook(LWPAN_OPEN);
  }
  if ((flags & LWPANF_BLOCKING) && find(id)) runModal(id);
  return 1;
}

int PanelService::handle(LWPanelID id, int mode) {
  Panel* panel = find(id);
  if (!panel) {
    fault("handle of a panel that does not exist");
    return LWPAN_HANDLE_CLOSED;
  }
  // A closed panel returns at once and consumes no steps.
  if (!panel->isOpen()) return LWPAN_HANDLE_CLOSED;
  PanelCallScope scope(*this);
  if (mode != 0)
    runModal(id);
  else
    input_.run();
  // Looked up again because the delivered steps may have destroyed the panel.
  panel = find(id);
  return panel && panel->isOpen() ? LWPAN_HANDLE_OPEN : LWPAN_HANDLE_CLOSED;
}

void PanelService::close(Panel& panel) {
  // Closing twice is harmless; the close callback runs after the panel left the open order, so
  // topmost() inside it is already the next panel.
  if (!panel.isOpen()) return;
  PanelCallScope scope(*this);
  panel.markOpen(false, 0);
  std::erase(openOrder_, &panel);
  panel.callHook(LWPAN_CLOSE);
}

void PanelService::raise(Panel& panel) {
  // Raising the front panel, or a closed one, does nothing and fires no activate callback.
  if (!panel.isOpen() || topmost() == &panel) return;
  PanelCallScope scope(*this);
  std::erase(openOrder_, &panel);
  openOrder_.push_back(&panel);
  panel.callHook(LWPAN_ACTIVATE);
}

void PanelService::runModal(LWPanelID id) {
  PanelCallScope scope(*this);
  // The panel is looked up on every pass since any step may close or destroy it. A waiter that
  // returns true makes the loop try another step; with two steps queued and no waiter, both are
  // delivered, the third pass finds none, logs and closes.
  for (;;) {
    Panel* panel = find(id);
    if (!panel || !panel->isOpen()) return;
    if (!input_.step()) {
      if (waiter_ && waiter_()) continue;
      if (Host* h = Host::current()) h->log("panel", panel->title() + ": closed by the host, the script ran out");
      close(*panel);
      return;
    }
  }
}

}  // namespace simhost
