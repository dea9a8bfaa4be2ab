#pragma once
// "Color Picker": the host's colour dialog. The global lookup returns the
// picker function itself, not a record of functions.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWCOLORACTIVATEFUNC_GLOBAL = "Color Picker";
inline constexpr int LWCOLORPICK_VERSION = 4;  // 7.0 to 9.6; 11 has 5, 2015 on 6
inline constexpr int LWCOLORPICK_VERSION_V6 = 6;

// (data of the request, the colour being shown as three floats 0-1): the host
// calls it while the user tries colours. May be null.
using LWHotColorFunc = void (*)(void* data, float r, float g, float b);

// What the picker is asked and answers in: result > 0 when the user
// confirmed, 0 when cancelled; red, green and blue in 0-1 are the colour
// shown first and the colour chosen after.
struct LWColorPickLocal {
  int result;
  const char* title;  // CP932
  float red, green, blue;
  void* data;
  LWHotColorFunc hotFunc;
};

// From picker version 6 (2015 on) the request ends with the name of the
// colour space the colours are in (UTF-8; null for the host's default). Hosts
// answer only their own picker version.
struct LWColorPickLocalV6 {
  int result;
  const char* title;  // UTF-8
  float red, green, blue;
  void* data;
  LWHotColorFunc hotFunc;
  const char* colorSpace;
};

// (version, request) -> 0 when the request was understood.
using LWColorActivateFunc = int (*)(int version, LWColorPickLocal* local);

static_assert(sizeof(LWColorPickLocal) == lwAbi(28, 48));
static_assert(offsetof(LWColorPickLocal, title) == lwAbi(4, 8));
static_assert(offsetof(LWColorPickLocal, red) == lwAbi(8, 16));
static_assert(offsetof(LWColorPickLocal, blue) == lwAbi(16, 24));
static_assert(offsetof(LWColorPickLocal, data) == lwAbi(20, 32));
static_assert(offsetof(LWColorPickLocal, hotFunc) == lwAbi(24, 40));
static_assert(sizeof(LWColorPickLocalV6) == lwAbi(32, 56));
static_assert(offsetof(LWColorPickLocalV6, hotFunc) == lwAbi(24, 40));
static_assert(offsetof(LWColorPickLocalV6, colorSpace) == lwAbi(28, 48));
