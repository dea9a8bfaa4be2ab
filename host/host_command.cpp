/*
 * Builds host command lines and passes them to the command function found at bind. send measures
 * the formatted text first, grows the kept buffer to fit and sends the text whole. The helpers
 * only choose the format, convert radians to degrees or blank control bytes in names before
 * sending.
 */
#include "host/host_command.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "host/host_globals.h"
#include "settings/number_text.h"
#include "settings/safe_text.h"

std::string commandSafeText(const char* text) {
  std::string safe = textOrEmpty(text);
  blankControlBytes(safe);
  return safe;
}

void HostCommand::bind(GlobalFunc global) {
  global_ = global;
  // Cleared before the lookup, so rebinding with a null global leaves the sender unavailable
  // rather than holding the old function.
  commandFunction_ = nullptr;
  if (global == nullptr) {
    return;
  }
  // The global is the command function itself, not a record holding it.
  commandFunction_ = reinterpret_cast<LWCommandFunc*>(lookUpGlobal(global, LWCOMMANDINTERFACE_GLOBAL));
}

int HostCommand::send(const char* format, ...) {
  if (commandFunction_ == nullptr || format == nullptr) {
    return 0;
  }
  std::va_list args;
  va_start(args, format);
  std::va_list sizing;
  // A va_list that vsnprintf has consumed cannot be reused, so the measuring pass runs on a copy
  // and the writing pass on the original.
  va_copy(sizing, args);
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length < 0) {
    va_end(args);
    return 0;
  }
  // A cut command would mean something else, so the buffer grows to fit; when
  // it cannot, the command is not sent at all.
  try {
    // For "Clone %d" with 3 the length is 7: the string holds 7 characters, and the write below
    // passes 8 so that the terminating null lands in the string's own terminator slot.
    text_.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    va_end(args);
    text_.clear();
    return 0;
  }
  std::vsnprintf(text_.data(), text_.size() + 1, format, args);
  va_end(args);
  return commandFunction_(text_.c_str());
}

int HostCommand::sendVector(const char* name, double x, double y, double z) {
  return send("%s %s %s %s", name, fixedText(x).c_str(), fixedText(y).c_str(), fixedText(z).c_str());
}

int HostCommand::selectItem(LWItemID item) { return send("SelectItem %x", itemIdValue(item)); }

int HostCommand::addToSelection(LWItemID item) { return send("AddToSelection %x", itemIdValue(item)); }

int HostCommand::addNull(const char* name) {
  // Checked first, so no safe name is built when the command would not be sent.
  if (!available()) {
    return 0;
  }
  return send("AddNull %s", commandSafeText(name).c_str());
}

int HostCommand::parentItem(LWItemID parent) { return send("ParentItem %x", itemIdValue(parent)); }

int HostCommand::position(double x, double y, double z) { return sendVector("Position", x, y, z); }

int HostCommand::rotation(double heading, double pitch, double bank) {
  // A heading of pi/2 radians is sent as 90 degrees.
  return sendVector("Rotation", heading * kDegreesPerRadian, pitch * kDegreesPerRadian, bank * kDegreesPerRadian);
}

int HostCommand::scale(double x, double y, double z) { return sendVector("Scale", x, y, z); }

int HostCommand::createKey(LWTime time) { return send("CreateKey %s", fixedText(time).c_str()); }

int HostCommand::itemColor(int colorIndex) { return send("ItemColor %d", colorIndex); }

int HostCommand::clearSelected() { return send("ClearSelected"); }

int HostCommand::applyServer(const char* className, const char* serverName) {
  if (!available()) {
    return 0;
  }
  return send("ApplyServer %s %s", commandSafeText(className).c_str(), commandSafeText(serverName).c_str());
}

int HostCommand::clone(int count) { return send("Clone %d", count); }

int HostCommand::goToFrame(int frame) { return send("GoToFrame %d", frame); }
