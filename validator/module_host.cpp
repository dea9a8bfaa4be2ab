/*
 * Helpers the checks share around a simhost::Host: loading the module, reading an instance's used
 * items through its server's useItems callback, saving with format checks, scanning the host log
 * for module faults, and formatting failure text. Failures go through CheckContext::fail, so one
 * call can report several faults while the check goes on. caption returns a locator that the panel
 * input calls later, and it searches the picture drawn at that time. hexId gives an item in the
 * form host commands take.
 */
#include "validator/module_host.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "render/drawn_text.h"
#include "simhost/module_loader.h"
#include "simhost/panel.h"

namespace flexhost::validate {

// On failure, the host's error text is appended to the message.
bool loadInto(simhost::Host& host, CheckContext& context) {
  if (host.loadModule(context.modulePath())) {
    return true;
  }
  context.fail("cannot load the module: " + host.error());
  return false;
}

std::vector<LWItemID> usedItems(simhost::Host& host, LWInstance instance) {
  std::vector<LWItemID> items;
  simhost::AppliedServer* applied = host.applied(instance);
  // When no applied server is found, or the server has no useItems callback, the result is an
  // empty list.
  if (applied == nullptr || applied->server->item.useItems == nullptr) {
    return items;
  }
  const LWItemID* list = applied->server->item.useItems(instance);
  // The list ends at the first null entry, and a null list counts as empty.
  for (std::size_t i = 0; list != nullptr && list[i] != nullptr; ++i) {
    items.push_back(list[i]);
  }
  return items;
}

std::vector<std::string> saveChecked(simhost::Host& host, LWInstance instance, CheckContext& context,
                                     const std::string& label) {
  std::vector<std::string> faults;
  std::vector<std::string> lines = host.saveInstance(instance, &faults);
  for (const std::string& fault : faults) {
    context.fail(label + ": save: " + fault);
  }
  // An empty save also counts as lacking the terminator.
  if (lines.empty() || lines.back() != "End All") {
    context.fail(label + ": the saved text does not end with \"End All\"");
  }
  // Only the first line longer than 255 bytes is reported; then the scan stops.
  for (const std::string& line : lines) {
    if (line.size() > 255) {
      context.fail(label + ": a saved line holds " + std::to_string(line.size()) + " bytes: " + printable(line));
      break;
    }
  }
  return lines;
}

void expectNoModuleFaults(simhost::Host& host, std::size_t logFrom, CheckContext& context, const std::string& label) {
  const auto& entries = host.logEntries();
  // logFrom lets a check skip entries logged before the step it tests; only entries of kind
  // "module" count.
  for (std::size_t i = logFrom; i < entries.size(); ++i) {
    if (entries[i].kind == "module") {
      context.fail(label + ": the host saw a module fault: " + entries[i].text);
    }
  }
}

std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    ++i;
  }
  const std::string left = i < a.size() ? "\"" + printable(a[i]) + "\"" : std::string("(no line)");
  const std::string right = i < b.size() ? "\"" + printable(b[i]) + "\"" : std::string("(no line)");
  return "line " + std::to_string(i + 1) + ": " + left + " then " + right;
}

std::string printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // The length is checked before each byte, so an escape can take the text to 83 bytes before
    // the cut. "..." is added only when bytes remain.
    if (out.size() >= 80) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

simhost::PanelInput::Locator caption(const std::string& text, bool last) {
  // The text and flag are captured by value, so the locator outlives the arguments. It searches
  // again each time it is called and returns nothing when the caption is not drawn.
  return [text, last](const simhost::Panel& p) -> std::optional<std::pair<int, int>> {
    const std::vector<simhost::Rect> found = findDrawnText(p.picture(), text);
    if (found.empty()) return std::nullopt;
    const simhost::Rect r = last ? found.back() : found.front();
    // The centre of the rectangle, using integer halves: x 10 and width 7 give 13.
    return std::pair{r.x + r.w / 2, r.y + r.h / 2};
  };
}

std::string hexId(LWItemID item) {
  char buf[16];
  // Lowercase hexadecimal with no prefix or padding: a value of 0x1000002a gives "1000002a".
  std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(itemIdValue(item)));
  return buf;
}

}  // namespace flexhost::validate
