/*
 * Parses scene JSON into a SceneDescription and checks each value where it is read. Every problem
 * is reported through the offending node's fail, whose message carries the file name.
 * readSceneText reads the frame range first, then the items, keying each item's motion over that
 * range, then the servers. It runs checkReferences last, which resolves names across the whole
 * scene. Mesh file paths are joined to the scene file's folder, but mesh contents are not loaded
 * here. Small shared helpers read counts, positive numbers, single-line settings text and named
 * choices.
 */
#include "scene/scene_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "scene/json_document.h"
#include "scene/json_node.h"

namespace flexhost {
namespace {

// The module cuts settings lines and text fields at 255 bytes; longer text
// in a scene file would silently change meaning, so it is refused.
constexpr std::size_t kMaxSettingsText = 255;
// Upper bound on rings times segments for a generated tube; readTube enforces it.
constexpr std::int64_t kMaxTubePoints = 100'000'000;


// Either case of the three letters is accepted; any other text is reported at this node.
Axis readAxis(const JsonNode& node) {
  const std::string name = node.text();
  if (name == "x" || name == "X") return Axis::X;
  if (name == "y" || name == "Y") return Axis::Y;
  if (name == "z" || name == "Z") return Axis::Z;
  node.fail("expected \"x\", \"y\" or \"z\", not " + inQuotes(name));
}

Interpolation readInterpolation(const JsonNode& node) {
  const std::string name = node.text();
  if (name == "smooth") return Interpolation::Smooth;
  if (name == "linear") return Interpolation::Linear;
  if (name == "step") return Interpolation::Step;
  node.fail("expected \"smooth\", \"linear\" or \"step\", not " + inQuotes(name));
}

// A plain value, or {"keys": [{"frame": F, "value": V}, ...], "interpolation": ...}.
template <class T, class ReadValue>
KeyedChannel<T> readChannel(const JsonNode& node, ReadValue readValue) {
  // Any non-object value is read as a constant channel, so a bare number or vector needs no keys
  // wrapper.
  if (!node.json().is_object()) return KeyedChannel<T>::constant(readValue(node));
  node.expectObject({"keys", "interpolation"});
  KeyedChannel<T> channel;
  // Without "interpolation" the channel keeps its default interpolation.
  if (auto interpolation = node.find("interpolation")) channel.interpolation = readInterpolation(*interpolation);
  const JsonNode keys = node.member("keys");
  for (const JsonNode& keyNode : keys.elements()) {
    keyNode.expectObject({"frame", "value"});
    typename KeyedChannel<T>::Key key;
    key.frame = keyNode.member("frame").number();
    key.value = readValue(keyNode.member("value"));
    // Frames must rise strictly. Keys at 0, 10, 10 fail at the third key, so no two keys share a
    // frame.
    if (!channel.keys.empty() && key.frame <= channel.keys.back().frame) {
      keyNode.member("frame").fail("keys must be in increasing frame order");
    }
    channel.keys.push_back(key);
  }
  // An empty keys array is refused, so a keyed channel always has a first key.
  if (channel.keys.empty()) keys.fail("expected at least one key");
  return channel;
}

VectorChannel readVectorChannel(const JsonNode& node) {
  return readChannel<Vec3>(node, [](const JsonNode& n) { return n.vector3(); });
}

ScalarChannel readScalarChannel(const JsonNode& node) {
  return readChannel<double>(node, [](const JsonNode& n) { return n.number(); });
}

// LightWave envelopes as LightWave holds them (see docs/scene-format.md).
constexpr const char* kShapeNames[] = {"tcb", "hermite", "bezier", "linear", "stepped", "bezier2d"};
// Each name's position is the enum value it is cast to in readEnvelopeKey and readEnvelope. The
// writer indexes its own copies the same way, so all these tables must keep one order.
constexpr const char* kBehaviorNames[] = {"reset", "constant", "repeat", "oscillate", "offsetRepeat", "linear"};

// Returns the name's index in the table. The list of accepted names is built during the search, so
// for names a, b and c a mismatch reports "a", "b" or "c".
template <std::size_t N>
int readName(const JsonNode& node, const char* const (&names)[N]) {
  const std::string name = node.text();
  std::string expected;
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<int>(i);
    expected += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + inQuotes(names[i]);
  }
  node.fail("expected " + expected + ", not " + inQuotes(name));
}

lightwave::Key readEnvelopeKey(const JsonNode& node) {
  // The shape is read before any parameter because it decides which parameter names are allowed.
  node.expectObject({"value", "time", "shape", "tension", "continuity", "bias", "in", "out", "inHandle", "outHandle",
                     "spare"});
  lightwave::Key key;
  key.value = node.member("value").number();
  key.time = node.member("time").number();
  if (auto shape = node.find("shape")) key.shape = static_cast<lightwave::Shape>(readName(*shape, kShapeNames));
  // key.p holds six numbers. For bezier2d, p[0..1] are the in handle's time and value and p[2..3]
  // the out handle's. For other shapes, p[0..3] are tension, continuity, bias and in. For every
  // shape, p[4] is out and p[5] is spare.
  const bool handles = key.shape == lightwave::Shape::Bezier2D;
  const auto parameter = [&](const char* name, std::size_t index) {
    if (auto value = node.find(name)) key.p[index] = value->number();
  };
  if (handles) {
    for (const char* name : {"tension", "continuity", "bias", "in"}) {
      // The two forms share slots p[0..3], so mixing them is refused rather than letting one
      // overwrite the other.
      if (node.has(name)) node.member(name).fail("a \"bezier2d\" key has \"inHandle\" and \"outHandle\" instead");
    }
    const auto handle = [&](const char* name, std::size_t index) {
      if (auto pair = node.find(name)) {
        const std::vector<JsonNode> values = pair->elements();
        // A handle must be exactly a [time, value] pair; an absent handle leaves its two slots at
        // the key's default.
        if (values.size() != 2) pair->fail("expected [time, value]");
        key.p[index] = values[0].number();
        key.p[index + 1] = values[1].number();
      }
    };
    handle("inHandle", 0);
    handle("outHandle", 2);
  } else {
    for (const char* name : {"inHandle", "outHandle"}) {
      if (node.has(name)) node.member(name).fail("only \"bezier2d\" keys have handles");
    }
    parameter("tension", 0);
    parameter("continuity", 1);
    parameter("bias", 2);
    parameter("in", 3);
  }
  parameter("out", 4);
  parameter("spare", 5);
  return key;
}

lightwave::Envelope readEnvelope(const JsonNode& node) {
  node.expectObject({"keys", "pre", "post"});
  lightwave::Envelope envelope;
  const JsonNode keys = node.member("keys");
  for (const JsonNode& keyNode : keys.elements()) {
    envelope.keys.push_back(readEnvelopeKey(keyNode));
    // Each new key is compared with the one before it. Equal times pass, unlike channel frames:
    // times 0, 1, 1 are accepted, while 0, 2, 1 fail at the third key.
    if (envelope.keys.size() > 1 && envelope.keys.back().time < envelope.keys[envelope.keys.size() - 2].time) {
      keyNode.member("time").fail("keys must be in time order");
    }
  }
  if (envelope.keys.empty()) keys.fail("expected at least one key");
  // Pre and post behaviours are optional; an absent one keeps the envelope's default.
  if (auto pre = node.find("pre")) envelope.pre = static_cast<lightwave::Behavior>(readName(*pre, kBehaviorNames));
  if (auto post = node.find("post")) envelope.post = static_cast<lightwave::Behavior>(readName(*post, kBehaviorNames));
  return envelope;
}

std::array<lightwave::Envelope, 9> readEnvelopes(const JsonNode& node) {
  node.expectObject({"position", "rotation", "scale"});
  // Slots run position x, y, z at 0 to 2, rotation heading, pitch, bank at 3 to 5, and scale at 6
  // to 8. For example, rotation pitch is slot 3 * 1 + 1 = 4. All three groups must be present,
  // with three envelopes each.
  std::array<lightwave::Envelope, 9> envelopes{};
  const char* groups[] = {"position", "rotation", "scale"};
  for (std::size_t g = 0; g < 3; ++g) {
    const std::vector<JsonNode> channels = node.member(groups[g]).elements();
    if (channels.size() != 3) node.member(groups[g]).fail("expected 3 envelopes (x, y, z or heading, pitch, bank)");
    for (std::size_t a = 0; a < 3; ++a) envelopes[3 * g + a] = readEnvelope(channels[a]);
  }
  return envelopes;
}

int readCount(const JsonNode& node, int minimum) {
  const std::int64_t value = node.integer();
  // The upper bound keeps the cast to int below in range.
  if (value < minimum || value > 1'000'000'000) {
    node.fail("expected an integer from " + std::to_string(minimum) + " to 1000000000");
  }
  return static_cast<int>(value);
}

double readPositive(const JsonNode& node) {
  const double value = node.number();
  // Written as a negation so that NaN fails too, along with 0 and negative numbers.
  if (!(value > 0.0)) node.fail("expected a number greater than 0");
  return value;
}

TubeShape readTube(const JsonNode& node) {
  node.expectObject({"length", "radius", "rings", "segments", "axis"});
  TubeShape tube;
  tube.length = readPositive(node.member("length"));
  tube.radius = readPositive(node.member("radius"));
  // A tube needs at least 2 rings and 3 segments.
  tube.rings = readCount(node.member("rings"), 2);
  tube.segments = readCount(node.member("segments"), 3);
  if (auto axis = node.find("axis")) tube.axis = readAxis(*axis);
  // The product is taken in 64 bits because two counts of up to 1000000000 would overflow int.
  // Example: 20000 rings by 10000 segments makes 200000000 points and fails.
  if (static_cast<std::int64_t>(tube.rings) * tube.segments > kMaxTubePoints) {
    node.fail("too many points (" + std::to_string(static_cast<std::int64_t>(tube.rings) * tube.segments) +
              "; at most " + std::to_string(kMaxTubePoints) + ")");
  }
  return tube;
}

MeshSource readMesh(const JsonNode& node, const std::filesystem::path& baseDirectory) {
  node.expectObject({"obj", "tube", "lwo", "layer"});
  // Counting the three sources gives one message both for none and for several.
  if (int(node.has("obj")) + int(node.has("tube")) + int(node.has("lwo")) != 1) {
    node.fail("expected exactly one of \"obj\", \"tube\" or \"lwo\"");
  }
  if (auto tube = node.find("tube")) return readTube(*tube);
  if (auto lwo = node.find("lwo")) {
    const std::string path = lwo->text();
    if (path.empty()) lwo->fail("expected a file name");
    // Joining an absolute name replaces the base, so absolute paths pass through unchanged, while
    // relative ones hang off the scene's folder. The layer defaults to 1.
    LwoFile file{(baseDirectory / path).lexically_normal(), 1};
    if (auto layer = node.find("layer")) file.layer = readCount(*layer, 1);
    return file;
  }
  // A layer only applies to "lwo", so it is refused beside "obj".
  if (auto layer = node.find("layer")) layer->fail("\"layer\" goes with \"lwo\"");
  const JsonNode obj = node.member("obj");
  const std::string path = obj.text();
  if (path.empty()) obj.fail("expected a file name");
  return ObjFile{(baseDirectory / path).lexically_normal()};
}

WeightRamp readRamp(const JsonNode& node) {
  node.expectObject({"axis", "from", "to", "fromWeight", "toWeight"});
  WeightRamp ramp;
  ramp.axis = readAxis(node.member("axis"));
  ramp.from = node.member("from").number();
  ramp.to = node.member("to").number();
  // Both end weights are optional; an absent one keeps the ramp's default.
  if (auto w = node.find("fromWeight")) ramp.fromWeight = w->number();
  if (auto w = node.find("toWeight")) ramp.toWeight = w->number();
  return ramp;
}

std::string readSettingsText(const JsonNode& node) {
  const std::string text = node.text();
  if (text.size() > kMaxSettingsText) {
    node.fail("longer than " + std::to_string(kMaxSettingsText) + " bytes");
  }
  // Each text becomes one settings line, so a line break would split it into two.
  if (text.find_first_of("\r\n") != std::string::npos) node.fail("must be a single line");
  return text;
}

WeightMapDescription readWeightMap(const JsonNode& node) {
  node.expectObject({"name", "values", "ramp"});
  WeightMapDescription map;
  map.name = readSettingsText(node.member("name"));
  if (map.name.empty()) node.member("name").fail("expected a name");
  // has() gives the same result for both only when both keys are given or neither is.
  if (node.has("values") == node.has("ramp")) node.fail("expected exactly one of \"values\" or \"ramp\"");
  if (auto ramp = node.find("ramp")) {
    map.source = readRamp(*ramp);
  } else {
    std::vector<double> values;
    // The number of values is checked against the mesh's points only later, when meshes are
    // loaded.
    for (const JsonNode& value : node.member("values").elements()) values.push_back(value.number());
    map.source = std::move(values);
  }
  return map;
}

ItemType readItemType(const JsonNode& node) {
  const std::string name = node.text();
  // The accepted spellings are whatever itemTypeName returns for each type.
  for (ItemType type : {ItemType::Object, ItemType::Null, ItemType::Light, ItemType::Camera, ItemType::Bone}) {
    if (name == itemTypeName(type)) return type;
  }
  node.fail("expected \"object\", \"null\", \"light\", \"camera\" or \"bone\", not " + inQuotes(name));
}

ItemDescription readItem(const JsonNode& node, const std::filesystem::path& baseDirectory) {
  node.expectObject({"name", "type", "id", "parent", "pivot", "position", "rotation", "scale", "envelopes", "mesh",
                     "weightMaps"});
  ItemDescription item;
  // Names go into the module's settings lines, so they obey the same limits.
  item.name = readSettingsText(node.member("name"));
  if (item.name.empty()) node.member("name").fail("expected a name");
  item.type = readItemType(node.member("type"));
  if (auto id = node.find("id")) {
    const std::int64_t value = id->integer();
    // The range is exactly what fits an unsigned 32-bit id, with 0 excluded.
    if (value < 1 || value > 0xFFFFFFFFLL) id->fail("expected an identifier from 1 to 4294967295");
    item.id = static_cast<std::uint32_t>(value);
  }
  // The parent name is only stored here; checkReferences resolves it once all items are read.
  if (auto parent = node.find("parent")) item.parent = parent->text();
  if (auto pivot = node.find("pivot")) item.pivot = pivot->vector3();
  if (auto position = node.find("position")) item.position = readVectorChannel(*position);
  if (auto rotation = node.find("rotation")) item.rotation = readVectorChannel(*rotation);
  if (auto scale = node.find("scale")) item.scale = readVectorChannel(*scale);
  if (auto envelopes = node.find("envelopes")) {
    for (const char* keyed : {"position", "rotation", "scale"}) {
      // Envelopes and keyed motion are exclusive, whichever of them appears first in the object.
      if (node.has(keyed)) node.member(keyed).fail("an item with \"envelopes\" takes its motion from them alone");
    }
    item.envelopes = readEnvelopes(*envelopes);
  }
  // The mesh is looked up before the weight maps, so the need for a mesh is checked the same way
  // whatever the key order in the file.
  if (auto mesh = node.find("mesh")) {
    if (item.type != ItemType::Object) mesh->fail("only items of type \"object\" carry a mesh");
    item.mesh = readMesh(*mesh, baseDirectory);
  }
  if (auto maps = node.find("weightMaps")) {
    if (!item.mesh) maps->fail("weight maps need a mesh on the same item");
    std::set<std::string> names;
    for (const JsonNode& mapNode : maps->elements()) {
      WeightMapDescription map = readWeightMap(mapNode);
      // Map names are unique per item, so within an item no described map replaces another when
      // meshes are loaded.
      if (!names.insert(map.name).second) mapNode.fail("duplicate weight map " + inQuotes(map.name));
      item.weightMaps.push_back(std::move(map));
    }
  }
  return item;
}

ServerKind readServerKind(const JsonNode& node) {
  const std::string name = node.text();
  // Each kind is also accepted under a longer prefixed name.
  if (name == "Bendrail" || name == "Tavik_Bendrail") return ServerKind::Bendrail;
  if (name == "Flexwarp" || name == "Tavik_Flexwarp") return ServerKind::Flexwarp;
  node.fail("expected \"Bendrail\" or \"Flexwarp\", not " + inQuotes(name));
}

int readQuality(const JsonNode& node) { return readCount(node, 1); }

FixLengthOptions readFixLength(const JsonNode& node) {
  FixLengthOptions options;
  // A bare true or false sets only the enabled flag; offset and scale keep their defaults.
  if (node.json().is_boolean()) {
    options.enabled = node.flag();
    return options;
  }
  node.expectObject({"enabled", "offset", "scale"});
  // The object form means enabled unless "enabled" says otherwise. For example, {"offset": 2}
  // turns it on with a constant offset of 2.
  options.enabled = true;
  if (auto enabled = node.find("enabled")) options.enabled = enabled->flag();
  if (auto offset = node.find("offset")) options.offset = readScalarChannel(*offset);
  if (auto scale = node.find("scale")) options.scale = readScalarChannel(*scale);
  return options;
}

BendrailOptions readBendrail(const JsonNode& node) {
  BendrailOptions options;
  // Only "anchors" is required; readServer has already checked the key set.
  options.anchors = node.member("anchors").texts();
  if (auto q = node.find("displayQuality")) options.displayQuality = readQuality(*q);
  if (auto q = node.find("transformQuality")) options.transformQuality = readQuality(*q);
  if (auto active = node.find("active")) options.active = active->flag();
  if (auto map = node.find("weightMap")) options.weightMap = readSettingsText(*map);
  if (auto fix = node.find("fixLength")) options.fixLength = readFixLength(*fix);
  if (auto rest = node.find("restFrame")) options.restFrame = rest->number();
  return options;
}

FlexwarpOptions readFlexwarp(const JsonNode& node) {
  FlexwarpOptions options;
  options.splines = node.member("splines").texts();
  if (auto active = node.find("active")) options.active = active->flag();
  if (auto before = node.find("beforeBones")) options.beforeBones = before->flag();
  return options;
}

// A server of another module: any class and name, and the lines its load reads.
ServerDescription readPluginServer(const JsonNode& node) {
  // This form is chosen whenever "class" is present, before any kind is looked up, so "server" may
  // be any non-empty name.
  node.expectObject({"server", "class", "item", "settings", "comment"});
  ServerDescription server;
  server.kind = ServerKind::Plugin;
  server.item = node.member("item").text();
  PluginSettings plugin;
  plugin.handlerClass = node.member("class").text();
  plugin.serverName = node.member("server").text();
  if (plugin.handlerClass.empty()) node.member("class").fail("expected a server class such as \"DisplacementHandler\"");
  if (plugin.serverName.empty()) node.member("server").fail("expected the server's name");
  // Settings lines are optional; each one obeys the single-line and length rules.
  if (auto settings = node.find("settings"))
    for (const JsonNode& line : settings->elements()) plugin.lines.push_back(readSettingsText(line));
  server.configuration = std::move(plugin);
  return server;
}

ServerDescription readServer(const JsonNode& node) {
  if (node.has("class")) return readPluginServer(node);
  ServerDescription server;
  server.kind = readServerKind(node.member("server"));
  server.item = node.member("item").text();
  if (node.has("settings")) {
    // With "settings" given, any other key is an option that the lines would replace, so it is
    // refused.
    for (const auto& [key, unused] : node.json().items()) {
      (void)unused;
      if (key != "server" && key != "item" && key != "settings" && key != "comment") {
        node.fail("\"settings\" replaces the options; remove " + inQuotes(key) + " or \"settings\"");
      }
    }
    SettingsLines settings;
    for (const JsonNode& line : node.member("settings").elements()) settings.lines.push_back(readSettingsText(line));
    server.configuration = std::move(settings);
  } else if (server.kind == ServerKind::Bendrail) {
    node.expectObject({"server", "item", "anchors", "displayQuality", "transformQuality", "active", "weightMap",
                       "fixLength", "restFrame"});
    server.configuration = readBendrail(node);
  } else {
    node.expectObject({"server", "item", "splines", "active", "beforeBones"});
    server.configuration = readFlexwarp(node);
  }
  return server;
}

// Every name that refers to an item must name one; the hierarchy must end.
void checkReferences(const SceneDescription& scene, const JsonNode& root) {
  // itemNodes[i] pairs with scene.items[i] because readSceneText pushes one item per element, in
  // order. serverNodes pairs with scene.servers the same way.
  const std::vector<JsonNode> itemNodes = root.member("items").elements();
  std::map<std::string, std::size_t> indexByName;
  std::set<std::uint32_t> ids;
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const ItemDescription& item = scene.items[i];
    if (!indexByName.emplace(item.name, i).second) {
      itemNodes[i].member("name").fail("duplicate item name " + inQuotes(item.name));
    }
    // An item without an id takes no part in the id check.
    if (item.id && !ids.insert(*item.id).second) {
      itemNodes[i].member("id").fail("duplicate item id " + std::to_string(*item.id));
    }
  }
  // Looks a name up and reports an unknown one at the node that used it.
  auto requireItem = [&](const JsonNode& node, const std::string& name) -> const ItemDescription& {
    const auto it = indexByName.find(name);
    if (it == indexByName.end()) node.fail("unknown item " + inQuotes(name));
    return scene.items[it->second];
  };

