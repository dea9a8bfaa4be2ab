#pragma once
// The host's generations from 7.0 to 2025 and what each offers a plug-in: the
// current activation versions of the server classes and services, the name
// each generation declares for every global service, and the "Product Info"
// word it reports. Later generations append members to most records; where
// one changed a member in place, its header says so beside the record.

#include <cstdint>

#include "lwsdk/lw_types.h"

enum LWGeneration : int {
  LWGEN_7_0,
  LWGEN_7_5,
  LWGEN_8_0,
  LWGEN_9_6,
  LWGEN_11,
  LWGEN_2015,
  LWGEN_2018,
  LWGEN_2020,
  LWGEN_2025,
  LWGEN_COUNT,
};

inline constexpr const char* LWGENERATION_LABELS[LWGEN_COUNT] = {"7.0",  "7.5",  "8.0",  "9.6", "11",
                                                                 "2015", "2018", "2020", "2025"};

// The current version of each activation a generation offers. Handlers are
// offered from this version downwards, interfaces from 1 upwards.
struct LWGenerationVersions {
  int customObjHandler;
  int displacementHandler;
  int handlerInterface;  // both interface classes
  int colorPicker;
  int panels;
};

inline constexpr LWGenerationVersions LWGENERATION_VERSIONS[LWGEN_COUNT] = {
    {5, 5, 4, 4, 19},  // 7.0
    {5, 5, 4, 4, 19},  // 7.5
    {5, 5, 4, 4, 19},  // 8.0
    {5, 5, 4, 4, 20},  // 9.6
    {5, 5, 4, 5, 21},  // 11
    {6, 5, 4, 6, 21},  // 2015
    {7, 5, 4, 6, 22},  // 2018
    {8, 6, 5, 6, 23},  // 2020
    {8, 6, 5, 6, 23},  // 2025
};

// From 2015 the host reads the texts a plug-in hands it (panel titles and
// labels, raster text, custom-object text, picker titles) as UTF-8; before,
// in the system code page.
inline constexpr bool lwReadsUtf8(LWGeneration generation) { return generation >= LWGEN_2015; }

// One global service: the name each generation declares for it, null where
// that generation has none. The first entry a plug-in of the 7.5 years asks for
// is the 7.5 column.
struct LWGlobalNames {
  const char* byGeneration[LWGEN_COUNT];
};

