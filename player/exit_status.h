#pragma once
// Exit statuses of the tools' commands.

namespace flexhost {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // output could not be written
inline constexpr int kExitBadInput = 2;  // scene, mesh or module file at fault; nothing written

}  // namespace flexhost
