#pragma once
// PanelWrapper: one host panel with the controls described for it. It builds
// the controls through the control registry, lays them out, remembers where
// the panel stood between openings, runs it as a window or as a modal dialog
// with OK and Cancel of its own, hands the host's notifications to every
// control and relays every control's events to one handler of its owner.

#include <memory>
#include <vector>

#include "host/liveness.h"
#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_types.h"
#include "panel/control.h"
#include "panel/control_desc.h"
#include "panel/control_group.h"
#include "panel/control_registry.h"

class PanelWrapper;

// (panel, the control that raised the event, owner data, the control's event record).
using PanelEventHandler = void (*)(PanelWrapper* panel, Control* control, void* ownerData, void* eventRecord);
// Called after every build of the controls, the first and each rebuild, so
// that the owner takes its control pointers afresh (e.g. with findControl).
using PanelBuiltHandler = void (*)(PanelWrapper* panel, void* ownerData);

// One entry of a group table: a group id and its control ids ended by a
// negative id. A table ends with an entry whose group id is negative.
struct GroupTableEntry {
  int groupId;
  const int* controlIds;
};

// Bits of the modal flags.
enum PanelModalFlags : int {
  MODAL_RUNNING = 0x01,
  MODAL_BUTTONS_RIGHT = 0x02,
};

class PanelWrapper {
 public:
  // The registry defaults to the module's; tests give their own.
  PanelWrapper();
  explicit PanelWrapper(const ControlRegistry& registry);
  ~PanelWrapper();
  PanelWrapper(const PanelWrapper&) = delete;
  PanelWrapper& operator=(const PanelWrapper&) = delete;

  // Builds the host panel and its controls and lays them out. False when
  // "LWPanelServices" is missing (the wrapper stays inert) or when a control
  // could not be built: such a control is left out, the user is told, and the
  // panel with the other controls is usable. The first build centres the
  // panel on the screen. Called again, it first destroys the old controls and
  // host panel, builds anew at the remembered position, installs the event
  // handler and groups again; every build ends with the built handler.
  bool create(GlobalFunc global, const char* title, const ControlDesc* descriptions);
  // Destroys every control, the groups and the host panel.
  void destroy();
  // True while a host panel exists.
  bool isBuilt() const { return panel_ != nullptr; }

  // width >= 0 sets the label column; a negative width computes it from the labels.
  void setLabelColumn(int width);
  // Places the controls and sets the panel size (done by create).
  void layout();
  void setColumnWidth(int width) { columnWidth_ = width; }
  // Replaces the groups; the table must outlive the wrapper (it is applied again on a rebuild).
  void setGroups(const GroupTableEntry* table);
  const std::vector<ControlGroup>& groups() const { return groups_; }
  void setEventHandler(PanelEventHandler handler, void* ownerData);
  void setBuiltHandler(PanelBuiltHandler handler, void* ownerData);

  void loadValues();   // bound variables into the controls
  void storeValues();  // controls into the bound variables
  Control* findControl(int id) const;
  Control* nextControl(const Control* previous) const;

  int open(int flags);
  // A dialog with OK and Cancel; Enter accepts it and Esc cancels it, as they do
  // every host dialog. True when it was accepted.
  bool runModal(bool buttonsRight, Control* activate, int flags);
  void close();
  void focus();
  // The position through the host while a panel exists, else the remembered
  // one; returns the open state.
  int panelState(int& x, int& y) const;
  void setTitle(const char* title);
  void move(int x, int y);

  int width() const { return width_; }
  int height() const { return height_; }
  int labelColumnWidth() const { return labelColumnWidth_; }
  int isOpen() const { return openState_; }
  int modalFlags() const { return modalFlags_; }
  int dialogResult() const { return dialogResult_; }
  Control* okControl() const { return ok_.get(); }
  Control* cancelControl() const { return cancel_.get(); }
  LWPanelID hostPanel() const { return panel_; }
  const LWPanelFuncs* panelServices() const { return panelServices_; }

  // The host panel's notifications (the callbacks forward here).
  void onDraw(int mode);
  void onMouseButton(int flags, int x, int y);
  void onMouseMove(int flags, int x, int y);
  int onKey(int key);
  int onSecondKey(int key);
  void onOpen();
  void onClose();
  void onActivate() {}

 private:
  bool makeControl(const ControlDesc& desc);
  void installCallbacks();
  void installRelay();
  int openHost(int flags, int heightToSet);
  void makeDialogButtons(bool buttonsRight);
  void drawButtonArea();
  void reportFailure(const char* text) const;
  int qualifiers() const;

  // Marks a notification or event in progress: controls destroyed meanwhile
  // (a rebuild) are kept until the outermost one ends. The wrapper itself
  // may end meanwhile, its owner destroyed by the host during a modal run
  // that an event opened: then nothing of it is touched on the way back. Its
  // controls go with it; the controls whose events open modal runs (buttons)
  // touch nothing of their own once their event is raised.
  class DispatchScope {
   public:
    explicit DispatchScope(PanelWrapper& panel);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    bool panelAlive() const { return watch_.alive(); }

   private:
    PanelWrapper& panel_;
    Liveness::Watch watch_;
  };

  static void relay(Control* control, void* userData, void* eventRecord);
  static void dialogHandler(Control* control, void* userData, void* eventRecord);

  const ControlRegistry& registry_;
  GlobalFunc global_ = nullptr;
  const LWPanelFuncs* panelServices_ = nullptr;  // null: inert
  LWPanelID panel_ = nullptr;
  int x_ = 0, y_ = 0;
  bool placed_ = false;  // centred once; later builds keep the remembered place
  int width_ = 200, height_ = 240;  // as laid out, without the dialog's button area
  int openState_ = 0;
  int modalFlags_ = 0;
  int dialogResult_ = 0;  // 1 after OK, -1 after Cancel
  std::unique_ptr<Control> ok_, cancel_;
  std::vector<std::unique_ptr<Control>> controls_;  // in description order
  std::vector<std::unique_ptr<Control>> retired_;   // destroyed during a dispatch, freed after it
  int dispatching_ = 0;
  int columnWidth_ = 120;
  int labelColumnWidth_ = 100;
  std::vector<ControlGroup> groups_;
  const GroupTableEntry* groupTable_ = nullptr;
  PanelEventHandler handler_ = nullptr;
  void* ownerData_ = nullptr;
  PanelBuiltHandler builtHandler_ = nullptr;
  void* builtData_ = nullptr;
  Liveness liveness_;
};
