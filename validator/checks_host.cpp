// What the host may do with panels and settings text, and what it asks of a
// plug-in there: a process running with a decimal comma, settings lines of
// exactly the length the module's reader asks for and longer ones in pieces,
// and panel services as the host hands them (create's second argument is the
// services record itself, globalFun is the plug-in's to fill).

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "lwsdk/lw_item_info.h"
#include "player/module_texts.h"
#include "lwsdk/lw_panel.h"
#include "simhost/comma_locale.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"
#include "validator/check.h"
#include "validator/module_host.h"
#include "validator/settings_text.h"

namespace flexhost::validate {

namespace {

using simhost::PanelInput;

// A mesh "Box" with the deformer, linked to a null "Rail" that carries a
// spline object on three keyed anchor items.
struct HostScene {
  LWItemID mesh = nullptr;
  LWItemID rail = nullptr;
  std::vector<NamedItem> anchors;
  LWInstance spline = nullptr;
  LWInstance deformer = nullptr;
};

bool buildScene(simhost::Host& host, CheckContext& context, HostScene& scene, const std::vector<double>& keys) {
  scene.mesh = host.addItem(LWI_OBJECT, "Box");
  host.setMesh(scene.mesh, {{0, 0, 0}, {0, 0.5f, 1}, {0.5f, 0, 2}, {0.25f, 0.75f, 3}});
  scene.rail = host.addItem(LWI_OBJECT, "Rail");
  std::size_t k = 0;
  for (int i = 0; i < 3; ++i) {
    const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint", scene.rail);
    for (int channel : {simhost::CH_X, simhost::CH_Z, simhost::CH_H}) {
      host.setKey(anchor, channel, 0.0, keys[k++ % keys.size()]);
      host.setKey(anchor, channel, 2.0, keys[k++ % keys.size()]);
    }
    scene.anchors.push_back({anchor, "AnchorPoint"});
  }
  scene.spline = host.applyServer(scene.rail, kSplineClass, kSplineServer);
  scene.deformer = host.applyServer(scene.mesh, kDeformerClass, kDeformerServer);
  return context.expect(scene.spline != nullptr && scene.deformer != nullptr,
                        "the servers were refused on a plain scene");
}

void closeEveryPanel(simhost::Host& host) {
  PanelInput& input = host.panels().input();
  for (int guard = 0; host.panels().topmost() != nullptr && guard < 6; ++guard) {
    input.closeWindow();
    input.run();
  }
}

// ---------------------------------------------------------------- comma locale

// What a session gives that the process locale must not change.
struct Session {
  std::vector<std::string> commands;
  std::vector<std::vector<simhost::Vec3>> frames;  // the mesh's points at each frame played
  Lines splineSaved;
  Lines deformerSaved;
  std::vector<std::string> problems;  // module faults, rejected commands, steps that went wrong
};

// Settings loaded, frames played, anchors added and aligned through the
// spline object's panel (commands with numbers), both instances saved.
Session playSession(CheckContext& context, const Lines& splineBlock, const Lines& deformerBlock,
                    const std::vector<double>& keys) {
  Session session;
  simhost::Host host;
  if (!loadInto(host, context)) return session;
  HostScene scene;
  if (!buildScene(host, context, scene, keys)) return session;
  host.loadInstance(scene.spline, splineBlock);
  host.loadInstance(scene.deformer, deformerBlock);
  for (int frame : {0, 12, 30, 48}) {
    host.goToFrame(frame);
    host.runFramePass();
    const simhost::DeformedMesh* mesh = host.deformed(scene.mesh);
    session.frames.push_back(mesh != nullptr ? mesh->points : std::vector<simhost::Vec3>{});
  }
  if (host.openOptions(scene.spline)) {
    PanelInput& input = host.panels().input();
    input.wait(1000).clickWhere(caption("AnchorPoint"), "the row AnchorPoint");
    input.clickControl("Add").clickWhere(caption("OK"), "OK");
    // "Rest Position" turns, scales, places and keys the chosen anchors.
    input.then([&host] { host.messages().queueAnswer(true); })
        .clickWhere(caption("Transform"), "the Transform tab")
        .clickWhere(caption("Set Rest Position"), "Set Rest Position")
        .clickWhere(caption("Anchor Point"), "the Anchor Point tab");
    input.wait(1000).clickWhere(caption("AnchorPoint"), "the row AnchorPoint");
    input.then([&host] { host.messages().queueAnswer(true); }).clickControl("Rest Position");
    input.run();
    closeEveryPanel(host);
  } else {
    session.problems.push_back("the spline object's panel did not open");
  }
  host.goToFrame(24);
  host.runFramePass();
  const simhost::DeformedMesh* mesh = host.deformed(scene.mesh);
  session.frames.push_back(mesh != nullptr ? mesh->points : std::vector<simhost::Vec3>{});
  session.splineSaved = host.saveInstance(scene.spline);
  session.deformerSaved = host.saveInstance(scene.deformer);
  session.commands = host.commandsRun();
  for (const simhost::LogEntry& entry : host.logEntries()) {
    if (entry.kind == "module" || entry.kind == "rejected" || entry.kind == "script") {
      session.problems.push_back(entry.kind + ": " + withEnglish(entry.text));
    }
  }
  return session;
}

void compareSessions(CheckContext& context, const Session& plain, const Session& comma, const std::string& locale) {
  const std::string label = "under " + locale;
  // What went wrong in the C locale too is reported once, there.
  for (const std::string& problem : comma.problems) {
    if (std::find(plain.problems.begin(), plain.problems.end(), problem) == plain.problems.end()) {
      context.fail(label + ": " + problem);
    }
  }
  if (comma.commands != plain.commands) {
    context.fail(label + ": the commands differ from the C locale's at " + firstDifference(plain.commands, comma.commands));
  }
  if (comma.splineSaved != plain.splineSaved) {
    context.fail(label + ": the spline object saves otherwise than in the C locale, at " +
                 firstDifference(plain.splineSaved, comma.splineSaved));
  }
  if (comma.deformerSaved != plain.deformerSaved) {
    context.fail(label + ": the deformer saves otherwise than in the C locale, at " +
                 firstDifference(plain.deformerSaved, comma.deformerSaved));
  }
  for (std::size_t f = 0; f < plain.frames.size() && f < comma.frames.size(); ++f) {
    if (plain.frames[f] != comma.frames[f]) {
      context.fail(label + ": the deformed mesh of played frame " + std::to_string(f + 1) +
                   " differs from the C locale's");
      break;
    }
  }
}

void checkCommaLocale(CheckContext& context) {
  const int sessions = context.strictness() >= 5 ? 2 : 1;
  for (int n = 0; n < sessions; ++n) {
    // Blocks and keys drawn in the C locale, played in both.
    std::vector<double> keys;
    for (int i = 0; i < 12; ++i) keys.push_back(context.randomReal(-3.0, 3.0));
    std::vector<NamedItem> anchors;
    for (int i = 0; i < 3; ++i) {
      // The items buildScene makes: the mesh, the rail, then the anchors.
      anchors.push_back({simhost::Scene::idFor(LWI_OBJECT, 2 + static_cast<std::size_t>(i)), "AnchorPoint"});
    }
    const Lines splineBlock = randomSplineBlock(context.rng(), anchors);
    const Lines deformerBlock = randomDeformerBlock(context.rng(), {{simhost::Scene::idFor(LWI_OBJECT, 1), "Rail"}});
    const Session plain = playSession(context, splineBlock, deformerBlock, keys);
    for (const std::string& problem : plain.problems) context.fail("in the C locale: " + problem);
    bool decimals = false;
    for (const std::string& command : plain.commands) decimals = decimals || command.find('.') != std::string::npos;
    if (!context.expect(decimals, "the session sent no command with a decimal number: nothing was shown")) return;

    const simhost::CommaDecimalLocale comma;
    if (!context.expect(comma.active(), simhost::CommaDecimalLocale::kMissing)) return;
    compareSessions(context, plain, playSession(context, splineBlock, deformerBlock, keys), comma.name());
  }
}

// ---------------------------------------------------------------- line lengths

// A line of exactly length bytes that no load routine knows.
std::string paddingLine(std::size_t length) {
  std::string line = "padding : ";
  line.resize(std::max(length, line.size()), 'x');
  return line.substr(0, length);
}

// The block with unknown lines of the asked length (and one less, one more,
// twice it and more) before every closer, before the terminator and at the top.
Lines padded(CheckContext& context, const Lines& block, std::size_t asked) {
  const std::size_t lengths[] = {asked, asked, asked - 1, asked + 1, 2 * asked,
                                 asked + 1 + static_cast<std::size_t>(context.randomInt(0, static_cast<int>(asked) - 2))};
  std::size_t next = 0;
  Lines out{paddingLine(asked)};
  for (const std::string& line : block) {
    const bool closer = line.rfind("}", 0) == 0 || line == "End All";
    if (closer || context.chance(0.2)) out.push_back(paddingLine(lengths[next++ % std::size(lengths)]));
    out.push_back(line);
  }
  return out;
}

void checkLineLengths(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  std::vector<NamedItem> anchors, splines;
  for (int i = 0; i < 4; ++i) {
    anchors.push_back({host.addItem(LWI_OBJECT, "AnchorPoint"), "AnchorPoint"});
    const std::string name = "Spline" + std::to_string(i);
    splines.push_back({host.addItem(LWI_OBJECT, name), name});
  }
  for (const NamedItem& s : splines) host.applyServer(s.id, kSplineClass, kSplineServer);
  const LWItemID item = host.addItem(LWI_OBJECT, "Loaded");
  host.setMesh(item, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}});
  for (int n = 0; n < context.scaled(2); ++n) {
    for (const ServerName& server : kHandlers) {
      const bool spline = std::string(server.name) == kSplineServer;
      const std::string label = std::string(server.name) + " block " + std::to_string(n + 1);
      const Lines block = spline ? randomSplineBlock(context.rng(), anchors) : randomDeformerBlock(context.rng(), splines);
      LWInstance plain = host.applyServer(item, server.className, server.name);
      if (!context.expect(plain != nullptr, label + ": create refused")) return;
      host.loadInstance(plain, block);
      const int asked = host.lastReadLength();
      if (!context.expect(asked > 1, label + ": the module read its settings with a buffer of " +
                                         std::to_string(asked) + " bytes")) {
        return;
      }
      const Lines expected = saveChecked(host, plain, context, label);
      host.removeServer(plain);
      LWInstance tried = host.applyServer(item, server.className, server.name);
      if (!context.expect(tried != nullptr, label + ": create refused")) return;
      host.loadInstance(tried, padded(context, block, static_cast<std::size_t>(asked)));
      const Lines saved = saveChecked(host, tried, context, label);
      if (saved != expected) {
        context.fail(label + ": with unknown lines of " + std::to_string(asked) +
                     " bytes (the length the module asks for) and longer, the module loads otherwise; saved " +
                     firstDifference(expected, saved));
      }
      host.removeServer(tried);
    }
  }
  expectNoModuleFaults(host, 0, context, "settings lines");
}

