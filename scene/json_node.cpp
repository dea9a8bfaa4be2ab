/*
 * JsonNode holds a reference to a value inside a parsed document together with the file name and a
 * path to that value, and each accessor checks the value's type, throwing SceneError with the path
 * when it is wrong. member, find and elements create child nodes whose path extends the parent's,
 * so a failure deep in the tree names a place such as items[2].scale. Because value_ is a
 * reference, a node must not outlive the parsed json it came from.
 */
#include "scene/json_node.h"

#include <cmath>
#include <utility>

#include "scene/scene_description.h"

namespace flexhost {

JsonNode::JsonNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(value), file_(std::move(file)), path_(std::move(path)) {}

void JsonNode::fail(const std::string& message) const {
  throw SceneError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + message);
}

JsonNode JsonNode::member(const char* key) const {
  if (!value_.is_object()) fail("expected an object");
  const auto it = value_.find(key);
  if (it == value_.end()) fail(std::string("missing key ") + inQuotes(key));
  // At the top the path is just the key; below it a dot joins them, so "items[2]" and "scale" give
  // "items[2].scale".
  return JsonNode(*it, file_, path_.empty() ? std::string(key) : path_ + "." + key);
}

std::optional<JsonNode> JsonNode::find(const char* key) const {
  // has() is also false for a value that is not an object, so find() on a number returns nullopt
  // rather than failing.
  if (!has(key)) return std::nullopt;
  return member(key);
}

std::vector<JsonNode> JsonNode::elements() const {
  if (!value_.is_array()) fail("expected an array");
  std::vector<JsonNode> result;
  result.reserve(value_.size());
  for (std::size_t i = 0; i < value_.size(); ++i) {
    // At the top level an element's path is just its index, such as "[0]".
    result.emplace_back(value_[i], file_, path_ + "[" + std::to_string(i) + "]");
  }
  return result;
}

void JsonNode::expectObject(std::initializer_list<const char*> allowedKeys) const {
  if (!value_.is_object()) fail("expected an object");
  for (const auto& [key, unused] : value_.items()) {
    (void)unused;
    // "comment" is accepted in every object without being listed.
    if (key == "comment") continue;
    bool known = false;
    for (const char* allowed : allowedKeys) known = known || key == allowed;
    if (!known) fail("unknown key " + inQuotes(key));
  }
}

std::string JsonNode::text() const {
  if (!value_.is_string()) fail("expected a string");
  return value_.get<std::string>();
}

double JsonNode::number() const {
  if (!value_.is_number()) fail("expected a number");
  return value_.get<double>();
}

std::int64_t JsonNode::integer() const {
  if (value_.is_number_integer()) return value_.get<std::int64_t>();
  // 3.0 is an integer to a user; 3.5 and 1e30 are not.
  if (value_.is_number_float()) {
    const double v = value_.get<double>();
    // A non-integral value, or one whose magnitude is 9.0e15 or more, falls through to the
    // failure.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
  }
  fail("expected an integer");
}

bool JsonNode::flag() const {
  if (!value_.is_boolean()) fail("expected true or false");
  return value_.get<bool>();
}

Vec3 JsonNode::vector3() const {
  if (!value_.is_array() || value_.size() != 3 || !value_[0].is_number() || !value_[1].is_number() ||
      !value_[2].is_number()) {
    fail("expected an array of 3 numbers");
  }
  return {value_[0].get<double>(), value_[1].get<double>(), value_[2].get<double>()};
}

std::vector<std::string> JsonNode::texts() const {
  std::vector<std::string> result;
  // Fails at the first element that is not a string, naming that element's own path.
  for (const JsonNode& element : elements()) result.push_back(element.text());
  return result;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

}  // namespace flexhost
