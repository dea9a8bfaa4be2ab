/*
 * Maps each standard type code to what the host needs to build that control: the host's type name,
 * the descriptor kind, where each of up to six descriptor fields comes from, and the code the
 * control keeps. Aliases keep their base code; for example, 0x10010003 keeps 0x10010001 and
 * 0x10020108 keeps 0x10020107. The value kind is not stored and comes from the code itself:
 * 0x10020107 >> 16 & 0xf is 2, a real. findStandardKind is the only lookup, a scan that ends at
 * the null-host-type entry.
 */
#include "panel/standard_kinds.h"

namespace {

// A field fixed by the table rather than by the ControlDesc; for example, the AngleControl entry
// gives k(0) and k(360) after an unset field. The number rides in constant, which every other
// source leaves at 0.
constexpr KindWordSource k(int value) { return {KindWord::Constant, value}; }
// Same as a value-initialized KindWordSource, so an entry that lists fewer than six words, or
// `{}`, has every remaining field unset.
constexpr KindWordSource unset{KindWord::Unset, 0};
// w10 and w11 take the ControlDesc width and height words; the direct constructor passes its width
// and height arguments in their place.
constexpr KindWordSource w10{KindWord::Width, 0};
constexpr KindWordSource w11{KindWord::Height, 0};
constexpr KindWordSource w16{KindWord::Word16, 0};
constexpr KindWordSource w17{KindWord::Word17, 0};
// Word 16 read as a list of text lines, given as an empty list when the word is null, so
// TextControl never gets a null list.
constexpr KindWordSource lines{KindWord::TextLines, 0};
// The remaining sources are filled with StandardControl's static data adapters, which put each
// host question to the owner's event handler through ask. ListBoxControl, for example, gets count
// and name, so the host calls dataCount and dataName.
constexpr KindWordSource count{KindWord::Count, 0};
constexpr KindWordSource name{KindWord::Name, 0};
constexpr KindWordSource cell{KindWord::Cell, 0};
constexpr KindWordSource columnWidth{KindWord::ColumnWidth, 0};
constexpr KindWordSource nodeInfo{KindWord::NodeInfo, 0};
constexpr KindWordSource childCount{KindWord::ChildCount, 0};
constexpr KindWordSource child{KindWord::Child, 0};

}  // namespace

