#pragma once
// "LWPanelServices": host panels (windows holding controls), the host's own
// controls, and the drawing the host offers on a panel.

#include <cstddef>
#include <cstdint>

#include "lwsdk/lw_types.h"

inline constexpr const char* LWPANELFUNCS_GLOBAL = "LWPanelServices";

struct LWPanelOpaque;
using LWPanelID = LWPanelOpaque*;
struct LWControl;

// ---------------------------------------------------------------- values

// Type codes of a value record (the host's LWType). A control's value goes
// with the code of its kind; user data and the event callback have no code of
// their own: they travel in ptr.ptr of a record typed LWT_INTEGER.
enum LWType : int {
  LWT_NULL = 0,
  LWT_STRING = 1,    // str: buffer and its size in bytes
  LWT_INTEGER = 2,   // intv: one int; also ptr: a pointer attribute
  LWT_FLOAT = 3,     // flt: one double
  LWT_DISTANCE = 4,
  LWT_VINT = 5,      // ivec: three ints
  LWT_VFLOAT = 6,    // fvec: three doubles
  LWT_VDIST = 7,
  LWT_BOOLEAN = 8,
  LWT_CHOICE = 9,
  LWT_SURFACE = 10,
  LWT_FONT = 11,
  LWT_TEXT = 12,
  LWT_LAYERS = 13,
  LWT_CUSTOM = 14,
  LWT_RANGE = 15,
  LWT_LWITEM = 16,
  LWT_PERCENT = 17,
  LWT_POPUP = 18,
  LWT_AREA = 19,
  LWT_XPANEL = 20,
  LWT_TREE = 21,
  LWT_MLIST = 22,
};

// (control, the control's user data): the user changed the control.
using LWCtlEventFunc = void (*)(LWControl* control, void* userData);

// The variants of a value record; each starts with the record's type.
// Text: get copies at most bufLen - 1 bytes and a terminator into buf; set
// reads up to the terminator.
struct LWValString {
  int type;
  char* buf;
  int bufLen;
};
struct LWValInt {
  int type;
  int value;
  int defVal;
};
struct LWValFloat {
  int type;
  double value;
  double defVal;
};
struct LWValIVector {
  int type;
  int val[3];
  int defVal;
};
struct LWValFVector {
  int type;
  double val[3];
  double defVal;
};
struct LWValPointer {
  int type;
  void* ptr;  // user data, or an event callback (lwPanelValue in lwsdk/lw_panel_attribute.h)
};
struct LWValCustom {
  int type;
  int val[4];
};

// The record control attributes are read and written with; type (LWType)
// tells which variant is meant.
union LWValue {
  int type;
  LWValString str;
  LWValInt intv;
  LWValFloat flt;
  LWValIVector ivec;
  LWValFVector fvec;
  LWValPointer ptr;
  LWValCustom cust;
};

// ---------------------------------------------------------------- controls

// Attribute numbers of a host control.
enum LWControlAttribute : int {
  LWCTL_X = 0,
  LWCTL_Y = 1,
  LWCTL_W = 2,
  LWCTL_H = 3,
  LWCTL_VALUE = 4,
  LWCTL_LABELWIDTH = 9,
  LWCTL_FLAGS = 12,      // LWCTLF_* bits
  LWCTL_EVENT = 14,      // LWCtlEventFunc in ptr.ptr: called when the user changes the control
  LWCTL_USERDATA = 16,   // void* in ptr.ptr: handed to the event and data callbacks
  LWCTL_ACTIVATE = 21,   // set (any int) to give the control the input focus
};

enum LWControlFlags : int {
  LWCTLF_GHOST = 0x100,   // shown ghosted
  LWCTLF_HIDDEN = 0x200,  // not shown
};

// Draw modes of a control.
enum LWControlDrawMode : int {
  LWDM_ERASE = 0,
  LWDM_RENDER = 1,
  LWDM_GHOST = 2,
  LWDM_REFRESH = 3,
};