// ---------------------------------------------------------------- panel services

// Every panel the module made was created with the host's record (or null, as
// the SDK's macro passes), and the record's globalFun gives the host's globals.
void expectServicesKept(simhost::Host& host, CheckContext& context, const std::string& label) {
  const LWPanelFuncs* record = host.panels().record();
  for (const simhost::Panel* panel : host.panels().panels()) {
    context.expect(panel->panelFuncs() == nullptr || panel->panelFuncs() == record,
                   label + ": the panel \"" + panel->title() +
                       "\" was created with something else than the panel services record");
  }
  const GlobalFunc global = host.panels().globalFunction();
  if (!context.expect(global != nullptr, label + ": the module left the panel services' globalFun empty")) return;
  context.expect(global(LWITEMINFO_GLOBAL, 0) == host.lookup(LWITEMINFO_GLOBAL),
                 label + ": the panel services' globalFun does not give the host's globals");
}

void checkPanelServices(CheckContext& context) {
  simhost::Host host;
  if (!loadInto(host, context)) return;
  HostScene scene;
  if (!buildScene(host, context, scene, {0.0, 1.0, 2.0})) return;
  host.loadInstance(scene.spline, randomSplineBlock(context.rng(), scene.anchors));
  host.goToFrame(0);
  for (const LWInstance instance : {scene.spline, scene.deformer}) {
    const std::string label = instance == scene.spline ? kSplineServer : kDeformerServer;
    if (!context.expect(host.openOptions(instance), label + ": the panel did not open")) return;
    expectServicesKept(host, context, label);
    // The Add dialog and its item menu, made while the panel is open.
    PanelInput& input = host.panels().input();
    input.clickControl("Add").clickWhere(caption("(none)", true), "the item picker");
    input.then([&] { expectServicesKept(host, context, label + " Add dialog"); });
    input.clickWhere(caption("Cancel"), "Cancel");
    input.run();
    closeEveryPanel(host);
  }
  expectNoModuleFaults(host, 0, context, "panel services");
}

}  // namespace

void addHostChecks(std::vector<Check>& checks) {
  checks.push_back({"host.comma-locale", 1, checkCommaLocale});
  checks.push_back({"host.settings-line-lengths", 1, checkLineLengths});
  checks.push_back({"host.panel-services", 1, checkPanelServices});
}

}  // namespace flexhost::validate
