#include "scene/scene_description.h"

namespace flexhost {

const ItemDescription* SceneDescription::findItem(const std::string& name) const {
  for (const ItemDescription& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

const char* itemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Object: return "object";
    case ItemType::Null: return "null";
    case ItemType::Light: return "light";
    case ItemType::Camera: return "camera";
    case ItemType::Bone: return "bone";
  }
  return "null";
}

const char* axisName(Axis axis) {
  switch (axis) {
    case Axis::X: return "x";
    case Axis::Y: return "y";
    case Axis::Z: return "z";
  }
  return "z";
}

const char* serverUserName(ServerKind kind) {
  switch (kind) {
    case ServerKind::Bendrail: return "Bendrail";
    case ServerKind::Flexwarp: return "Flexwarp";
    case ServerKind::Plugin: return "plug-in";
  }
  return "plug-in";
}

}  // namespace flexhost
