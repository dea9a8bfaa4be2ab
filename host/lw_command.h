#pragma once
// "LW Command Interface": runs one command text as a user's macro would.

inline constexpr const char* LWCOMMANDINTERFACE_GLOBAL = "LW Command Interface";

struct LWCommandInterface {
  // Runs one command on the current selection; it has acted when the call
  // returns. Non-zero when the host accepted it. Never null.
  int (*evaluate)(const char* command);
};