  // Every parent is known before any chain of parents is walked.
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    if (!scene.items[i].parent.empty()) requireItem(itemNodes[i].member("parent"), scene.items[i].parent);
  }
  // Each item is walked once: a chain of any depth costs its length.
  enum class Mark : std::uint8_t { Unseen, OnPath, Done };
  std::vector<Mark> marks(scene.items.size(), Mark::Unseen);
  std::vector<std::size_t> path;
  for (std::size_t start = 0; start < scene.items.size(); ++start) {
    std::size_t walk = start;
    // OnPath items are on the current walk; Done items are known to reach a root. Meeting a Done
    // item ends the walk, so each item is entered only once overall.
    while (marks[walk] == Mark::Unseen) {
      marks[walk] = Mark::OnPath;
      path.push_back(walk);
      if (scene.items[walk].parent.empty()) break;
      // at cannot throw here, because every parent was resolved in the loop above.
      walk = indexByName.at(scene.items[walk].parent);
      if (marks[walk] == Mark::OnPath) {
        // Reported at the loop's first item in the file.
        const std::size_t first = *std::min_element(std::find(path.begin(), path.end(), walk), path.end());
        itemNodes[first].member("parent").fail("item " + inQuotes(scene.items[first].name) + " is its own ancestor");
      }
    }
    for (std::size_t done : path) marks[done] = Mark::Done;
    path.clear();
  }

  if (!root.has("servers")) return;
  const std::vector<JsonNode> serverNodes = root.member("servers").elements();
  std::set<std::pair<std::string, ServerKind>> applied;
  for (std::size_t s = 0; s < scene.servers.size(); ++s) {
    const ServerDescription& server = scene.servers[s];
    const JsonNode& node = serverNodes[s];
    const ItemDescription& item = requireItem(node.member("item"), server.item);
    if (server.kind == ServerKind::Plugin) continue;  // another module's rules are its own
    // applied records every non-plugin server, including those given as settings lines, so an item
    // carries at most one of each kind.
    if (!applied.emplace(server.item, server.kind).second) {
      node.member("item").fail("item " + inQuotes(server.item) + " already carries a " +
                               serverUserName(server.kind));
    }
    if (server.kind == ServerKind::Flexwarp && !item.mesh) {
      node.member("item").fail("Flexwarp needs an object with a mesh, and " + inQuotes(server.item) +
                               " has none");
    }
    // Only the options form has anchors; its "anchors" array lines up index by index with the
    // stored names.
    if (const auto* bendrail = std::get_if<BendrailOptions>(&server.configuration)) {
      const std::vector<JsonNode> anchors = node.member("anchors").elements();
      for (std::size_t a = 0; a < anchors.size(); ++a) requireItem(anchors[a], bendrail->anchors[a]);
    }
  }
  // Links are checked once every server is known, so their order in the file does not matter.
  for (std::size_t s = 0; s < scene.servers.size(); ++s) {
    const auto* flexwarp = std::get_if<FlexwarpOptions>(&scene.servers[s].configuration);
    if (flexwarp == nullptr) continue;
    const std::vector<JsonNode> splines = serverNodes[s].member("splines").elements();
    for (std::size_t l = 0; l < splines.size(); ++l) {
      const std::string& name = flexwarp->splines[l];
      requireItem(splines[l], name);
      // A spline item must carry a Bendrail in either form, as recorded in applied.
      if (applied.count({name, ServerKind::Bendrail}) == 0) {
        splines[l].fail("item " + inQuotes(name) + " carries no Bendrail");
      }
    }
  }
}

}  // namespace

