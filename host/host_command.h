#pragma once
// HostCommand: formats one command text and hands it to the host's
// "LW Command Interface". Every scene change of the module goes through here.

#include <string>

#include "lwsdk/lw_command.h"
#include "lwsdk/lw_types.h"

// Text from users or the scene (item names) made safe for a command line:
// every byte below 0x20 and 0x7F becomes a blank, so a name can never end the
// command or start another; null gives the empty text.
std::string commandSafeText(const char* text);

class HostCommand {
 public:
  // Degrees per radian: the host takes rotations in degrees.
  static constexpr double kDegreesPerRadian = 57.29577951308232;

  HostCommand() = default;
  explicit HostCommand(GlobalFunc global) { bind(global); }

  // Stores the global function and looks up "LW Command Interface" (mode 0);
  // a null global function leaves the sender without a command function.
  void bind(GlobalFunc global);

  // Formats the text and runs it; the host's result. Without the command
  // function: 0, and nothing is formatted. The text is never cut.
  [[gnu::format(printf, 2, 3)]] int send(const char* format, ...);

  bool available() const { return commandFunction_ != nullptr; }
  GlobalFunc globalFunction() const { return global_; }
  const std::string& text() const { return text_; }  // the last text sent

  // The module's command texts, one helper each.
  int selectItem(LWItemID item);      // "SelectItem %x": the item becomes the whole selection
  int addToSelection(LWItemID item);  // "AddToSelection %x"
  int addNull(const char* name);      // "AddNull %s" with the name made safe
  int parentItem(LWItemID parent);    // "ParentItem %x": parents the selected item
  // Numbers go with six decimals and a point in any locale ("%f" of the C locale).
  int position(double x, double y, double z);  // "Position %f %f %f"
  // "Rotation %f %f %f": heading, pitch, bank given in radians, sent in degrees.
  int rotation(double heading, double pitch, double bank);
  int scale(double x, double y, double z);     // "Scale %f %f %f"
  int createKey(LWTime time);                  // "CreateKey %f", time in seconds
  int itemColor(int colorIndex);               // "ItemColor %d"
  int clearSelected();                         // "ClearSelected": deletes the selected items
  int applyServer(const char* className, const char* serverName);  // "ApplyServer %s %s"
  int clone(int count);                        // "Clone %d": clones the selected item
  int goToFrame(int frame);                    // "GoToFrame %d"

 private:
  int sendVector(const char* name, double x, double y, double z);  // "name x y z"

  GlobalFunc global_ = nullptr;
  LWCommandFunc* commandFunction_ = nullptr;
  std::string text_;
};
