#pragma once
// "LWPanelServices": host panels (windows holding controls), the host's own
// controls, and the drawing the host offers on a panel.

#include <cstdint>

#include "host/lw_types.h"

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
  void* ptr;  // user data, or an event callback (lwPanelValue in host/lw_panel_attribute.h)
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
  void* host;                                                   // the host's own data
};

// Data callbacks of list, popup and tree controls; data is the control's user data.
using LWPanCountFunc = int (*)(void* data);                                  // number of entries
using LWPanNameFunc = const char* (*)(void* data, int index);                // text of an entry
using LWPanCellFunc = const char* (*)(void* data, int row, int column);      // text of a cell
using LWPanColumnWidthFunc = int (*)(void* data, int column);                // pixel width of a column; 0 ends
using LWPanChildCountFunc = int (*)(void* data, void* node);                 // children of a tree node (null: root)
using LWPanChildFunc = void* (*)(void* data, void* node, int index);         // a child of a tree node
using LWPanNodeInfoFunc = const char* (*)(void* data, void* node, int* flags);  // text of a node; flags in and out

// One word of a control descriptor: a number, a pointer or a callback.
union LWPanWord {
  std::intptr_t number;
  const void* pointer;
  GlobalFunc global;
  LWPanCountFunc count;
  LWPanNameFunc name;
  LWPanCellFunc cell;
  LWPanColumnWidthFunc columnWidth;
  LWPanChildCountFunc childCount;
  LWPanChildFunc child;
  LWPanNodeInfoFunc nodeInfo;
};

// Descriptor kinds and the meaning of their words, in order:
//   1 text field       width in characters (text length)
//   2 plain             -
//   3 real, 4 distance  -
//   5 int triple, 6 real triple, 7 distance triple  -
//   8 check box         -
//   9 choice            choices (null-terminated array of texts), mode (0 row, 1 column, 2 pop-down; a popup: width)
//  12 text lines        lines (null-terminated array of texts)
//  15 range             width, minimum, maximum
//  16 item list         global function, item type, 0, 0, width (0: default)
//  18 list              custom popup: width, count, name; list box: width, visible rows, (unset), count, name
//  19 area              width, height
//  20 embedded panel    (unset), (unset), the embedded panel
//  21 tree              width, height, child count, child, node info, 0
//  22 multi-column list width, visible rows, (unset), count, cell, column width
struct LWPanControlDesc {
  int kind;
  LWPanWord words[6];
};

// ---------------------------------------------------------------- panels

// Attribute numbers of a panel. get passes a pointer to the destination; set
// passes ints by address but pointers (title, user data, callbacks) as the
// pointer itself (lwPanelValue in host/lw_panel_attribute.h).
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
  LWPAN_HWND = 20,         // void*, read only: the native window
  LWPAN_KEYUP = 21,        // LWPanKeyFunc, the second key callback
  LWPAN_QUALIFIERS = 22,   // int, read only: LWQUAL_* keys held now
};

using LWPanDrawFunc = void (*)(LWPanelID panel, void* userData, int mode);
using LWPanHookFunc = void (*)(LWPanelID panel, void* userData);
using LWPanKeyFunc = int (*)(LWPanelID panel, void* userData, int key);
using LWPanMouseFunc = void (*)(LWPanelID panel, void* userData, int flags, int x, int y);

// Bits of the mouse flags the panel's mouse callbacks receive.
enum LWMouseFlags : int {
  LWMOUSE_QUAL1 = 0x01,   // first keyboard qualifier held (the list's toggle)
  LWMOUSE_QUAL2 = 0x02,   // second keyboard qualifier held (range, latch release)
  LWMOUSE_LEFT = 0x20,    // 0x20 alone: left button
  LWMOUSE_MIDDLE = 0x40,  // 0x40 alone: middle button; 0x20 | 0x40: right button
  LWMOUSE_DOWN = 0x80,    // a press; absent on a button event: a release
};

// Key codes that the toolkit reads.
enum LWKeyCode : int {
  LWKEY_ENTER = 13,
  LWKEY_ESC = 27,
};

// Flags of open.
enum LWPanelOpenFlags : int {
  LWPANF_BLOCKING = 0x01,   // open returns when the panel closes
  LWPANF_NOBUTTONS = 0x40,  // the host adds no buttons of its own
};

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
struct LWPanDrawFuncs {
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
  LWPanelID (*create)(const char* title, void* data);       // null on failure; data is unused (user data goes through LWPAN_USERDATA)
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
  LWPanDrawFuncs* drawFuncs;                                 // never null
  void* user_data;                                           // free for the module
  GlobalFunc globalFun;                                      // the module may store its global lookup here
};

// A panel's handle answers for the panel still open, and once it has closed.
inline constexpr int LWPAN_HANDLE_OPEN = 0;
inline constexpr int LWPAN_HANDLE_CLOSED = -1;

// Layouts checked against the host: the panel services, their drawing
// functions, the display metrics and the value record. The descriptor record
// below still holds this project's own layout (the host's union is not yet in).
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
static_assert(sizeof(LWPanWord) == sizeof(void*));
static_assert(sizeof(LWPanControlDesc) == 56 && offsetof(LWPanControlDesc, words) == 8);
static_assert(offsetof(LWControl, host) == 3 * sizeof(void*));
static_assert(sizeof(LWDisplayMetrics) == lwAbi(32, 32));
static_assert(offsetof(LWDisplayMetrics, height) == lwAbi(4, 4));
static_assert(offsetof(LWDisplayMetrics, textHeight) == lwAbi(24, 24));
static_assert(sizeof(LWPanDrawFuncs) == lwAbi(36, 72));
static_assert(offsetof(LWPanDrawFuncs, drawRGBBox) == lwAbi(16, 32));
static_assert(offsetof(LWPanDrawFuncs, drawBorder) == lwAbi(20, 40));
static_assert(offsetof(LWPanDrawFuncs, textWidth) == lwAbi(24, 48));
static_assert(offsetof(LWPanDrawFuncs, dispMetrics) == lwAbi(32, 64));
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
