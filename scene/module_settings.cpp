/*
 * Turns Bendrail and Flexwarp options into the settings lines the module saves, and checks a
 * scene's servers for links and numbers the module would accept but not play as meant.
 * SettingsText builds the lines: value, open and close add "key : value" lines indented by depth,
 * open and close step that depth by two, and finish appends End All and hands the lines over.
 * Every line passes through add, which throws SceneError on a line break or on more than 255
 * bytes. The warning pass first gathers which items carry a Bendrail and the name for each
 * identifier, then reads each Flexwarp's links and each Bendrail's rest list.
 */
#include "scene/module_settings.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace flexhost {
namespace {

// The module reads at most 255 bytes of a line; a longer one would be cut.
constexpr std::size_t kMaxLine = 255;

class SettingsText {
 public:
  void value(const std::string& key, const std::string& text) { add(indent() + key + " : " + text); }
  void value(const std::string& key, long long number) { value(key, std::to_string(number)); }
  // The identifier is written as its signed 32-bit reading, so 0xFFFFFFFF becomes -1; linkedId
  // casts it back to the same unsigned value.
  void itemId(std::uint32_t id) { value("itemID", static_cast<long long>(static_cast<std::int32_t>(id))); }
  void open(const std::string& key) {
    add(indent() + "{ " + key + " : ");
    depth_ += 2;
  }
  // The closing brace takes the indent of its matching open and is followed by four spaces.
  void close() {
    depth_ -= 2;
    add(indent() + "}    ");
  }
  // The lines are moved out, so finish is meant to be the last call on this object.
  std::vector<std::string> finish() {
    lines_.push_back("End All");
    return std::move(lines_);
  }

 private:
  std::string indent() const { return std::string(static_cast<std::size_t>(depth_), ' '); }
  void add(std::string line) {
    // A line break inside a name would start a line of its own meaning.
    if (line.find_first_of("\r\n") != std::string::npos) {
      throw SceneError("settings line with a line break: " + line.substr(0, line.find_first_of("\r\n")));
    }
    if (line.size() > kMaxLine) {
      throw SceneError("settings line longer than " + std::to_string(kMaxLine) + " bytes: " + line.substr(0, 40) +
                       "...");
    }
    lines_.push_back(std::move(line));
  }

  std::vector<std::string> lines_;
  int depth_ = 0;
};

}  // namespace

std::vector<std::string> bendrailSettingsLines(const BendrailOptions& options, const ItemIdLookup& idOf) {
  SettingsText text;
  text.value("version", "0.100000");
  text.value("spType", 0);
  // The count comes before the blocks, one block per anchor, each with the identifier idOf gives
  // and the anchor's name.
  text.value("spList.Count", static_cast<long long>(options.anchors.size()));
  for (const std::string& anchor : options.anchors) {
    text.open("spList");
    text.itemId(idOf(anchor));
    text.value("name", anchor);
    text.close();
  }
  text.value("displayQuality", options.displayQuality);
  text.value("active", options.active ? 1 : 0);
  text.value("vmapName", options.weightMap);
  text.value("fixLengthFlg", options.fixLength.enabled ? 1 : 0);
  text.value("transformQuality", options.transformQuality);
  // The rest list is always written empty; the rest spline is set later by the host, not through
  // these lines.
  text.value("restSpList.Count", 0);
  return text.finish();
}

std::vector<std::string> flexwarpSettingsLines(const FlexwarpOptions& options, const ItemIdLookup& idOf) {
  SettingsText text;
  text.value("version", "0.100000");
  text.value("activeFlg", options.active ? 1 : 0);
  text.value("beforeBoneFlg", options.beforeBones ? 1 : 0);
  for (const std::string& spline : options.splines) {
    text.open("Spline List");
    text.itemId(idOf(spline));
    text.value("itemID_Subname", spline);
    text.close();
  }
  return text.finish();
}

