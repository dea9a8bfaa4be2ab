#include "scene/module_settings.h"

#include <cstdio>

namespace flexhost {
namespace {

// The module reads at most 255 bytes of a line; a longer one would be cut.
constexpr std::size_t kMaxLine = 255;

class SettingsText {
 public:
  void value(const std::string& key, const std::string& text) { add(indent() + key + " : " + text); }
  void value(const std::string& key, long long number) { value(key, std::to_string(number)); }
  void itemId(std::uint32_t id) { value("itemID", static_cast<long long>(static_cast<std::int32_t>(id))); }
  void open(const std::string& key) {
    add(indent() + "{ " + key + " : ");
    depth_ += 2;
  }
  void close() {
    depth_ -= 2;
    add(indent() + "}    ");
  }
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

}  // namespace flexhost