// A host control as addControl returns it. The functions are the host's; never null.
struct LWControl {
  void (*draw)(LWControl* control, int mode);                  // LWControlDrawMode
  void (*get)(LWControl* control, int attribute, LWValue* value);  // fills value (type set by the caller)
  void (*set)(LWControl* control, int attribute, LWValue* value);  // takes value (type set by the caller)
  void* priv_data;                                              // the host's own data
};
static_assert(sizeof(LWControl) == lwAbi(16, 32));
static_assert(offsetof(LWControl, get) == lwAbi(4, 8));
static_assert(offsetof(LWControl, set) == lwAbi(8, 16));
static_assert(offsetof(LWControl, priv_data) == lwAbi(12, 24));

// Data callbacks of list, popup and tree controls; data is the control's user data.
using LWPanCountFunc = int (*)(void* data);                                  // number of entries
using LWPanNameFunc = const char* (*)(void* data, int index);                // text of an entry
using LWPanCellFunc = const char* (*)(void* data, int row, int column);      // text of a cell
using LWPanColumnWidthFunc = int (*)(void* data, int column);                // pixel width of a column; 0 ends
using LWPanChildCountFunc = int (*)(void* data, void* node);                 // children of a tree node (null: root)
using LWPanChildFunc = void* (*)(void* data, void* node, int index);         // a child of a tree node
using LWPanNodeInfoFunc = const char* (*)(void* data, void* node, int* flags);  // text of a node; flags in and out
using LWPanNodeMoveFunc = void (*)(void* data, void* node, void* parent, int index);  // the user dragged a node

// Descriptors of addControl: `type` is the kind, and the host reads the
// variant that goes with the control's type name.
//   1 text field        string: width in characters (the text length)
//   2 plain, 3 real, 4 distance, 5 int triple, 6 real triple, 7 distance triple, 8 check box: no fields
//   9 choice            choice: choices (null-terminated), mode (0 row, 1 column, 2 pop-down; a popup: its width)
//  12 text lines        text: lines (null-terminated)
//  15 range             range: width, minimum, maximum (a palette: area's width and height)
//  16 item list         lwitem: global function, item type, list, count, width (0: default)
//  18 list              popup (a custom popup): width, count, name;
//                       listbox (a list box): width, visible rows, first row, count, name
//  19 area              area: width, height
//  20 embedded panel    xpanel: width, height, the embedded panel
//  21 tree              tree: width, height, child count, child, node info, node moved
//  22 multi-column list multiList: width, visible rows, first row, count, cell, column width
struct LWPanStringDesc {
  int type;
  int width;
};

struct LWPanChoiceDesc {
  int type;
  const char** items;
  int vertical;
};

struct LWPanTextDesc {
  int type;
  const char** text;
};

struct LWPanRangeDesc {
  int type;
  int width;
  int min;
  int max;
};

struct LWPanAreaDesc {
  int type;
  int width;
  int height;
};

struct LWPanLWItemDesc {
  int type;
  void* global;  // the host's GlobalFunc
  int itemType;
  char** list;
  int count;
  int width;
};

// Also what context menus are made from (lwsdk/lw_context_menu.h).
struct LWPanPopupDesc {
  int type;
  int width;
  LWPanCountFunc countFn;
  LWPanNameFunc nameFn;
};

struct LWPanListBoxDesc {
  int type;
  int width;
  int visItems;  // visible rows
  int top;       // first row shown
  LWPanCountFunc countFn;
  LWPanNameFunc nameFn;
};

struct LWPanXPanelDesc {
  int type;
  int width;
  int height;
  void* xpan;
};

struct LWPanTreeDesc {
  int type;
  int width;
  int height;
  LWPanChildCountFunc countFn;
  LWPanChildFunc leafFn;
  LWPanNodeInfoFunc infoFn;
  LWPanNodeMoveFunc moveFn;  // null: nodes cannot be dragged
};

struct LWPanMultiListBoxDesc {
  int type;
  int width;
  int visItems;
  int top;
  LWPanCountFunc countFn;
  LWPanCellFunc nameFn;
  LWPanColumnWidthFunc colWidth;
};

union LWPanControlDesc {
  int type;
  LWPanStringDesc string;
  LWPanChoiceDesc choice;
  LWPanTextDesc text;
  LWPanRangeDesc range;
  LWPanAreaDesc area;
  LWPanLWItemDesc lwitem;
  LWPanPopupDesc popup;
  LWPanListBoxDesc listbox;
  LWPanXPanelDesc xpanel;
  LWPanTreeDesc tree;
  LWPanMultiListBoxDesc multiList;
};

