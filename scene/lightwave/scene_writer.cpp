// LWSC writing: a scene that was read goes back line for line with only the
// edited plug-in blocks changed; a new scene is composed as LightWave 9.6
// writes version 5.

#include <cstdio>

#include "scene/lightwave/scene.h"

namespace lightwave {
namespace {

// Formats the identifier as eight uppercase hexadecimal digits with leading zeros, so 0x1A becomes
// "0000001A"; the buffer of 16 holds the eight digits and the terminator.
std::string hexId(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", id);
  return text;
}

// Puts lineEnd between lines, and after the last one only when finalLineEnd is set; an empty
// vector yields an empty string.
std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd, bool finalLineEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalLineEnd) text += lineEnd;
  }
  return text;
}

// Objects and nulls share ObjectMotion through the return after the switch, which also answers for
// any value outside the enumerators.
const char* motionKeyword(ItemKind kind) {
  switch (kind) {
    case ItemKind::Light: return "LightMotion";
    case ItemKind::Camera: return "CameraMotion";
    case ItemKind::Bone: return "BoneMotion";
    case ItemKind::Object:
    case ItemKind::Null: break;
  }
  return "ObjectMotion";
}

}  // namespace

std::vector<std::string> motionLines(const Item& item) {
  std::vector<std::string> out{motionKeyword(item.kind)};
  // A camera writes only the first six entries of item.channels; every other kind writes kChannels
  // of them, each as "Channel c" followed by its envelope.
  const std::size_t channels = item.kind == ItemKind::Camera ? 6 : kChannels;
  out.push_back("NumChannels " + std::to_string(channels));
  for (std::size_t c = 0; c < channels; ++c) {
    out.push_back("Channel " + std::to_string(c));
    for (std::string& line : envelopeLines(item.channels[c])) out.push_back(std::move(line));
  }
  return out;
}

// Builds one item's block in this order: the add line and its name or show line, the motion, an
// optional parent, a pivot for objects and nulls, the plug-in blocks, and an empty line that
// separates it from the next item.
std::vector<std::string> itemLines(const Item& item) {
  std::vector<std::string> out;
  const std::string id = hexId(item.id);
  switch (item.kind) {
    case ItemKind::Object:
      out.push_back("LoadObjectLayer " + std::to_string(item.layer) + " " + id + " " + item.objectFile);
      out.push_back("ShowObject 6 3");
      break;
    case ItemKind::Null:
      out.push_back("AddNullObject " + id + " " + item.name);
      out.push_back("ShowObject 6 3");
      break;
    case ItemKind::Light:
      out.push_back("AddLight " + id);
      out.push_back("LightName " + item.name);
      break;
    case ItemKind::Camera:
      out.push_back("AddCamera " + id);
      out.push_back("CameraName " + item.name);
      break;
    case ItemKind::Bone:
      out.push_back("AddBone " + id);
      out.push_back("BoneName " + item.name);
      break;
  }
  for (std::string& line : motionLines(item)) out.push_back(std::move(line));
  // ParentItem appears only when a parent identifier is set, in the same eight-digit hex form as
  // the item's own identifier.
  if (item.parent) out.push_back("ParentItem " + hexId(*item.parent));
  if (item.kind == ItemKind::Object || item.kind == ItemKind::Null) {
    out.push_back("PivotPosition " + formatNumber(item.pivot[0]) + " " + formatNumber(item.pivot[1]) + " " +
                  formatNumber(item.pivot[2]));
  }
  for (const PluginBlock& block : item.plugins) {
    out.push_back("Plugin " + block.handlerClass + " " + std::to_string(block.index) + " " + block.server);
    out.insert(out.end(), block.lines.begin(), block.lines.end());
    out.push_back("EndPlugin");
  }
  out.emplace_back();
  return out;
}

