#pragma once
// "Info Messages 2": message boxes for the user.

inline constexpr const char* LWMESSAGEFUNCS_GLOBAL = "Info Messages 2";

struct LWMessageFuncs {
  void (*error)(const char* line1, const char* line2);  // error box; line2 may be null; never null
  // OK/Cancel question with a title and two lines (line2 may be null);
  // non-zero when the user chose OK. Never null.
  int (*okCancel)(const char* title, const char* line1, const char* line2);
};
