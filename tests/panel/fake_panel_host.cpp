/*
 * A scripted host panel system for the tests. It fills the panel, drawing and message service
 * tables with free functions that act on HostPanel and HostControl records and log what they are
 * asked to do. Only one FakePanelHost is active at a time; the free functions and global() reach
 * it through a static pointer. A test queues script steps that panelHandle runs as user actions,
 * such as setting values, pressing keys, clicking or closing, and these fire the callbacks the
 * module under test registered.
 */
#include "fake_panel_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "lwsdk/lw_panel_attribute.h"

namespace panel_fake {

// Gives the free functions in this file access to the private active-host pointer.
struct FakeHostAccess {
  static FakePanelHost& host() { return *FakePanelHost::active_; }
  static FakePanelHost* active() { return FakePanelHost::active_; }
};

namespace {

// A panel id is the address of its HostPanel. Destroyed panels stay allocated, so using one is
// reported as a test failure instead of touching freed memory.
HostPanel& panelOf(LWPanelID panel) {
  HostPanel& p = *reinterpret_cast<HostPanel*>(panel);
  EXPECT_FALSE(p.destroyed) << "a destroyed host panel was used";
  return p;
}

// priv_data holds the owning HostControl, set in panelAddControl.
HostControl& controlOf(LWControl* control) { return *static_cast<HostControl*>(control->priv_data); }

// ---------------------------------------------------------------- controls

void controlDraw(LWControl* control, int mode) {
  HostControl& c = controlOf(control);
  c.drawModes.push_back(mode);
  switch (mode) {
    case LWDM_ERASE:
      // Erasing hides and unghosts, rendering clears both flags, and ghosting unhides; other modes
      // are only recorded.
      c.flags = (c.flags | LWCTLF_HIDDEN) & ~LWCTLF_GHOST;
      break;
    case LWDM_RENDER:
      c.flags &= ~(LWCTLF_HIDDEN | LWCTLF_GHOST);
      break;
    case LWDM_GHOST:
      c.flags = (c.flags | LWCTLF_GHOST) & ~LWCTLF_HIDDEN;
      break;
    default:
      break;
  }
}

// Maps the integer attributes onto HostControl fields; any other attribute gives null.
int* intAttribute(HostControl& c, int attribute) {
  switch (attribute) {
    case LWCTL_X: return &c.x;
    case LWCTL_Y: return &c.y;
    case LWCTL_W: return &c.w;
    case LWCTL_H: return &c.h;
    case LWCTL_LABELWIDTH: return &c.labelWidth;
    case LWCTL_FLAGS: return &c.flags;
    default: return nullptr;
  }
}

void controlGet(LWControl* control, int attribute, LWValue* value) {
  HostControl& c = controlOf(control);
  if (attribute != LWCTL_VALUE) {
    int* field = intAttribute(c, attribute);
    // ASSERT returns from this void function, so a bad request leaves value unchanged.
    ASSERT_NE(field, nullptr) << "get of control attribute " << attribute;
    ASSERT_EQ(value->type, LWT_INTEGER);
    value->intv.value = *field;
    return;
  }
  switch (value->type) {
    case LWT_INTEGER: value->intv.value = c.ints[0]; break;
    case LWT_VINT: std::copy(c.ints, c.ints + 3, value->ivec.val); break;
    case LWT_FLOAT: value->flt.value = c.reals[0]; break;
    case LWT_VFLOAT: std::copy(c.reals, c.reals + 3, value->fvec.val); break;
    case LWT_STRING:
      if (value->str.bufLen > 0) {
        // Copies at most bufLen - 1 bytes and then terminates: text "hello" in a buffer of 4
        // becomes "hel". A buffer length of 0 or less gets nothing written.
        const std::size_t n = std::min(c.text.size(), static_cast<std::size_t>(value->str.bufLen - 1));
        std::memcpy(value->str.buf, c.text.data(), n);
        value->str.buf[n] = '\0';
      }
      break;
    default: ADD_FAILURE() << "get of a value of type " << value->type;
  }
}

void controlSet(LWControl* control, int attribute, LWValue* value) {
  HostControl& c = controlOf(control);
  switch (attribute) {
    case LWCTL_X: c.x = value->intv.value; return;
    case LWCTL_Y: c.y = value->intv.value; return;
    // Pointers travel in ptr.ptr of a record typed as an int; the attribute tells which.
    case LWCTL_EVENT: ASSERT_EQ(value->type, LWT_INTEGER); c.event = lwPanelPointer<LWCtlEventFunc>(value->ptr.ptr); return;
    case LWCTL_USERDATA: ASSERT_EQ(value->type, LWT_INTEGER); c.userData = value->ptr.ptr; return;
    // Activation is only counted.
    case LWCTL_ACTIVATE: ++c.activations; return;
    // Only a value goes on to the type switch below; every other attribute has returned by now.
    case LWCTL_VALUE: break;
    default: ADD_FAILURE() << "set of control attribute " << attribute; return;
  }
  switch (value->type) {
    case LWT_INTEGER: c.ints[0] = value->intv.value; break;
    case LWT_VINT: std::copy(value->ivec.val, value->ivec.val + 3, c.ints); break;
    case LWT_FLOAT: c.reals[0] = value->flt.value; break;
    case LWT_VFLOAT: std::copy(value->fvec.val, value->fvec.val + 3, c.reals); break;
    // A null string is stored as empty text.
    case LWT_STRING: c.text = value->str.buf != nullptr ? value->str.buf : ""; break;
    default: ADD_FAILURE() << "set of a value of type " << value->type;
  }
}

// Sizes a host would choose: the label in front, the field after it.
void sizeControl(HostControl& c) {
  // Six pixels per label byte, the same rate textWidth uses.
  c.labelWidth = static_cast<int>(c.label.size()) * 6;
  int field = 60;
  // Every kind with a width has it right after its type, where the string has its own.
  switch (c.desc.type) {
    // Type 1 counts its width in units of 4 pixels: a label of "Name" with a width of 10 gives
    // labelWidth 24 and w 24 + 40 = 64. The other listed types take their width in pixels, and
    // only when it is positive; all remaining types get 60.
    case 1: field = c.desc.string.width * 4; break;
    case 15: case 18: case 19: case 21: case 22:
      if (c.desc.string.width > 0) field = c.desc.string.width;
      break;
    default: break;
  }
  c.w = c.labelWidth + field;
  // Type 12 is 40 high; every other type is 20.
  c.h = c.desc.type == 12 ? 40 : 20;
}

// ---------------------------------------------------------------- panels

LWPanelID panelCreate(const char* title, void* userData) {
  // The host owns every panel; the id returned is the one panelOf turns back into this record.
  auto panel = std::make_unique<HostPanel>();
  panel->title = title != nullptr ? title : "";
  panel->userData = userData;
  FakeHostAccess::host().panels.push_back(std::move(panel));
  return FakeHostAccess::host().panels.back()->id();
}

void panelDestroy(LWPanelID panel) {
  HostPanel& p = panelOf(panel);
  // The record is only marked and kept, so that panelOf can detect later use.
  p.destroyed = true;
  p.open = false;
  p.controls.clear();  // a control the module still used would now be freed memory
}

int panelOpen(LWPanelID panel, int flags) {
  HostPanel& p = panelOf(panel);
  p.openFlags.push_back(flags);
  p.open = true;
  if (p.opened != nullptr) p.opened(panel, p.userData);
  return 1;
}

void panelClose(LWPanelID panel) {
  HostPanel& p = panelOf(panel);
  // Closing is idempotent: the closed callback fires only when the panel goes from open to closed.
  if (!p.open) return;
  p.open = false;
  if (p.closed != nullptr) p.closed(panel, p.userData);
}

int panelHandle(LWPanelID panel, int mode) {
  HostPanel& p = panelOf(panel);
  ++p.handleCalls;
  EXPECT_EQ(mode, 1);
  std::size_t step = 0;
  // Runs the queued steps in order. A step that closes the panel stops the run, and the size is
  // read on each turn, so steps queued by a running step still run.
  while (p.open && step < p.script.size()) {
    p.script[step++](p);
  }
  // If the script leaves the panel open, it is closed as a user would close it, so the closed
  // callback fires before handle returns.
  if (p.open) p.userCloses();
  return -1;
}

void panelDraw(LWPanelID panel, int mode) { panelOf(panel).redraw(mode); }

// value points at storage of the attribute's own type, and sizeof(T) bytes are copied each way.
template <class T>
void put(void* value, T field) { std::memcpy(value, &field, sizeof(T)); }
template <class T>
void take(T& field, void* value) { std::memcpy(&field, value, sizeof(T)); }
// Pointer attributes come as the pointer itself.
template <class T>
void takePointer(T& field, void* value) { field = lwPanelPointer<T>(value); }

void panelGet(LWPanelID panel, int attribute, void* value) {
  HostPanel& p = panelOf(panel);
  switch (attribute) {
    case LWPAN_X: put(value, p.x); break;
    case LWPAN_Y: put(value, p.y); break;
    case LWPAN_W: put(value, p.w); break;
    case LWPAN_H: put(value, p.h); break;
    case LWPAN_USERDATA: put(value, p.userData); break;
    // The attribute hands out a pointer to the host's display record, not a copy of it.
    case LWPAN_HOSTDISPLAY: put(value, static_cast<const HostDisplayInfo*>(&p.display)); break;
    case LWPAN_QUALIFIERS: put(value, p.qualifiers); break;
    default: ADD_FAILURE() << "get of panel attribute " << attribute;
  }
}

void panelSet(LWPanelID panel, int attribute, void* value) {
  HostPanel& p = panelOf(panel);
  switch (attribute) {
    case LWPAN_X: take(p.x, value); break;
    case LWPAN_Y: take(p.y, value); break;
    case LWPAN_W: take(p.w, value); break;
    case LWPAN_H: take(p.h, value); break;
    case LWPAN_DRAW: takePointer(p.draw, value); break;
    case LWPAN_ACTIVATE: takePointer(p.activate, value); break;
    case LWPAN_OPEN: takePointer(p.opened, value); break;
    case LWPAN_CLOSE: takePointer(p.closed, value); break;
    case LWPAN_TITLE: {
      const char* title = nullptr;
      takePointer(title, value);
      p.title = title != nullptr ? title : "";
      break;
    }
    case LWPAN_USERDATA: takePointer(p.userData, value); break;
    case LWPAN_KEY: takePointer(p.key, value); break;
    case LWPAN_MOUSEBUTTON: takePointer(p.mouseButton, value); break;
    case LWPAN_MOUSEMOVE: takePointer(p.mouseMove, value); break;
    // LWPAN_KEYUP fills secondKey, which pressSecondKey calls.
    case LWPAN_KEYUP: takePointer(p.secondKey, value); break;
    default: ADD_FAILURE() << "set of panel attribute " << attribute;
  }
}

LWControl* panelAddControl(LWPanelID panel, const char* typeName, LWPanControlDesc* desc, const char* label) {
  HostPanel& p = panelOf(panel);
  auto control = std::make_unique<HostControl>();
  control->record.draw = &controlDraw;
  control->record.get = &controlGet;
  control->record.set = &controlSet;
  // Links the record back to its owner, which controlOf relies on.
  control->record.priv_data = control.get();
  control->typeName = typeName;
  control->label = label != nullptr ? label : "";
  control->desc = *desc;
  sizeControl(*control);
  p.controls.push_back(std::move(control));
  // The record lives inside a heap object held by a unique_ptr, so its address stays valid when
  // the vector grows.
  return &p.controls.back()->record;
}

void drawBorder(LWPanelID panel, int indent, int x, int y, int w, int h) {
  panelOf(panel).drawing.push_back("border " + std::to_string(indent) + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
}

void drawRGBBox(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h) {
  panelOf(panel).drawing.push_back("box " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) +
                                   " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                                   std::to_string(h));
}

// Six pixels per byte, and 0 for null.
int textWidth(LWPanelID, const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) * 6 : 0; }

const LWDisplayMetrics* displayMetrics() { return &FakeHostAccess::host().metrics; }

// Only the first line is kept for tests to check.
void showError(const char* line1, const char*) { FakeHostAccess::host().errors.emplace_back(line1); }

// Always answers OK.
int askOkCancel(const char*, const char*, const char*) { return 1; }

}  // namespace

// ---------------------------------------------------------------- user actions

void HostControl::userSetsInt(int value) {
  // Each userSets method changes the value as the user would and then fires the control's event.
  ints[0] = value;
  raiseEvent();
}

void HostControl::userSetsReal(double value) {
  reals[0] = value;
  raiseEvent();
}

void HostControl::userSetsText(const std::string& value) {
  text = value;
  raiseEvent();
}

void HostControl::raiseEvent() const {
  // Passes the control's record and user data as they were set through LWCTL_EVENT and
  // LWCTL_USERDATA; nothing happens if no handler was set.
  if (event != nullptr) event(const_cast<LWControl*>(&record), userData);
}

void HostPanel::pressKey(int code) {
  if (key != nullptr) key(id(), userData, code);
}

void HostPanel::pressSecondKey(int code) {
  if (secondKey != nullptr) secondKey(id(), userData, code);
}

void HostPanel::mouse(int flags, int mx, int my) {
  if (mouseButton != nullptr) mouseButton(id(), userData, flags, mx, my);
}

void HostPanel::click(int mx, int my) {
  // A button press followed by its release at the same point.
  mouse(LWMOUSE_LEFT | LWMOUSE_DOWN, mx, my);
  mouse(LWMOUSE_LEFT, mx, my);
}

void HostPanel::redraw(int mode) {
  if (draw != nullptr) draw(id(), userData, mode);
}

// Changes only the stored position: no callback runs, as when a host moves a window.
void HostPanel::userMovesTo(int mx, int my) {
  x = mx;
  y = my;
}

// Goes through panelClose, so it does nothing on a closed panel and otherwise fires the closed
// callback once.
void HostPanel::userCloses() { panelClose(id()); }

// ---------------------------------------------------------------- the host

FakePanelHost::FakePanelHost() {
  // The host constructed last becomes the active one.
  active_ = this;
  drawFuncs_.drawBorder = &drawBorder;
  drawFuncs_.drawRGBBox = &drawRGBBox;
  drawFuncs_.textWidth = &textWidth;
  drawFuncs_.dispMetrics = &displayMetrics;
  funcs_.drawFuncs = &drawFuncs_;
  funcs_.create = &panelCreate;
  funcs_.destroy = &panelDestroy;
  funcs_.open = &panelOpen;
  funcs_.handle = &panelHandle;
  funcs_.close = &panelClose;
  funcs_.draw = &panelDraw;
  funcs_.get = &panelGet;
  funcs_.set = &panelSet;
  funcs_.addControl = &panelAddControl;
  funcs_.globalFun = &FakePanelHost::global;
  messages_.error = &showError;
  messages_.okCancel = &askOkCancel;
}

// Clears the pointer, so global() gives null once the host is gone.
FakePanelHost::~FakePanelHost() { active_ = nullptr; }

// The mode argument is ignored; lookups are made by name only.
void* FakePanelHost::global(const char* name, int /*mode*/) {
  FakePanelHost* host = active_;
  if (host == nullptr) return nullptr;
  // Each service table is offered only while its flag is set, so a test can simulate a host that
  // lacks it; any other name gives null.
  if (host->offerPanelServices && std::strcmp(name, LWPANELFUNCS_GLOBAL) == 0) return &host->funcs_;
  if (host->offerMessages && std::strcmp(name, LWMESSAGEFUNCS_GLOBAL) == 0) return &host->messages_;
  return nullptr;
}

}  // namespace panel_fake
