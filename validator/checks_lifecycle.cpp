// Lifecycle: thousands of instances of both servers created and destroyed in
// random order, the one-copy refusal, destroy with null, and copy.

#include <algorithm>
#include <string>

#include "player/module_texts.h"
#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"
#include "simhost/vparm_service.h"

namespace flexhost::validate {

namespace {

// For each handler server, creates one instance per item while removing live ones at random, then
// requires that the host holds no instances and no animatable parameters. It then applies both
// servers together and unloads the module with them still attached.
void checkCreateDestroy(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  // Every item receives one instance of each server in turn. Each loop pass either creates or
  // removes exactly one instance, so every server gets count creations and count removals.
  const int count = context.scaled(400);
  std::vector<LWItemID> objects;
  for (int i = 0; i < count; ++i) {
    objects.push_back(host.addItem(LWI_OBJECT, "Item" + std::to_string(i)));
  }
  for (const ServerName& server : kHandlers) {
    std::vector<LWInstance> live;
    std::size_t next = 0;
    // Creation and destruction interleave: the host may end any instance at any time.
    while (next < objects.size() || !live.empty()) {
      // Creation is forced while nothing is live, so the removal branch never runs on an empty
      // vector. Once every item has an instance, only removals remain, which drains live before
      // the loop ends.
      if (next < objects.size() && (live.empty() || context.chance(0.7))) {
        std::string refusal;
        LWInstance instance = host.applyServer(objects[next], server.className, server.name, &refusal);
        // A refused creation ends the whole check, because the expectations that follow read the
        // new instance.
        if (!context.expect(instance != nullptr, std::string(server.name) + ": create refused: " + withEnglish(refusal))) return;
        simhost::AppliedServer* applied = host.applied(instance);
        // A server without descln yields a null description, so the expectation below fails
        // instead of calling through a null pointer.
        const char* description = applied->server->inst.descln ? applied->server->inst.descln(instance) : nullptr;
        const std::string expected = std::string(server.name) == kSplineServer ? "Bendrail" : "Flexwarp";
        // Comparing a const char* with a std::string compares the characters, not the addresses.
        context.expect(description != nullptr && description == expected,
                       std::string(server.name) + ": descln is not \"" + expected + "\"");
        context.expect(usedItems(host, instance).empty(), std::string(server.name) + ": a new instance uses items");
        live.push_back(instance);
        ++next;
      } else {
        // Moves the randomly picked live instance to the back so it can be removed with pop_back,
        // without shifting the others.
        std::swap(context.pick(live), live.back());
        host.removeServer(live.back());
        live.pop_back();
      }
    }
    // Both checks run after each server's loop, so a leak is reported against the server that
    // caused it.
    context.expect(host.instances().empty(), std::string(server.name) + ": instances left over");
    context.expect(host.vparms().all().empty(), std::string(server.name) + ": animatable parameters left over");
  }
  // Both servers on every item at once, ended by unloading the module.
  for (std::size_t i = 0; i < objects.size(); i += 2) {
    for (const ServerName& server : kHandlers) {
      context.expect(host.applyServer(objects[i], server.className, server.name) != nullptr,
                     std::string(server.name) + ": refused beside the other server");
    }
  }
  // Evaluates one frame with both servers live, then unloads the module while every one of those
  // instances is still applied.
  host.goToFrame(1);
  host.unloadModule();
}

// Applies one instance, then tries three more copies on the same item. Each must be refused with
// the expected message. After the first copy is removed, a new one must be accepted.
void checkOneCopy(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  const LWItemID item = host.addItem(LWI_OBJECT, "Item");
  for (const ServerName& server : kHandlers) {
    const std::string label = server.name;
    LWInstance first = host.applyServer(item, server.className, server.name);
    // If the first copy is refused, that server is skipped, since its refusals would prove
    // nothing.
    if (!context.expect(first != nullptr, label + ": the first copy was refused")) continue;
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::string refusal;
      LWInstance second = host.applyServer(item, server.className, server.name, &refusal);
      context.expect(second == nullptr, label + ": a second copy on one item was accepted");
      // "This plug-in cannot be applied more than once." in code page 932, shown decoded.
      context.expect(refusal == "\xe3\x81\x93\xe3\x81\xae\xe3\x83\x97\xe3\x83\xa9\xe3\x82\xb0\xe3\x82\xa4\xe3\x83\xb3"
                                "\xe3\x81\xaf\xe8\xa4\x87\xe6\x95\xb0\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\xa7\xe3\x81\x8d"
                                "\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93.",
                     label + ": the refusal reads \"" + withEnglish(refusal) + "\"");
      // Removes a wrongly accepted copy so that the next attempt again faces exactly one instance.
      if (second != nullptr) host.removeServer(second);
    }
    host.removeServer(first);
    LWInstance again = host.applyServer(item, server.className, server.name);
    context.expect(again != nullptr, label + ": refused after the first copy was removed");
  }
}

void checkDestroyNull(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  for (const ServerName& server : kHandlers) {
    // Looks up the loaded handler directly, without applying it, so destroy is called with no
    // instance ever created.
    simhost::LoadedServer* s = host.module()->find(server.className, server.name);
    if (!context.expect(s != nullptr, std::string(server.name) + ": no handler")) continue;
    // There is no expectation on the outcome: this step passes as long as the call returns.
    s->inst.destroy(nullptr);
  }
}

// Copy between instances: no error, the source keeps its settings, and both
// go on working (including after the source is gone and through "Clone").
void checkCopy(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  std::vector<NamedItem> anchors;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "AnchorPoint" + std::to_string(i);
    anchors.push_back({host.addItem(LWI_OBJECT, name), name});
    // Keys each anchor's Z channel so the anchors differ from one another along Z.
    host.setKey(anchors.back().id, simhost::CH_Z, 0.0, i * 1.5);
  }
  // The number of rounds is derived from 10 by the context's scaling. Each round runs once per
  // server on a new pair of items.
  const int rounds = context.scaled(10);
  for (int round = 0; round < rounds; ++round) {
    for (const ServerName& server : kHandlers) {
      const std::string label = std::string(server.name) + " round " + std::to_string(round + 1);
      const LWItemID a = host.addItem(LWI_OBJECT, "A");
      const LWItemID b = host.addItem(LWI_OBJECT, "B");
      host.setMesh(a, {{0, 0, 0}, {0.5, 0, 2}});
      host.setMesh(b, {{0, 0, 0}, {0.5, 0, 2}});
      LWInstance source = host.applyServer(a, server.className, server.name);
      LWInstance target = host.applyServer(b, server.className, server.name);
      if (!context.expect(source && target, label + ": create refused")) return;
      const Lines block = std::string(server.name) == kSplineServer ? randomSplineBlock(context.rng(), anchors)
                                                       : randomDeformerBlock(context.rng(), {});
      host.loadInstance(source, block);
      // The source is saved before and after the copy, and the two texts must match line for line.
      const Lines before = saveChecked(host, source, context, label);
      // Marks the log position, so only faults raised from the copy onward count against this
      // round.
      const std::size_t logFrom = host.logEntries().size();
      simhost::AppliedServer* applied = host.applied(target);
      // Copies from source into target, calling through the target's own server entry.
      LWError err = applied->server->inst.copy(target, source);
      context.expect(err == nullptr, label + ": copy returned an error");
      const Lines after = saveChecked(host, source, context, label);
      context.expect(before == after, label + ": copy changed its source at " + firstDifference(before, after));
      // Half the time the source is removed before the target is evaluated. The target must then
      // keep working without it.
      if (context.chance(0.5)) {
        host.removeServer(source);
        source = nullptr;
      }
      // Frames cycle through 0 to 4 here and 0 to 6 after the clone, so rounds evaluate at
      // different times.
      host.goToFrame(round % 5);
      saveChecked(host, target, context, label);
      host.runCommand("SelectItem " + hexId(b));
      // Cloning B also copies its instance through the module. The command must report 1.
      context.expect(host.runCommand("Clone 1") == 1, label + ": \"Clone 1\" was rejected");
      host.goToFrame(round % 7);
      expectNoModuleFaults(host, logFrom, context, label);
      host.runCommand("SelectItem " + hexId(b));
      // Deletes B by selecting it and clearing the selection. A stays in the scene for later
      // rounds.
      host.runCommand("ClearSelected");
      if (source != nullptr) host.removeServer(source);
      host.goToFrame(0);
    }
  }
}

}  // namespace

void addLifecycleChecks(std::vector<Check>& checks) {
  checks.push_back({"lifecycle.create-destroy", 1, checkCreateDestroy});
  checks.push_back({"lifecycle.one-copy", 1, checkOneCopy});
  checks.push_back({"lifecycle.destroy-null", 1, checkDestroyNull});
  checks.push_back({"lifecycle.copy", 1, checkCopy});
}

}  // namespace flexhost::validate
