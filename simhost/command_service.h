#pragma once
// "LW Command Interface": runs command texts on the current selection.

#include "lwsdk/lw_command.h"

namespace simhost {

class Host;

class CommandService {
 public:
  // The global lookup hands out the command function itself.
  const void* record() const { return reinterpret_cast<const void*>(&CommandService::evaluate); }

 private:
  static LWCommandFunc evaluate;
};

// Parses and runs one command text against the host; 1 when it acted, 0 when
// it was rejected (malformed, unknown command or item, nothing selected). A
// rejected command changes nothing.
int executeCommand(Host& host, const char* text);

}  // namespace simhost
