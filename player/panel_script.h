#pragma once
// A panel script: what a user does to an open panel and its dialogs, step by
// step, for `flexhost panel` (docs/panel-script.md describes the file).
//
// The host knows its own controls by their labels. The module's own controls
// are pictures it draws on the panel, so the host finds those by the text
// drawn on them (a tab, a button caption), or the script clicks at panel
// coordinates, as a user looking at the panel would.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/vec3.h"

namespace flexhost {

enum class StepKind {
  Press,     // a host control by label, else the drawn text
  Click,     // panel coordinates
  Drag,      // panel coordinates, pressed at the first point, released at the second
  Type,      // text into whatever has the keyboard
  Keystroke,  // one key code
  Enter,     // a host entry field: click into it, type, Enter
  Choose,    // entry of a host choice, popup or list
  Menu,      // the answer to the context menu the step before showed
  Answer,    // the answer to the question the step before asked
  Wait,      // milliseconds on the host's clock
  Close,     // the user closes the topmost panel
  Open,      // the host's options entry again (after a close)
  Frame,     // the host's time slider
  MoveItem,  // the host's move, rotate and size tools with a key at the current frame
  Envelope,  // keys in the envelope editor that the last "E" opened
};

struct StepKey {
  double frame = 0.0;
  double value = 0.0;
};

struct ScriptStep {
  StepKind kind = StepKind::Press;
  std::string place;  // "steps[3]": where the step stands in the file, for messages
  std::string label;  // Press, Enter, Choose: the control's label or the drawn text
  std::string beside;  // Press: the drawn text must stand on the row of this text
  int nth = 1;         // Press: the nth match in reading order
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int button = 0;      // 0 left, 1 middle, 2 right
  int qualifiers = 0;  // LWMOUSE_QUAL1 (shift) | LWMOUSE_QUAL2 (control)
  std::string text;    // Type, Enter, Menu by text
  int number = 0;      // Keystroke code, Choose entry, Menu entry (-1 cancels), Wait ms, Frame, Enter component
  bool ok = true;      // Answer
  std::string item;    // MoveItem: the item's name (as the saved scene names it)
  std::optional<Vec3> position, rotation, scale;  // MoveItem; rotation in degrees
  std::vector<StepKey> keys;  // Envelope
  bool picture = true;  // write the panels' pictures after the step
};

struct PanelScript {
  std::filesystem::path file;
  std::vector<ScriptStep> steps;
};

// Throws SceneError, one line naming the file and the place of the problem.
PanelScript readPanelScript(const std::filesystem::path& file);
PanelScript readPanelScriptText(const std::string& text, const std::filesystem::path& file);

}  // namespace flexhost
