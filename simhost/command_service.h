#pragma once
// "LW Command Interface": runs command texts on the current selection.

#include "host/lw_command.h"

namespace simhost {

class Host;

class CommandService {
 public:
  CommandService();
  const LWCommandInterface* record() const { return &record_; }

 private:
  LWCommandInterface record_{};
};

// Parses and runs one command text against the host; 1 when it acted, 0 when
// it was rejected (malformed, unknown command or item, nothing selected). A
// rejected command changes nothing.
int executeCommand(Host& host, const char* text);

}  // namespace simhost
