#pragma once
// "Info Messages 2": message boxes for the user. Texts are CP932; a second
// line may be null. Every function is never null.

#include "lwsdk/lw_types.h"

inline constexpr const char* LWMESSAGEFUNCS_GLOBAL = "Info Messages 2";

struct LWMessageFuncs {
  void (*info)(const char* line1, const char* line2);     // information box
  void (*error)(const char* line1, const char* line2);    // error box
  void (*warning)(const char* line1, const char* line2);  // warning box
  // OK/Cancel question with a title and two lines: 1 for OK, 0 for Cancel.
  int (*okCancel)(const char* title, const char* line1, const char* line2);
  int (*yesNo)(const char* title, const char* line1, const char* line2);     // Yes 1, No 0
  int (*yesNoCan)(const char* title, const char* line1, const char* line2);  // Yes 2, No 1, Cancel 0
  int (*yesNoAll)(const char* title, const char* line1, const char* line2);  // Yes to all 3, Yes 2, No 1, Cancel 0
};

static_assert(sizeof(LWMessageFuncs) == lwAbi(28, 56));
static_assert(offsetof(LWMessageFuncs, error) == lwAbi(4, 8));
static_assert(offsetof(LWMessageFuncs, okCancel) == lwAbi(12, 24));
static_assert(offsetof(LWMessageFuncs, yesNoAll) == lwAbi(24, 48));