namespace {

// Strips leading spaces and tabs and trailing spaces, tabs and carriage returns; "  itemID : 5\r"
// gives "itemID : 5", and an all-blank line gives an empty view.
std::string_view trimmedLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
}

// "itemID : N" as the module writes it (a signed 32-bit number), or nothing.
std::optional<std::uint32_t> linkedId(std::string_view line) {
  line = trimmedLine(line);
  constexpr std::string_view key = "itemID : ";
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  long long value = 0;
  // The whole rest of the line must be the number, or nothing is returned; a value that fits long
  // long but not 32 bits wraps in the unsigned cast.
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// Whether a value text holds "nan" or "inf" in any spelling, as printf writes them.
bool holdsNonFinite(std::string_view text) {
  // Lowering first makes the search match any capitalisation, such as "NaN" or "INF".
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

}  // namespace

std::vector<std::string> moduleSettingsWarnings(const SceneDescription& scene) {
  std::vector<std::string> warnings;
  // Bendrail carriers are collected by item name, and names by identifier, so that option links
  // (by name) and raw itemID lines (by number) can both be checked.
  std::set<std::string> withBendrail;
  for (const ServerDescription& server : scene.servers) {
    if (server.kind == ServerKind::Bendrail) withBendrail.insert(server.item);
  }
  std::map<std::uint32_t, std::string> nameOf;
  for (const ItemDescription& item : scene.items) {
    if (item.id) nameOf[*item.id] = item.name;
  }
  const auto noSpline = [&](const std::string& item, const std::string& linked) {
    warnings.push_back("Flexwarp on " + item + " links " + linked +
                       ", which carries no Bendrail: the mesh does not follow it");
  };
  for (const ServerDescription& server : scene.servers) {
    if (const auto* options = std::get_if<FlexwarpOptions>(&server.configuration)) {
      for (const std::string& spline : options->splines) {
        if (!withBendrail.contains(spline)) noSpline(server.item, "item " + spline);
      }
      // Options carry links by name and need no line scan, so the raw-line checks below are
      // skipped.
      continue;
    }
    const auto* lines = std::get_if<SettingsLines>(&server.configuration);
    if (lines == nullptr) continue;
    if (server.kind == ServerKind::Flexwarp) {
      // Only itemID lines inside a Spline List block count; the block ends at the next line
      // starting with a closing brace.
      bool inList = false;
      for (const std::string& line : lines->lines) {
        const std::string_view text = trimmedLine(line);
        if (text.starts_with("{ Spline List")) inList = true;
        if (text.starts_with("}")) inList = false;
        if (!inList) continue;
        if (const auto id = linkedId(text)) {
          const auto named = nameOf.find(*id);
          if (named == nameOf.end()) {
            // An identifier that names no item is reported in the signed form the module writes.
            noSpline(server.item, "item id " + std::to_string(static_cast<std::int32_t>(*id)) + " (no item of the scene)");
          } else if (!withBendrail.contains(named->second)) {
            noSpline(server.item, "item " + named->second);
          }
        }
      }
    } else {
      bool inRest = false;
      for (std::size_t i = 0; i < lines->lines.size(); ++i) {
        const std::string_view text = trimmedLine(lines->lines[i]);
        // Once restSpList opens, inRest stays set, so every later line that does not open a block
        // is checked; the value is the text after the last " : ".
        if (text.starts_with("{ restSpList")) inRest = true;
        if (!inRest || text.starts_with("{")) continue;
        const std::size_t colon = text.rfind(" : ");
        if (colon != std::string_view::npos && holdsNonFinite(text.substr(colon + 3))) {
          warnings.push_back("Bendrail on " + server.item + ": its rest spline holds a number that is not finite (line " +
                             std::to_string(i + 1) + " of its settings, \"" + std::string(text) +
                             "\"): points bound to it move wrongly; set the rest position again");
          // One warning per Bendrail: the scan stops at the first value that is not finite.
          break;
        }
      }
    }
  }
  return warnings;
}

}  // namespace flexhost