inline constexpr LWGlobalNames LWGLOBAL_NAME_TABLE[] = {
    {{"LW Item Info 3", "LW Item Info 3", "LW Item Info 3", "LW Item Info 5", "LW Item Info 6", "LW Item Info 8",
      "LW Item Info 8", "LW Item Info 9", "LW Item Info 9"}},
    {{"LW Object Info 4", "LW Object Info 4", "LW Object Info 5", "LW Object Info 7", "LW Object Info 9",
      "LW Object Info 10", "LW Object Info 12", "LW Object Info 14", "LW Object Info 14"}},
    {{"LW Scene Info 3", "LW Scene Info 3", "LW Scene Info 4", "LW Scene Info 6", "LW Scene Info 9",
      "LW Scene Info 10", "LW Scene Info 11", "LW Scene Info 12", "LW Scene Info 12"}},
    {{"LW Time Info", "LW Time Info", "LW Time Info", "LW Time Info", "LW Time Info", "LW Time Info", "LW Time Info",
      "LW Time Info", "LW Time Info"}},
    {{"LW Interface Info 3", "LW Interface Info 3", "LW Interface Info 4", "LW Interface Info 7",
      "LW Interface Info 7", "LW Interface Info 7", "LW Interface Info 7", "LW Interface Info 8",
      "LW Interface Info 8"}},
    {{nullptr, "LW Viewport Info", "LW Viewport Info", "LW Viewport Info 4", "LW Viewport Info 5",
      "LW Viewport Info 7", "LW Viewport Info 8", "LW Viewport Info 9", "LW Viewport Info 9"}},
    {{"Scene Objects 4", "Scene Objects 4", "Scene Objects 4", "Scene Objects 6", "Scene Objects 7",
      "Scene Objects 7", "Scene Objects 8", "Scene Objects 9", "Scene Objects 9"}},
    {{"LW Image List 3", "LW Image List 3", "LW Image List 4", "LW Image List 6", "LW Image List 6",
      "LW Image List 6", "LW Image List 8", "LW Image List 9", "LW Image List 9"}},
    {{"Info Messages 2", "Info Messages 2", "Info Messages 2", "Info Messages 2", "Info Messages 3",
      "Info Messages 3", "Info Messages 3", "Info Messages 4", "Info Messages 4"}},
    {{"Animation Envelopes", "Animation Envelopes", "Animation Envelopes", "Animation Envelopes",
      "Animation Envelopes", "Animation Envelopes 2", "Animation Envelopes 2", "Animation Envelopes 4",
      "Animation Envelopes 4"}},
    {{"LWVParmFuncs 2", "LWVParmFuncs 2", "LWVParmFuncs 2", "LWVParmFuncs 2", "LWVParmFuncs 2", "LWVParmFuncs 2",
      "LWVParmFuncs 3", "LWVParmFuncs 4", "LWVParmFuncs 4"}},
    {{"LWPanelServices", "LWPanelServices", "LWPanelServices", "LWPanelServices", "LWPanelServices 2",
      "LWPanelServices 2", "LWPanelServices 2", "LWPanelServices 3", "LWPanelServices 3"}},
    {{"RasterServices", "RasterServices", "RasterServices", "RasterServices", "RasterServices", "RasterServices 2",
      "RasterServices 2", "RasterServices 4", "RasterServices 4"}},
    {{"ContextMenuServices", "ContextMenuServices", "ContextMenuServices", "ContextMenuServices",
      "ContextMenuServices", "ContextMenuServices", "ContextMenuServices", "ContextMenuServices 2",
      "ContextMenuServices 2"}},
    {{"LWXPanel", "LWXPanel", "LWXPanel", "LWXPanel", "LWXPanel 2", "LWXPanel 2", "LWXPanel 2", "LWXPanel 3",
      "LWXPanel 3"}},
    {{"Global Memory", "Global Memory", "Global Memory", "Global Memory", "Global Memory", "Global Memory",
      "Global Memory", "Global Memory", "Global Memory"}},
    {{"Instance Update", "Instance Update", "Instance Update", "Instance Update", "Instance Update",
      "Instance Update", "Instance Update", "Instance Update", "Instance Update"}},
    {{"Color Picker", "Color Picker", "Color Picker", "Color Picker", "Color Picker", "Color Picker", "Color Picker",
      "Color Picker", "Color Picker"}},
    // Documented only before 2018, declared from 2018, kept as "legacy" beside
    // a second version from 2020; every generation serves it.
    {{"LW Command Interface", "LW Command Interface", "LW Command Interface", "LW Command Interface",
      "LW Command Interface", "LW Command Interface", "LW Command Interface", "LW Command Interface",
      "LW Command Interface"}},
    {{"Product Info", "Product Info", "Product Info", "Product Info", "Product Info", "Product Info",
      "Product Info", "Product Info", "Product Info"}},
};

// The row of a service by the name the 7.5 generation gives it; null for a
// name the table does not hold.
inline constexpr const LWGlobalNames* lwGlobalNames(const char* name75) {
  for (const LWGlobalNames& row : LWGLOBAL_NAME_TABLE) {
    const char* a = row.byGeneration[LWGEN_7_5];
    const char* b = name75;
    while (*a != '\0' && *a == *b) {
      ++a;
      ++b;
    }
    if (*a == *b) return &row;
  }
  return nullptr;
}

// "Product Info": the global function's answer, cast to an integer, is the
// word itself (no record).
inline constexpr const char* LWPRODUCTINFO_GLOBAL = "Product Info";
inline constexpr unsigned int LWINF_PRODUCT = 0x0000000Fu;   // 1 LightWave, 2 Inspire, 4 other
inline constexpr unsigned int LWINF_BUILD = 0x0000FFF0u;     // >> 4
inline constexpr unsigned int LWINF_MINOR = 0x000F0000u;     // >> 16
inline constexpr unsigned int LWINF_MAJOR = 0x00F00000u;     // >> 20
inline constexpr unsigned int LWINF_MODELYEAR = 0x3F000000u; // >> 24, + 2015; valid when major is 15
inline constexpr unsigned int LWINF_PRODLW = 1u;

inline constexpr int lwInfoMajor(std::uint32_t word) { return static_cast<int>((word & LWINF_MAJOR) >> 20); }
inline constexpr int lwInfoMinor(std::uint32_t word) { return static_cast<int>((word & LWINF_MINOR) >> 16); }
inline constexpr int lwInfoModelYear(std::uint32_t word) {
  return lwInfoMajor(word) == 15 ? static_cast<int>((word & LWINF_MODELYEAR) >> 24) + 2015 : 0;
}
