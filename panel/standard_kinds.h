#pragma once
// The host's own controls that StandardControl wraps: for each type code the
// host control's type name, its descriptor kind, where each field of the
// kind's descriptor variant comes from (in the variant's order after its
// type), and the code the control keeps (aliases keep their base code).

// Layout of a standard type code: bit 24 read-only display, bits 20-23
// non-zero for three components, bits 16-19 value kind.
enum StandardValueKind : int {
  VALUE_NONE = 0,     // buttons, areas, texts, panels
  VALUE_INT = 1,      // int, or three ints
  VALUE_REAL = 2,     // double, or three doubles
  VALUE_TEXT = 3,     // text of the control's text length
  VALUE_ITEM = 4,     // int
  VALUE_CHANNEL = 5,  // int
  VALUE_NODE = 6,     // int
  VALUE_PERCENT = 7,  // double fraction; the host control shows it x 100
};

inline int valueKindOf(int typeCode) { return (typeCode >> 16) & 0xf; }
inline bool isVectorKind(int typeCode) { return ((typeCode >> 20) & 0xf) != 0; }

// Standard codes the toolkit names in its own code.
enum StandardKindCode : int {
  STANDARD_BUTTON = 0x10000602,
  STANDARD_TEXT = 0x10000c01,
  STANDARD_NUM = 0x10010001,
  STANDARD_CUSTOM_POPUP = 0x10010503,
  STANDARD_BOOL = 0x10010701,
  STANDARD_LIST_BOX = 0x10010d01,
  STANDARD_MULTI_LIST_BOX = 0x10010d02,
  STANDARD_FLOAT = 0x10020101,
  STANDARD_DISTANCE = 0x10020107,
  STANDARD_ANGLE = 0x1002010a,
  STANDARD_EDIT = 0x10030201,
  STANDARD_ITEM_LIST = 0x10040301,
  STANDARD_TREE = 0x10060d03,
  STANDARD_PERCENT = 0x10070109,
  STANDARD_VECTOR = 0x10110003,
  STANDARD_FLOAT_VECTOR = 0x10120104,
  STANDARD_DISTANCE_VECTOR = 0x10120106,
  STANDARD_INFO = 0x11030202,
};

// Where one host descriptor field comes from.
enum class KindWord : unsigned char {
  Unset,        // the host is given no value (left 0)
  Constant,     // the entry's constant
  Width,        // ControlDesc word 10
  Height,       // ControlDesc word 11
  Word16,       // ControlDesc word 16
  Word17,       // ControlDesc word 17
  TextLines,    // word 16; an empty list when null
  Count,        // data adapters of StandardControl
  Name,
  Cell,
  ColumnWidth,
  NodeInfo,
  ChildCount,
  Child,
};

struct KindWordSource {
  KindWord source = KindWord::Unset;
  int constant = 0;
};

struct StandardKind {
  int typeCode;
  const char* hostType;    // the host's control type name
  int descriptorKind;      // LWPanControlDesc::type
  KindWordSource words[6];  // the variant's fields after its type
  int keptCode;            // the code the control reads back
};

// The entry for a type code, or null when the table has none.
const StandardKind* findStandardKind(int typeCode);

// The whole table, for tools that list the kinds; ends with a null host type.
extern const StandardKind kStandardKinds[];