SceneDescription readSceneText(const std::string& text, const std::filesystem::path& file) {
  const std::string fileName = file.string();
  const nlohmann::json document = parseJsonDocument(text, fileName);

  const JsonNode root(document, fileName);
  root.expectObject({"frames", "items", "servers"});

  SceneDescription scene;
  scene.file = file;
  // The scene file's absolute folder is the base for relative mesh paths.
  const std::filesystem::path baseDirectory = std::filesystem::absolute(file).parent_path().lexically_normal();

  const JsonNode frames = root.member("frames");
  frames.expectObject({"first", "last", "fps"});
  const std::int64_t first = frames.member("first").integer();
  const std::int64_t last = frames.member("last").integer();
  // first lies within one million of zero, and last runs from first up to one million. Both fit in
  // int, and the range always holds at least one frame.
  if (first < -1'000'000 || first > 1'000'000) frames.member("first").fail("expected a frame from -1000000 to 1000000");
  if (last < first || last > 1'000'000) frames.member("last").fail("expected a frame from \"first\" up to 1000000");
  scene.firstFrame = static_cast<int>(first);
  scene.lastFrame = static_cast<int>(last);
  if (auto fps = frames.find("fps")) scene.framesPerSecond = readPositive(*fps);

  // Frames are read before items because each item's envelopes are keyed over this range.
  for (const JsonNode& itemNode : root.member("items").elements()) {
    scene.items.push_back(readItem(itemNode, baseDirectory));
    // LightWave envelopes are played keyed at every frame of the scene's range.
    keyLightWaveMotion(scene.items.back(), scene.firstFrame, scene.lastFrame, scene.framesPerSecond);
  }
  if (auto servers = root.find("servers")) {
    for (const JsonNode& serverNode : servers->elements()) scene.servers.push_back(readServer(serverNode));
  }
  // Cross-references run last, once every item and server is known.
  checkReferences(scene, root);
  return scene;
}

SceneDescription readSceneFile(const std::filesystem::path& file) {
  return readSceneText(readWholeFile(file), file);
}

}  // namespace flexhost