// ---------------------------------------------------------------- panels

// Attribute numbers of a panel. get passes a pointer to the destination; set
// passes ints by address but pointers (title, user data, callbacks) as the
// pointer itself (lwPanelValue in lwsdk/lw_panel_attribute.h).
enum LWPanelAttribute : int {
  LWPAN_X = 0,
  LWPAN_Y = 1,
  LWPAN_W = 2,
  LWPAN_H = 3,
  LWPAN_DRAW = 7,          // LWPanDrawFunc
  LWPAN_ACTIVATE = 8,      // LWPanHookFunc
  LWPAN_OPEN = 9,          // LWPanHookFunc, after the panel opened
  LWPAN_CLOSE = 10,        // LWPanHookFunc, when the panel closes
  LWPAN_TITLE = 11,        // const char*
  LWPAN_USERDATA = 12,     // void*
  LWPAN_KEY = 13,          // LWPanKeyFunc
  LWPAN_MOUSEBUTTON = 15,  // LWPanMouseFunc
  LWPAN_MOUSEMOVE = 16,    // LWPanMouseFunc
  LWPAN_PANFUN = 17,       // LWPanelFuncs*, read only: the record given to create
  LWPAN_HOSTDISPLAY = 20,  // HostDisplayInfo*, read only: the panel's native window
  LWPAN_KEYUP = 21,        // LWPanKeyFunc, the second key callback
  LWPAN_QUALIFIERS = 22,   // int, read only: LWQUAL_* keys held now
};

using LWPanDrawFunc = void (*)(LWPanelID panel, void* userData, int mode);
using LWPanHookFunc = void (*)(LWPanelID panel, void* userData);
// A key as the host hands it to the key callbacks: 16 bits, nothing above.
using LWDualKey = unsigned short;
// The 7.x host declares no result and ignores it; 8.0 reads an int. 0 suits both.
using LWPanKeyFunc = int (*)(LWPanelID panel, void* userData, LWDualKey key);
using LWPanMouseFunc = void (*)(LWPanelID panel, void* userData, int flags, int x, int y);

// Bits of the mouse flags the panel's mouse callbacks receive.
enum LWMouseFlags : int {
  LWMOUSE_QUAL1 = 0x01,   // first keyboard qualifier held (the list's toggle)
  LWMOUSE_QUAL2 = 0x02,   // second keyboard qualifier held (range, latch release)
  LWMOUSE_LEFT = 0x20,    // 0x20 alone: left button
  LWMOUSE_MIDDLE = 0x40,  // 0x40 alone: middle button; 0x20 | 0x40: right button
  LWMOUSE_DOWN = 0x80,    // a press; absent on a button event: a release
};

// Key codes that the toolkit reads. The host does not say whether Enter
// arrives as 13 or as LWDK_RETURN; the keypad's Enter has a code of its own.
enum LWKeyCode : int {
  LWKEY_ENTER = 13,
  LWKEY_ESC = 27,
  LWDK_RETURN = 0x1022,
  LWDK_PAD_ENTER = 0x1057,
};

// True for every code the host may send for Enter.
constexpr bool lwIsEnterKey(int key) { return key == LWKEY_ENTER || key == LWDK_RETURN || key == LWDK_PAD_ENTER; }

// Flags of open.
enum LWPanelOpenFlags : int {
  LWPANF_BLOCKING = 0x01,     // open returns when the panel closes
  LWPANF_CANCEL = 0x02,
  LWPANF_FRAME = 0x04,
  LWPANF_MOUSETRAP = 0x08,
  LWPANF_PASSALLKEYS = 0x10,  // Enter and Esc reach the key callback; otherwise they close the panel
  LWPANF_ABORT = 0x20,
  LWPANF_NOBUTTONS = 0x40,    // the host adds no buttons of its own
  LWPANF_RESIZE = 0x80,
};

// What attribute 20 points to: on Windows the application instance and the
// panel's window (HANDLE and HWND there).
struct HostDisplayInfo {
  void* instance;
  void* window;
};
static_assert(sizeof(HostDisplayInfo) == lwAbi(8, 16));
static_assert(offsetof(HostDisplayInfo, window) == lwAbi(4, 8));