// type code, host control, descriptor kind, descriptor words, code kept
constinit const StandardKind kStandardKinds[] = {
    {0x10000601, "ButtonControl", 2, {}, 0x10000601},
    {0x10000602, "ButtonControl", 19, {w10, k(0)}, 0x10000602},
    {0x10000c01, "TextControl", 12, {lines}, 0x10000c01},
    {0x10000c02, "AreaControl", 19, {w10, w11}, 0x10000c02},
    {0x10000c03, "PaletteControl", 15, {w10, w11}, 0x10000c03},
    {0x10000c04, "OpenGLControl", 19, {w10, w11}, 0x10000c04},
    {0x10000c05, "CanvasControl", 19, {w10, w11}, 0x10000c05},
    {0x10000c06, "BorderControl", 19, {w10, w11}, 0x10000c06},
    {0x10000e01, "XPanelControl", 20, {unset, unset, w16}, 0x10000e01},
    {0x10010001, "NumControl", 2, {}, 0x10010001},
    {0x10010003, "NumControl", 2, {}, 0x10010001},
    {0x10010401, "ChoiceControl", 9, {w16, k(0)}, 0x10010401},
    {0x10010402, "ChoiceControl", 9, {w16, k(1)}, 0x10010402},
    {0x10010403, "TabChoiceControl", 9, {w16, k(0)}, 0x10010403},
    {0x10010501, "PopupControl", 9, {w16}, 0x10010501},
    {0x10010502, "PopupControl", 9, {w16, w10}, 0x10010502},
    {0x10010503, "CustomPopupControl", 18, {w10, count, name}, 0x10010503},
    {0x10010504, "PopDownControl", 9, {w16, k(2)}, 0x10010504},
    {0x10010701, "BoolControl", 8, {}, 0x10010701},
    {0x10010702, "BoolButtonControl", 8, {}, 0x10010702},
    {0x10010703, "BoolButtonControl", 19, {w10, k(0)}, 0x10010703},
    {0x10010801, "SliderControl", 15, {w10, w16, w17}, 0x10010801},
    {0x10010802, "VSlideControl", 15, {w10, w16, w17}, 0x10010802},
    {0x10010803, "HSlideControl", 15, {w10, w16, w17}, 0x10010803},
    {0x10010804, "UnboundSlideControl", 15, {w10, w16, w17}, 0x10010804},
    {0x10010805, "MiniSliderControl", 15, {w10, w16, w17}, 0x10010805},
    {0x10010d01, "ListBoxControl", 18, {w10, w11, unset, count, name}, 0x10010d01},
    {0x10010d02, "MultiListBoxControl", 22, {w10, w11, unset, count, cell, columnWidth}, 0x10010d02},
    {0x10020101, "FloatControl", 3, {}, 0x10020101},
    {0x10020103, "FloatControl", 3, {}, 0x10020101},
    {0x10020107, "FloatControl", 4, {}, 0x10020107},
    {0x10020108, "FloatControl", 4, {}, 0x10020107},
    {0x1002010a, "AngleControl", 15, {unset, k(0), k(360)}, 0x1002010a},
    {0x10030201, "EditControl", 1, {w10}, 0x10030201},
    {0x10030a01, "FileControl", 1, {w10}, 0x10030a01},
    {0x10030a02, "FileButtonControl", 1, {w10}, 0x10030a02},
    {0x10030a03, "LoadControl", 1, {w10}, 0x10030a03},
    {0x10030a04, "LoadButtonControl", 1, {w10}, 0x10030a04},
    {0x10030a05, "SaveControl", 1, {w10}, 0x10030a05},
    {0x10030a06, "SaveButtonControl", 1, {w10}, 0x10030a06},
    {0x10030a07, "DirControl", 1, {w10}, 0x10030a07},
    {0x10030a08, "DirButtonControl", 1, {w10}, 0x10030a08},
    {0x10040301, "LWListControl", 16, {w16, w17, k(0), k(0), k(0)}, 0x10040301},
    {0x10040302, "LWListControl", 16, {w16, w17, k(0), k(0), w10}, 0x10040302},
    {0x10040303, "LWPickListControl", 16, {w16, w17, k(0), k(0), w10}, 0x10040303},
    {0x10050304, "ChannelControl", 19, {w10, w11}, 0x10050304},
    {0x10060d03, "TreeControl", 21, {w10, w11, childCount, child, nodeInfo, k(0)}, 0x10060d03},
    {0x10070109, "PercentControl", 15, {unset, k(0), k(100)}, 0x10070109},
    {0x10110003, "VecControl", 5, {}, 0x10110003},
    {0x10110901, "RGBControl", 5, {}, 0x10110901},
    {0x10110902, "MiniRGBControl", 5, {}, 0x10110902},
    {0x10110903, "MiniHSVControl", 5, {}, 0x10110903},
    {0x10110904, "RGBVecControl", 5, {}, 0x10110904},
    {0x10110b01, "DragButtonControl", 19, {w10, w16}, 0x10110b01},
    {0x10110b02, "DragButtonControl", 19, {k(0), k(-1)}, 0x10110b02},
    {0x10110b03, "DragButtonControl", 19, {k(-1), k(0)}, 0x10110b03},
    {0x10110b04, "DragAreaControl", 19, {w10, w11}, 0x10110b04},
    {0x10120104, "FVecControl", 6, {}, 0x10120104},
    {0x10120106, "FVecControl", 7, {}, 0x10120106},
    {0x11010002, "NumInfoControl", 2, {}, 0x11010002},
    {0x11020102, "FloatInfoControl", 3, {}, 0x11020102},
    {0x11030202, "InfoControl", 1, {w10}, 0x11030202},
    {0x11110004, "VecInfoControl", 5, {}, 0x11110004},
    {0x11120105, "FVecInfoControl", 6, {}, 0x11120105},
    {0, nullptr, 0, {}, 0},
};

// A linear scan over the whole table, so its order only matters if two entries share a code, and
// then the first one wins. An alias code finds its own entry, whose keptCode names the base.
const StandardKind* findStandardKind(int typeCode) {
  // The loop tests the sentinel's null hostType before comparing codes, so findStandardKind(0)
  // returns null and never the terminating entry.
  for (const StandardKind* kind = kStandardKinds; kind->hostType != nullptr; ++kind) {
    if (kind->typeCode == typeCode) {
      return kind;
    }
  }
  // Any code without an entry, such as 0x10010002, gives null, and host creation then fails for
  // that code.
  return nullptr;
}
