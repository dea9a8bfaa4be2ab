#pragma once
// "LW Command Interface": runs one command text as a user's macro would. The
// global lookup returns this function itself, not a record: cast the result
// and call it. Never during rendering, and never to remove the calling
// server or its item.

inline constexpr const char* LWCOMMANDINTERFACE_GLOBAL = "LW Command Interface";

// (command name and arguments separated by blanks) -> non-zero when the host
// ran it; it has acted when the call returns.
using LWCommandFunc = int(const char* command);