// Display metrics of the host's screen and text.
struct LWDisplayMetrics {
  int width, height;  // screen size in pixels
  int pixX, pixY;     // pixel aspect: horizontal and vertical parts
  int maxColors;      // colours the screen shows at once
  int depth;          // bits per pixel
  int textHeight;     // height of one line of panel text
  int textAscent;     // from the top of a text line to its baseline
};

// Drawing on a panel, in panel coordinates; colours are RGB or host palette indices.
struct DrawFuncs {
  void (*drawPixel)(LWPanelID panel, int color, int x, int y);
  void (*drawRGBPixel)(LWPanelID panel, int r, int g, int b, int x, int y);
  void (*drawLine)(LWPanelID panel, int color, int x1, int y1, int x2, int y2);
  void (*drawBox)(LWPanelID panel, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h);
  // Etched border; a height of 0 draws an etched horizontal line.
  void (*drawBorder)(LWPanelID panel, int indent, int x, int y, int w, int h);
  int (*textWidth)(LWPanelID panel, const char* text);  // pixels; text is CP932
  void (*drawText)(LWPanelID panel, const char* text, int color, int x, int y);
  const LWDisplayMetrics* (*dispMetrics)();
};

struct LWPanelFuncs {
  // A closed panel; null on failure. `data` is this record itself (given back by
  // PAN_PANFUN); the module's own data goes through LWPAN_USERDATA.
  LWPanelID (*create)(const char* title, void* data);
  void (*destroy)(LWPanelID panel);                          // also destroys its controls
  int (*open)(LWPanelID panel, int flags);                   // LWPanelOpenFlags; 1 when it opened
  // Runs the panel's events: mode 1 blocks until the panel closes, mode 0
  // handles what is pending. Returns 0 while the panel is open, -1 once it is closed.
  int (*handle)(LWPanelID panel, int mode);
  void (*draw)(LWPanelID panel, int mode);                   // repaints the panel (LWControlDrawMode)
  void (*close)(LWPanelID panel);
  void (*get)(LWPanelID panel, int attribute, void* value);  // LWPanelAttribute
  void (*set)(LWPanelID panel, int attribute, void* value);
  // A host control of a type name ("ButtonControl", "FloatControl", ...) at
  // the panel's next free place; null for an unknown name.
  LWControl* (*addControl)(LWPanelID panel, const char* typeName, LWPanControlDesc* desc, const char* label);
  LWControl* (*nextControl)(LWPanelID panel, LWControl* previous);  // null previous: the first; null after the last
  DrawFuncs* drawFuncs;                                      // never null
  void* user_data;                                           // free for the module
  GlobalFunc globalFun;                                      // the module's global lookup, stored by the module (file requesters use it); null until then
};

// A panel's handle answers for the panel still open, and once it has closed.
inline constexpr int LWPAN_HANDLE_OPEN = 0;
inline constexpr int LWPAN_HANDLE_CLOSED = -1;

