// Bad settings text: random and damaged blocks loaded into both servers. No
// crash, no fault the host can see, a well-formed save afterwards, and that
// save reads back to the same text.

#include <algorithm>
#include <string>

#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"

namespace flexhost::validate {

namespace {

Lines damagedBlock(CheckContext& context, const std::vector<NamedItem>& items) {
  switch (context.randomInt(0, 4)) {
    case 0: return randomGarbage(context.rng());
    case 1:
    case 2: return mutateBlock(context.rng(), randomSplineBlock(context.rng(), context.chance(0.5) ? items : std::vector<NamedItem>{}));
    default: return mutateBlock(context.rng(), randomDeformerBlock(context.rng(), context.chance(0.5) ? items : std::vector<NamedItem>{}));
  }
}

void checkBadSettings(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  std::vector<NamedItem> items;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Item" + std::to_string(i);
    items.push_back({host.addItem(LWI_OBJECT, name), name});
    host.setKey(items.back().id, simhost::CH_Y, 1.0, i);
  }
  // Two of them carry spline objects so that links resolve.
  host.applyServer(items[0].id, kSplineClass, kSplineServer);
  host.applyServer(items[1].id, kSplineClass, kSplineServer);
  const int blocks = context.scaled(60);
  for (int n = 0; n < blocks; ++n) {
    const Lines block = damagedBlock(context, items);
    for (const ServerName& server : kHandlers) {
      const std::string label = std::string(server.name) + " block " + std::to_string(n + 1);
      const std::size_t logFrom = host.logEntries().size();
      const LWItemID target = host.addItem(LWI_OBJECT, "Target");
      const LWItemID fresh = host.addItem(LWI_OBJECT, "Fresh");
      host.setMesh(target, {{0, 0, 0}, {0, 1, 0}, {1, 2, 3}, {0, 0, 5}});
      LWInstance a = host.applyServer(target, server.className, server.name);
      if (!context.expect(a != nullptr, label + ": create refused")) return;
      const std::string error = host.loadInstance(a, block);
      context.expect(error.empty(), label + ": load returned the error \"" + error + "\"");
      host.goToFrame(n % 30);
      const Lines saved = saveChecked(host, a, context, label);
      LWInstance b = host.applyServer(fresh, server.className, server.name);
      if (!context.expect(b != nullptr, label + ": create refused")) return;
      host.loadInstance(b, saved);
      const Lines again = saveChecked(host, b, context, label);
      // Once the module has written a block, reading that block and saving
      // gives it back byte for byte. (The first save may differ from the
      // second: control bytes become blanks, which the reader then trims.)
      // A value whose text does not fit a line is cut when written, as the
      // format demands; such a save cannot read back the same.
      host.removeServer(a);
      LWInstance c = host.applyServer(target, server.className, server.name);
      if (!context.expect(c != nullptr, label + ": create refused")) return;
      host.loadInstance(c, again);
      const Lines third = saveChecked(host, c, context, label);
      const bool cut = std::any_of(again.begin(), again.end(), [](const std::string& l) { return l.size() >= 255; });
      if (!cut && third != again) {
        context.fail(label + ": a saved block does not read back the same, " + firstDifference(again, third));
      }
      host.goToFrame(n % 30 + 1);
      expectNoModuleFaults(host, logFrom, context, label);
      host.runCommand("SelectItem " + hexId(target));
      host.runCommand("AddToSelection " + hexId(fresh));
      host.runCommand("ClearSelected");
    }
  }
}

}  // namespace

void addBadSettingsChecks(std::vector<Check>& checks) {
  checks.push_back({"settings.bad-text", 1, checkBadSettings});
}

}  // namespace flexhost::validate
