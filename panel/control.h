#pragma once
// Control: what every control of a panel offers, whether it wraps a host
// control or draws itself. The panel wrapper and composite controls call the
// operations in this order; keep it.

#include <vector>

#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_types.h"
#include "panel/control_desc.h"
#include "panel/control_group.h"

class Control;

// (control, user data given to setEventHandler, the control's own event record).
using EventHandler = void (*)(Control* control, void* userData, void* eventRecord);

// Minimum and maximum, an int or a double by the control's value kind.
union ControlLimit {
  int integer;
  double real;
};

class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ~Control() = default;                                   // 0 destroy
  virtual LWControl* nativeControl() = 0;                         // 1 host control behind it, or null
  virtual bool getValue(void* destination) = 0;                   // 2 null: the bound variable
  virtual bool setValue(const void* source) = 0;                  // 3 null: the bound variable
  virtual int x() const = 0;                                      // 4
  virtual int y() const = 0;                                      // 5
  virtual void setPosition(int x, int y) = 0;                     // 6
  virtual int width() const = 0;                                  // 7
  virtual int height() const = 0;                                 // 8
  virtual void setSize(int width, int height) = 0;                // 9
  virtual void setVisible(bool visible) = 0;                      // 10
  virtual void setEnabled(bool enabled) = 0;                      // 11
  virtual bool isVisible() const = 0;                             // 12
  virtual bool isEnabled() const = 0;                             // 13
  virtual void redraw() = 0;                                      // 14 render and put on the panel
  virtual void refresh() = 0;                                     // 15 put the cached image on the panel
  virtual int labelWidth() const = 0;                             // 16
  virtual void activate() = 0;                                    // 17 input focus
  virtual void setShown(bool shown) = 0;                          // 18 the control's page is shown
  virtual bool isShown() const = 0;                               // 19
  virtual void attachGroups(const std::vector<ControlGroup>* groups) = 0;  // 20 only tab strips use it
  virtual bool create(const LWPanelFuncs* panelServices, LWPanelID panel, const ControlDesc* desc) = 0;  // 21
  virtual void setEventHandler(EventHandler handler, void* userData) = 0;  // 22
  virtual void onDraw(int mode) = 0;                              // 23
  virtual int onMouseButton(int flags, int x, int y) = 0;         // 24 panel coordinates
  virtual int onMouseMove(int flags, int x, int y) = 0;           // 25
  virtual int onKey(int qualifiers, int key) = 0;                 // 26
  virtual void onNewTime(LWFrame frame, LWTime time) = 0;         // 27

  int id() const { return id_; }
  void setId(int id) { id_ = id; }
  int typeCode() const { return typeCode_; }
  int layoutFlags() const { return layoutFlags_; }
  int describedX() const { return describedX_; }
  int describedY() const { return describedY_; }
  int state() const { return state_; }

 protected:
  // Copies id, type code, bound variable, flags, size, initial state, layout
  // flags and described position from the description.
  void applyDescription(const ControlDesc& desc) {
    id_ = desc.id;
    typeCode_ = desc.typeCode;
    value_ = desc.value;
    flags_ = desc.flags;
    width_ = desc.width;
    height_ = desc.height;
    state_ = desc.initialState;
    layoutFlags_ = desc.layoutFlags;
    describedX_ = desc.x;
    describedY_ = desc.y;
  }

  // The state every control carries.
  int id_ = -1;
  int typeCode_ = 0;
  void* value_ = nullptr;  // bound variable
  int state_ = STATE_NORMAL;
  int layoutFlags_ = LAYOUT_END_ROW | LAYOUT_LABEL_COLUMN;
  int describedX_ = 0, describedY_ = 0;
  int flags_ = 0;
  ControlLimit minimum_{0};
  ControlLimit maximum_{0};
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  EventHandler handler_ = nullptr;
  void* handlerData_ = nullptr;
  bool shown_ = true;
};

// Makes a new control for the registry; null when it cannot allocate.
using ControlFactory = Control* (*)(GlobalFunc global);