// Layouts checked against the host: the panel services, their drawing
// functions, the display metrics, the value record and the control descriptor.
#include <cstddef>
static_assert(sizeof(LWValue) == lwAbi(40, 40));
static_assert(offsetof(LWValue, str.buf) == lwAbi(4, 8));
static_assert(offsetof(LWValue, str.bufLen) == lwAbi(8, 16));
static_assert(offsetof(LWValue, intv.value) == lwAbi(4, 4));
static_assert(offsetof(LWValue, flt.value) == lwAbi(8, 8));
static_assert(offsetof(LWValue, ivec.val) == lwAbi(4, 4));
static_assert(offsetof(LWValue, fvec.val) == lwAbi(8, 8));
static_assert(offsetof(LWValue, fvec.defVal) == lwAbi(32, 32));
static_assert(offsetof(LWValue, ptr.ptr) == lwAbi(4, 8));
static_assert(sizeof(LWDisplayMetrics) == lwAbi(32, 32));
static_assert(offsetof(LWDisplayMetrics, height) == lwAbi(4, 4));
static_assert(offsetof(LWDisplayMetrics, textHeight) == lwAbi(24, 24));
static_assert(sizeof(DrawFuncs) == lwAbi(36, 72));
static_assert(offsetof(DrawFuncs, drawRGBBox) == lwAbi(16, 32));
static_assert(offsetof(DrawFuncs, drawBorder) == lwAbi(20, 40));
static_assert(offsetof(DrawFuncs, textWidth) == lwAbi(24, 48));
static_assert(offsetof(DrawFuncs, dispMetrics) == lwAbi(32, 64));
static_assert(sizeof(LWPanelFuncs) == lwAbi(52, 104));
static_assert(offsetof(LWPanelFuncs, destroy) == lwAbi(4, 8));
static_assert(offsetof(LWPanelFuncs, open) == lwAbi(8, 16));
static_assert(offsetof(LWPanelFuncs, handle) == lwAbi(12, 24));
static_assert(offsetof(LWPanelFuncs, draw) == lwAbi(16, 32));
static_assert(offsetof(LWPanelFuncs, close) == lwAbi(20, 40));
static_assert(offsetof(LWPanelFuncs, get) == lwAbi(24, 48));
static_assert(offsetof(LWPanelFuncs, set) == lwAbi(28, 56));
static_assert(offsetof(LWPanelFuncs, addControl) == lwAbi(32, 64));
static_assert(offsetof(LWPanelFuncs, drawFuncs) == lwAbi(40, 80));
static_assert(offsetof(LWPanelFuncs, globalFun) == lwAbi(48, 96));
static_assert(sizeof(LWPanControlDesc) == lwAbi(28, 48));
static_assert(offsetof(LWPanControlDesc, type) == 0);
static_assert(offsetof(LWPanControlDesc, string.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, choice.items) == lwAbi(4, 8));
static_assert(offsetof(LWPanControlDesc, choice.vertical) == lwAbi(8, 16));
static_assert(offsetof(LWPanControlDesc, text.text) == lwAbi(4, 8));
static_assert(offsetof(LWPanControlDesc, range.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, range.min) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, range.max) == lwAbi(12, 12));
static_assert(offsetof(LWPanControlDesc, area.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, area.height) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, lwitem.global) == lwAbi(4, 8));
static_assert(offsetof(LWPanControlDesc, lwitem.itemType) == lwAbi(8, 16));
static_assert(offsetof(LWPanControlDesc, lwitem.list) == lwAbi(12, 24));
static_assert(offsetof(LWPanControlDesc, lwitem.count) == lwAbi(16, 32));
static_assert(offsetof(LWPanControlDesc, lwitem.width) == lwAbi(20, 36));
static_assert(offsetof(LWPanControlDesc, popup.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, popup.countFn) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, popup.nameFn) == lwAbi(12, 16));
static_assert(offsetof(LWPanControlDesc, listbox.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, listbox.visItems) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, listbox.top) == lwAbi(12, 12));
static_assert(offsetof(LWPanControlDesc, listbox.countFn) == lwAbi(16, 16));
static_assert(offsetof(LWPanControlDesc, listbox.nameFn) == lwAbi(20, 24));
static_assert(offsetof(LWPanControlDesc, xpanel.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, xpanel.height) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, xpanel.xpan) == lwAbi(12, 16));
static_assert(offsetof(LWPanControlDesc, tree.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, tree.height) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, tree.countFn) == lwAbi(12, 16));
static_assert(offsetof(LWPanControlDesc, tree.leafFn) == lwAbi(16, 24));
static_assert(offsetof(LWPanControlDesc, tree.infoFn) == lwAbi(20, 32));
static_assert(offsetof(LWPanControlDesc, tree.moveFn) == lwAbi(24, 40));
static_assert(offsetof(LWPanControlDesc, multiList.width) == lwAbi(4, 4));
static_assert(offsetof(LWPanControlDesc, multiList.visItems) == lwAbi(8, 8));
static_assert(offsetof(LWPanControlDesc, multiList.top) == lwAbi(12, 12));
static_assert(offsetof(LWPanControlDesc, multiList.countFn) == lwAbi(16, 16));
static_assert(offsetof(LWPanControlDesc, multiList.nameFn) == lwAbi(20, 24));
static_assert(offsetof(LWPanControlDesc, multiList.colWidth) == lwAbi(24, 32));
static_assert(sizeof(LWPanPopupDesc) == lwAbi(16, 24));
static_assert(offsetof(LWPanPopupDesc, width) == lwAbi(4, 4));
static_assert(offsetof(LWPanPopupDesc, countFn) == lwAbi(8, 8));
static_assert(offsetof(LWPanPopupDesc, nameFn) == lwAbi(12, 16));
