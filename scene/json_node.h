#pragma once
// Checked access to a parsed JSON value that knows where it sits in the file,
// so that every complaint names the file and the place: "scene.json:
// items[2].scale: expected an array of 3 numbers".

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/vec3.h"

namespace flexhost {

class JsonNode {
 public:
  JsonNode(const nlohmann::json& value, std::string file, std::string path = {});

  const nlohmann::json& json() const { return value_; }
  const std::string& path() const { return path_; }

  // Throws SceneError "FILE: PATH: message" (or "FILE: message" at the top).
  [[noreturn]] void fail(const std::string& message) const;

  bool has(const char* key) const { return value_.is_object() && value_.contains(key); }
  JsonNode member(const char* key) const;          // required
  std::optional<JsonNode> find(const char* key) const;  // optional
  std::vector<JsonNode> elements() const;          // the value must be an array

  // Objects only: refuses keys not in the list, so a misspelt key is not
  // silently ignored. "comment" is allowed everywhere.
  void expectObject(std::initializer_list<const char*> allowedKeys) const;

  std::string text() const;
  double number() const;
  std::int64_t integer() const;
  bool flag() const;
  Vec3 vector3() const;
  std::vector<std::string> texts() const;

 private:
  const nlohmann::json& value_;
  std::string file_;
  std::string path_;
};

// Quotes a name for a message: "Rail".
std::string inQuotes(const std::string& text);

}  // namespace flexhost