// %.17g prints enough significant digits that reading the text back gives the same double; 0.1,
// for example, is written as 0.10000000000000001.
std::string formatNumber(double value) {
  if (value == 0.0) return "0";  // also for -0
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::vector<std::string> envelopeLines(const Envelope& envelope) {
  // The key count comes right after the opening line, so a reader knows how many Key lines precede
  // Behaviors.
  std::vector<std::string> lines{"{ Envelope", "  " + std::to_string(envelope.keys.size())};
  for (const Key& key : envelope.keys) {
    // Each key line holds value, time, the shape as an integer, then every entry of key.p in
    // order.
    std::string line = "  Key " + formatNumber(key.value) + " " + formatNumber(key.time) + " " +
                       std::to_string(static_cast<int>(key.shape));
    for (double p : key.p) line += " " + formatNumber(p);
    lines.push_back(std::move(line));
  }
  lines.push_back("  Behaviors " + std::to_string(static_cast<int>(envelope.pre)) + " " +
                  std::to_string(static_cast<int>(envelope.post)));
  lines.push_back("}");
  return lines;
}

// Each original line is either kept or dropped, and new lines are queued in before[i] to be
// written just ahead of original line i; before[count] collects lines that go after the last one.
std::string formatScene(const Scene& scene, const SceneEdit& edit) {
  const std::size_t count = scene.lines.size();
  std::vector<bool> dropped(count, false);
  std::vector<std::vector<std::string>> before(count + 1);  // lines written before line i (i == count: at the end)

  // Marks the block from its Plugin line through endLine as dropped when its server is among the
  // edited ones, and reports whether it did; indices past the end are skipped.
  auto dropBlock = [&](const PluginBlock& block) {
    if (!edit.servers.contains(block.server)) return false;
    for (std::size_t i = block.line; i <= block.endLine && i < count; ++i) dropped[i] = true;
    return true;
  };
  for (const PluginBlock& block : scene.scenePlugins) dropBlock(block);
  std::size_t afterObjects = count;
  for (std::size_t index = 0; index < scene.items.size(); ++index) {
    const Item& item = scene.items[index];
    // Replacement blocks for an item go where its first dropped block began, or else at insertLine
    // clamped to the end of the file.
    std::size_t insertAt = std::min(item.insertLine, count);
    bool placed = false;
    for (const PluginBlock& block : item.plugins) {
      if (dropBlock(block) && !placed) {
        insertAt = block.line;
        placed = true;
      }
    }
    if (auto blocks = edit.itemBlocks.find(index); blocks != edit.itemBlocks.end()) {
      before[insertAt].insert(before[insertAt].end(), blocks->second.begin(), blocks->second.end());
    }
    // Motion edits apply only from version 3 on; old motion lines from motionLine up to motionEnd
    // are dropped and the new ones queued at motionLine, or right after the item's first line when
    // it had no motion lines.
    if (auto motion = edit.itemMotions.find(index); motion != edit.itemMotions.end() && scene.version >= 3) {
      const bool has = item.motionEnd > item.motionLine;
      const std::size_t at = std::min(has ? item.motionLine : item.line + 1, count);
      for (std::size_t i = at; has && i < item.motionEnd && i < count; ++i) dropped[i] = true;
      before[at].insert(before[at].end(), motion->second.begin(), motion->second.end());
    }
    if (item.kind == ItemKind::Object || item.kind == ItemKind::Null || item.kind == ItemKind::Bone) {
      afterObjects = index + 1 < scene.items.size() ? scene.items[index + 1].line : count;
    }
  }
  if (!edit.addedItems.empty()) {
    auto& at = before[std::min(afterObjects, count)];
    at.insert(at.end(), edit.addedItems.begin(), edit.addedItems.end());
  }

  // Every kept line keeps its own end; written lines take the first line's.
  std::string text;
  // put prefixes scene.lineEnd when the text so far ends without one, as after an original last
  // line that had no end.
  bool ended = true;  // whether the text so far ends with a line end
  const auto put = [&](const std::string& line, const std::string& end) {
    if (!ended) text += scene.lineEnd;  // a line after the file's unended last one
    text += line;
    text += end;
    ended = !end.empty();
  };
  // Runs to count inclusive so that lines queued at before[count] are written.
  for (std::size_t i = 0; i <= count; ++i) {
    for (const std::string& line : before[i]) put(line, scene.lineEnd);
    if (i == count || dropped[i]) continue;
    const bool last = i + 1 == count;
    // Each kept line reuses its own recorded end from scene.crlf; lines beyond that record fall
    // back to whether the scene's line end is CRLF.
    const bool crlf = i < scene.crlf.size() ? scene.crlf[i] : scene.lineEnd == "\r\n";
    // The original last line stays unended when the file had no final line end; anything written
    // after it gets a line end first through put.
    put(scene.lines[i], last && !scene.finalLineEnd ? "" : crlf ? "\r\n" : "\n");
  }
  return text;
}

// Writes a new version 5 scene: the frame header, the scene-level plug-in blocks, then each item's
// block, joined by "\n" with one after the last; the preview step takes frameStep and the current
// frame is firstFrame.
std::string composeScene(const Scene& scene) {
  std::vector<std::string> out{"LWSC", "5", "",
                               "FirstFrame " + std::to_string(scene.firstFrame),
                               "LastFrame " + std::to_string(scene.lastFrame),
                               "FrameStep " + std::to_string(scene.frameStep),
                               "PreviewFirstFrame " + std::to_string(scene.previewFirstFrame),
                               "PreviewLastFrame " + std::to_string(scene.previewLastFrame),
                               "PreviewFrameStep " + std::to_string(scene.frameStep),
                               "CurrentFrame " + std::to_string(scene.firstFrame),
                               "FramesPerSecond " + formatNumber(scene.framesPerSecond),
                               ""};
  for (const PluginBlock& block : scene.scenePlugins) {
    out.push_back("Plugin " + block.handlerClass + " " + std::to_string(block.index) + " " + block.server);
    out.insert(out.end(), block.lines.begin(), block.lines.end());
    out.push_back("EndPlugin");
  }
  for (const Item& item : scene.items) {
    for (std::string& line : itemLines(item)) out.push_back(std::move(line));
  }
  return joined(out, "\n", true);
}

}  // namespace lightwave
