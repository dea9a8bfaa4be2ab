// LWSC reading: a line-by-line walk that knows the items, their motion
// channels and plug-in blocks, skips every other block by its braces and
// ignores every other keyword, keeping all lines for a later save.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>
#include <unordered_map>

#include "scene/lightwave/file_bytes.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/scene.h"

namespace lightwave {
namespace {

// Camera items keep only the first six channel numbers; channel() still reads and checks a camera
// envelope numbered 6 or above, then drops it, while other kinds keep up to kChannels.
constexpr std::size_t kCameraChannels = 6;
// Integers in a scene (frames, counts, slots) beyond this are mistakes.
constexpr long long kMaxInteger = 1'000'000'000;

// Lines that start an item: a block left open before one of these is closed there.
bool startsItem(std::string_view keyword) {
  return keyword == "LoadObjectLayer" || keyword == "LoadObject" || keyword == "AddNullObject" ||
         keyword == "AddLight" || keyword == "AddCamera" || keyword == "AddBone";
}

// Drops leading spaces and tabs and trailing spaces, tabs and carriage returns; a line of only
// blanks gives an empty view. For example, "  LWSC\r" becomes "LWSC".
std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// Splits on spaces and tabs only, so runs of separators never produce empty tokens and the first
// token is the keyword even on an indented line.
std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) result.push_back(line.substr(start, i - start));
  }
  return result;
}

// What follows the first `skip` tokens of the line, verbatim (names may hold spaces).
std::string restAfter(std::string_view line, std::size_t skip) {
  // Example: "AddNullObject 10000000 My Null" with skip 2 stops at the space before "My", steps
  // over that one space and returns "My Null". Further spaces stay in the name, and a line with
  // fewer than skip tokens gives an empty string.
  std::size_t i = 0;
  for (std::size_t t = 0; t < skip; ++t) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  if (i < line.size()) ++i;  // the one separating space
  std::string_view rest = line.substr(std::min(i, line.size()));
  while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  return std::string(rest);
}

// Kind names for the "(kind name)" prefix that warn() adds to messages.
std::string itemKindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Object: return "object";
    case ItemKind::Null: return "null";
    case ItemKind::Light: return "light";
    case ItemKind::Camera: return "camera";
    case ItemKind::Bone: return "bone";
  }
  // Reached only for a value outside the listed enumerators.
  return "item";
}

// Eight upper-case, zero-padded hex digits, the form in which ids are named in messages.
std::string hexId(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", id);
  return text;
}

// One parser reads one text: the constructor splits the lines, and parse() moves the finished
// Scene out, so parse() is called once per parser.
class SceneParser {
 public:
  SceneParser(std::string_view text, std::string fileName) : file_(std::move(fileName)) { splitLines(text); }

  // Checks the header and version, rejects item floods, then lets statement() consume the lines,
  // each call returning the index of the next unread line, and ends with finish() for the checks
  // that need every item read.
  Scene parse() {
    const auto& lines = scene_.lines;
    if (lines.empty() || trimmed(lines[0]) != "LWSC") failAt(0, "not a LightWave scene (the first line is not LWSC)");
    if (lines.size() < 2) failAt(1, "the version line is missing");
    scene_.version = integer(1, trimmed(lines[1]), "scene version");
    if (scene_.version == 1) failAt(1, "version 1 scenes (LightWave 5 and earlier) are not supported; save the scene again in LightWave 6 or later");
    if (scene_.version < 1 || scene_.version > 5) failAt(1, "scene version " + std::to_string(scene_.version) + " is not 2, 3, 4 or 5");
    if (scene_.version == 2) scene_.warnings.push_back("version 2 scene: read best effort, keys as TCB, angles from degrees");
    refuseTooManyItems();
    // -1 marks "not given"; finish() replaces it with FirstFrame or LastFrame, so the order of
    // these lines in the file does not matter.
    scene_.previewFirstFrame = -1;
    scene_.previewLastFrame = -1;
    std::size_t i = 2;
    while (i < lines.size()) i = statement(i);
    finish();
    return std::move(scene_);
  }

 private:
  // Example: "LWSC\r\n3\n" gives the lines "LWSC" and "3", crlf true then false, and lineEnd
  // "\r\n" taken from the first line. Count is 3, one more than the lines made, because the
  // trailing newline is counted as if another line followed it.
  void splitLines(std::string_view text) {
    // Counted first, so that a file of empty lines cannot take more memory than its limit says.
    const std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (count > kMaxSceneLines) {
      fail(file_, "", "has " + std::to_string(count) + " lines, more than the limit of " + std::to_string(kMaxSceneLines));
    }
    scene_.lines.reserve(count);
    scene_.crlf.reserve(count);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) {
        // Only a text whose last line lacks a newline gets here; the flag lets a later save
        // reproduce that.
        scene_.finalLineEnd = false;
        end = text.size();
      }
      std::string_view line = text.substr(start, end - start);
      // A carriage return counts as part of a CRLF ending only when a newline follows it; one at
      // the very end of the text stays in the line.
      const bool crlf = !line.empty() && line.back() == '\r' && end < text.size();
      if (crlf) line.remove_suffix(1);
      if (scene_.lines.empty()) scene_.lineEnd = crlf ? "\r\n" : "\n";
      refuseBinary(scene_.lines.size(), line);
      scene_.lines.emplace_back(line);
      scene_.crlf.push_back(crlf);
      start = end + 1;
    }
  }

  // Scene lines are text: tabs and printable characters, and bytes of 0x80
  // and above (names in a code page such as CP932). Any other control byte
  // means binary data where a line is expected.
  void refuseBinary(std::size_t line, std::string_view text) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // Tab, carriage return and 0x1A pass; for example a 0x00 in the fifth column fails with
      // "byte 0x00 at column 5".
      if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != 0x1A) {
        char hexByte[8];
        std::snprintf(hexByte, sizeof hexByte, "0x%02X", byte);
        failAt(line, "byte " + std::string(hexByte) + " at column " + std::to_string(i + 1) +
                         " is not text (binary data where a scene line is expected)");
      }
    }
  }

  // Counted from the lines before any item is made, so that a file of
  // item lines is refused at the cost of reading its lines.
  void refuseTooManyItems() const {
    std::size_t items = 0;
    for (std::size_t i = 0; i < scene_.lines.size(); ++i) {
      const std::string_view line = scene_.lines[i];
      // The keyword is the text before the first space or tab, so indented lines give an empty
      // keyword and never count as items.
      const std::size_t end = line.find_first_of(" \t");
      if (!startsItem(line.substr(0, end))) continue;
      // Fails at the line of the item that goes over the limit; addItem() repeats the same limit
      // as items are made.
      if (++items > kMaxSceneItems) failAt(i, "more than " + std::to_string(kMaxSceneItems) + " items, the limit of a scene");
    }
  }

  [[noreturn]] void failAt(std::size_t line, const std::string& problem) const {
    // Line indexes are 0-based inside the parser and 1-based in messages.
    fail(file_, "line " + std::to_string(line + 1), problem);
  }

  int integer(std::size_t line, std::string_view text, const char* what) const {
    long long value = 0;
    // Parsed as long long so that values beyond int can be told apart and reported as out of range
    // rather than as malformed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test comes first: "2000000000" parses in full and is reported out of range, while
    // "12x" stops early and is reported as not an integer. A leading '+' is not accepted by
    // from_chars.
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && end == text.data() + text.size() && (value < -kMaxInteger || value > kMaxInteger))) {
      failAt(line, std::string(what) + " \"" + std::string(text) + "\" is out of range (-" + std::to_string(kMaxInteger) +
                       " to " + std::to_string(kMaxInteger) + ")");
    }
    if (error != std::errc() || end != text.data() + text.size()) {
      failAt(line, std::string(what) + " \"" + std::string(text) + "\" is not an integer");
    }
    // Every value reaching here lies within plus or minus kMaxInteger, which fits in int.
    return static_cast<int>(value);
  }

  double number(std::size_t line, std::string_view text, const char* what) const {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Infinity and NaN are refused, so every number read is finite; "1e400" overflows and is
    // reported as not a number.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
      failAt(line, std::string(what) + " \"" + std::string(text) + "\" is not a number");
    }
    return value;
  }

  std::uint32_t hex(std::size_t line, std::string_view text, const char* what) const {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // At most eight hex digits, no "0x" prefix and no sign; "10000003" gives 0x10000003.
    if (error != std::errc() || end != text.data() + text.size() || text.size() > 8) {
      failAt(line, std::string(what) + " \"" + std::string(text) + "\" is not an item id (8 hex digits)");
    }
    return value;
  }

  // Returns every token of the line, the keyword at index 0; at least count values must follow it,
  // and extra values are allowed.
  std::vector<std::string_view> fields(std::size_t line, std::size_t count) const {
    std::vector<std::string_view> t = tokens(scene_.lines[line]);
    if (t.size() < count + 1) {
      failAt(line, std::string(t.empty() ? "" : t[0]) + " needs " + std::to_string(count) + " values");
    }
    return t;
  }

  Vector vector(std::size_t line, const char* what) const {
    const auto t = fields(line, 3);
    return {number(line, t[1], what), number(line, t[2], what), number(line, t[3], what)};
  }

  Item& current(std::size_t line, const std::string& keyword) {
    // Keywords that belong to an item attach to the last one added; one seen before any item
    // fails.
    if (scene_.items.empty()) failAt(line, keyword + " before any item");
    return scene_.items.back();
  }

  // Lines of the item currently read that a new plug-in block must follow.
  void itemLineSeen(std::size_t lastLine) {
    if (!scene_.items.empty()) scene_.items.back().insertLine = std::max(scene_.items.back().insertLine, lastLine + 1);
  }

  std::size_t statement(std::size_t i) {
    const std::string_view line = scene_.lines[i];
    const std::vector<std::string_view> t = tokens(line);
    // Blank lines and "//" comment lines are skipped; keywords are matched case-sensitively and
    // any unknown keyword falls through to the next line.
    if (t.empty() || t[0].starts_with("//")) return i + 1;
    const std::string_view keyword = t[0];

    // A block opening where a statement is expected is one the reader does not interpret; envelope
    // blocks never arrive here because channel() reads them.
    if (keyword == "{") return skipBlock(i);
    if (keyword == "Plugin") return plugin(i);
    if (keyword == "FirstFrame") scene_.firstFrame = integer(i, fields(i, 1)[1], "FirstFrame");
    else if (keyword == "LastFrame") scene_.lastFrame = integer(i, fields(i, 1)[1], "LastFrame");
    else if (keyword == "FrameStep") scene_.frameStep = integer(i, fields(i, 1)[1], "FrameStep");
    else if (keyword == "PreviewFirstFrame") scene_.previewFirstFrame = integer(i, fields(i, 1)[1], "PreviewFirstFrame");
    else if (keyword == "PreviewLastFrame") scene_.previewLastFrame = integer(i, fields(i, 1)[1], "PreviewLastFrame");
    else if (keyword == "FramesPerSecond") {
      scene_.framesPerSecond = number(i, fields(i, 1)[1], "FramesPerSecond");
      // The negated test rejects zero and negatives.
      if (!(scene_.framesPerSecond > 0.0)) failAt(i, "FramesPerSecond must be greater than 0");
    } else if (keyword == "LoadObjectLayer" || keyword == "LoadObject") {
      loadObject(i, keyword == "LoadObject");
    } else if (keyword == "AddNullObject") {
      // In version 4 and later a third token means the second is the item id, so the name starts
      // after two tokens. In earlier versions the name is everything after the keyword:
      // "AddNullObject My Null" is named "My Null", and the id flag is ignored by addItem().
      Item& item = addItem(i, ItemKind::Null, t.size() >= 3);
      item.name = restAfter(line, scene_.version >= 4 && t.size() >= 3 ? 2 : 1);
    } else if (keyword == "AddLight") {
      // Lights, cameras and bones get a placeholder name until a LightName, CameraName or BoneName
      // line renames them.
      addItem(i, ItemKind::Light, t.size() >= 2).name = "Light";
    } else if (keyword == "AddCamera") {
      addItem(i, ItemKind::Camera, t.size() >= 2).name = "Camera";
    } else if (keyword == "AddBone") {
      addItem(i, ItemKind::Bone, t.size() >= 2).name = "Bone";
    } else if (keyword == "LightName" || keyword == "CameraName" || keyword == "BoneName") {
      current(i, std::string(keyword)).name = restAfter(line, 1);
    } else if (keyword == "ObjectMotion" || keyword == "LightMotion" || keyword == "CameraMotion" || keyword == "BoneMotion") {
      Item& item = current(i, std::string(keyword));
      // motionEnd is set nonzero here; channel() extends it past each envelope only once this line
      // has been seen.
      item.motionLine = i;
      item.motionEnd = i + 1;
      // Version 2 motion is read at once by line position; oldMotion() returns the line after its
      // last key.
      if (scene_.version == 2) return oldMotion(i);
      itemLineSeen(i);
    } else if (keyword == "Channel") {
      return channel(i);
    } else if (keyword == "Pre/PostBehavior") {
      oldBehaviors(i, t);
    } else if (keyword == "ParentItem") {
      // The parent id is only recorded here; finish() checks it once every item, and so every id,
      // has been read.
      current(i, "ParentItem").parent = hex(i, fields(i, 1)[1], "ParentItem");
      parentLines_.emplace_back(scene_.items.size() - 1, i);
      itemLineSeen(i);
    } else if (keyword == "PivotPosition") {
      Item& item = current(i, "PivotPosition");
      item.pivot = vector(i, "PivotPosition");
      item.pivotGiven = true;
      itemLineSeen(i);
    } else if (keyword == "PivotRotation") {
      Item& item = current(i, "PivotRotation");
      item.pivotRotation = vector(i, "PivotRotation");
      if (item.pivotRotation != Vector{}) warn(i, "pivot rotation is not applied");
      itemLineSeen(i);
    } else if (keyword == "TargetItem") {
      // Called only so that a TargetItem before any item fails.
      current(i, "TargetItem");
      warn(i, "targeting is not reproduced; the item keeps its keyed rotation");
      itemLineSeen(i);
    } else if (keyword == "HController" || keyword == "PController" || keyword == "BController") {
      // Zero means the angle comes from its keys; any other value only warns.
      if (integer(i, fields(i, 1)[1], "controller") != 0) warn(i, std::string(keyword) + ": a driven angle is not reproduced; the keyed one is used");
    }
    return i + 1;
  }

  void warn(std::size_t line, const std::string& what) {
    std::string text = "line " + std::to_string(line + 1);
    // Names the last item read, the one that current() would return for this line.
    if (!scene_.items.empty()) text += " (" + itemKindName(scene_.items.back().kind) + " " + scene_.items.back().name + ")";
    scene_.warnings.push_back(text + ": " + what);
  }

  // Each kind counts its own ordinal for default ids, objects and nulls sharing one counter. A
  // version 4 id on the line replaces the default, but the ordinal still advances. Adding an item
  // closes the previous one at this line.
  Item& addItem(std::size_t line, ItemKind kind, bool hasId) {
    Item item;
    item.kind = kind;
    item.line = line;
    item.insertLine = line + 1;
    std::uint32_t& ordinal = kind == ItemKind::Light    ? lights_
                             : kind == ItemKind::Camera ? cameras_
                             : kind == ItemKind::Bone   ? bones_
                                                        : objects_;
    if (kind == ItemKind::Bone) {
      if (objects_ == 0) failAt(line, "bone before any object");
      // Example: with three objects read (objects_ 3) and one bone already under the third, the
      // new bone's id is kBoneIds | (1 << 16) | 2.
      item.id = kBoneIds | ((ordinal & 0x0FFF) << 16) | ((objects_ - 1) & 0xFFFF);
    } else {
      item.id = (kind == ItemKind::Light ? kLightIds : kind == ItemKind::Camera ? kCameraIds : kObjectIds) + ordinal;
    }
    ++ordinal;
    // Bones are numbered within the object or null that precedes them.
    if (kind == ItemKind::Object || kind == ItemKind::Null) bones_ = 0;
    if (scene_.version >= 4 && hasId) item.id = hex(line, tokens(scene_.lines[line])[1], "item id");
    if (scene_.items.size() == kMaxSceneItems) {
      failAt(line, "more than " + std::to_string(kMaxSceneItems) + " items, the limit of a scene");
    }
    // The previous item's lines end where this one starts; finish() closes the last item at the
    // end of the file.
    if (!scene_.items.empty()) scene_.items.back().endLine = line;
    scene_.items.push_back(std::move(item));
    return scene_.items.back();
  }

  // Example, version 4: "LoadObjectLayer 1 10000000 Objects\Box.lwo" gives layer 1, id 0x10000000,
  // file "Objects\Box.lwo" and name "Box". The id is the third token here, not the second, so
  // addItem() is told there is none and it is set below.
  void loadObject(std::size_t i, bool whole) {
    const std::vector<std::string_view> t = tokens(scene_.lines[i]);
    std::size_t skip = 1;
    int layer = 1;
    bool hasId = false;
    if (!whole) {
      if (t.size() < 3) failAt(i, "LoadObjectLayer needs a layer and a file");
      layer = integer(i, t[1], "layer");
      if (layer < 1) failAt(i, "layer " + std::to_string(layer) + " is not a layer number (they count from 1)");
      hasId = scene_.version >= 4 && t.size() >= 4;
      skip = hasId ? 3 : 2;
    } else if (t.size() < 2) {
      failAt(i, "LoadObject needs a file");
    }
    Item& item = addItem(i, ItemKind::Object, false);
    if (hasId) item.id = hex(i, t[2], "item id");
    item.layer = layer;
    item.objectFile = restAfter(scene_.lines[i], skip);
    std::string stem = item.objectFile;
    std::replace(stem.begin(), stem.end(), '\\', '/');
    // A "disk:" prefix ends at the first colon and is dropped before the stem is taken.
    if (const std::size_t colon = stem.find(':'); colon != std::string::npos) stem = stem.substr(colon + 1);
    item.name = std::filesystem::path(stem).stem().string();
  }

  // Lines from a "{ Name" line to its matching "}", counted by nesting.
  std::size_t blockEnd(std::size_t open) const {
    // Any line starting with "{" opens a level and only a line exactly "}" closes one; the index
    // of the closing line is returned. Example: "{ Envelope", "1", "Key ...", "Behaviors 1 1", "}"
    // returns the index of "}".
    int depth = 0;
    for (std::size_t i = open; i < scene_.lines.size(); ++i) {
      const std::string_view line = trimmed(scene_.lines[i]);
      if (line.starts_with("{")) ++depth;
      if (line == "}" && --depth == 0) return i;
    }
    failAt(open, "block \"" + std::string(trimmed(scene_.lines[open])) + "\" is never closed");
  }

  // A block flexhost does not read, to its matching "}". One the file never
  // closes is closed by the reader before the first item or plug-in block
  // after it that starts a line, or at the end of the file.
  std::size_t skipBlock(std::size_t i) {
    int depth = 0;
    std::size_t firstOpening = scene_.lines.size();
    for (std::size_t j = i; j < scene_.lines.size(); ++j) {
      const std::string_view line = trimmed(scene_.lines[j]);
      // Remembers the first later line at which the block can be closed if its "}" never comes.
      if (j > i && firstOpening == scene_.lines.size() && opensStatement(j)) firstOpening = j;
      if (line.starts_with("{")) ++depth;
      if (line == "}" && --depth == 0) return j + 1;
    }
    const std::string block = "block \"" + std::string(trimmed(scene_.lines[i])) + "\" is never closed; closed by the reader ";
    if (firstOpening < scene_.lines.size()) {
      warn(i, block + "before line " + std::to_string(firstOpening + 1));
    } else {
      warn(i, block + "at the end of the file (line " + std::to_string(scene_.lines.size()) + ")");
    }
    // This line is then read as a statement; with no such line it equals the line count and ends
    // the parse loop.
    return firstOpening;
  }

  std::size_t plugin(std::size_t i) {
    // Form: "Plugin <class> <slot> <server...>", the server name being everything after the third
    // token.
    const std::vector<std::string_view> t = fields(i, 3);
    PluginBlock block;
    block.handlerClass = std::string(t[1]);
    block.index = integer(i, t[2], "plug-in slot");
    block.server = restAfter(scene_.lines[i], 3);
    block.line = i;
    // The block runs to the next line that is exactly EndPlugin, whatever
    // lies between, as the host reads it; a Plugin line before that, or the
    // end of the file, shows that this block's own EndPlugin is missing.
    std::size_t end = i + 1;
    std::size_t firstOpening = scene_.lines.size();
    bool open = false;
    for (; end < scene_.lines.size() && trimmed(scene_.lines[end]) != "EndPlugin"; ++end) {
      // Indented Plugin or item lines do not stop the scan (see opensStatement), and an unindented
      // item line is remembered but does not stop it either; only an unindented Plugin does.
      if (!opensStatement(end)) continue;
      firstOpening = std::min(firstOpening, end);
      if (tokens(scene_.lines[end])[0] == "Plugin") {
        open = true;
        break;
      }
    }
    // Normally reading resumes after the EndPlugin line.
    std::size_t next = end + 1;
    if (open || end == scene_.lines.size()) {
      // Closed by the reader before the next item or plug-in block (or at the
      // end of the file), so the block does not swallow what follows.
      end = firstOpening;
      warn(i, "plug-in block " + block.server + " has no EndPlugin; closed by the reader before " +
                  (end == scene_.lines.size() ? "the end of the file (line " + std::to_string(end) + ")"
                                              : "line " + std::to_string(end + 1)));
      // Reading resumes at the first unindented item or Plugin line after the block's start, which
      // may come before the Plugin line that ended the scan.
      next = end;
      block.closedByReader = true;
    }
    while (block.closedByReader && end > i + 1 && trimmed(scene_.lines[end - 1]).empty()) --end;  // blank lines stay outside
    block.lines.assign(scene_.lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                       scene_.lines.begin() + static_cast<std::ptrdiff_t>(end));
    block.endLine = block.closedByReader ? end - 1 : end;
    // Blocks before the first item belong to the scene; later ones attach to the last item read.
    if (scene_.items.empty()) {
      scene_.scenePlugins.push_back(std::move(block));
    } else {
      if (block.handlerClass == "ItemMotionHandler") warn(i, "motion plug-in " + block.server + " is not reproduced");
      scene_.items.back().plugins.push_back(std::move(block));
      // Later plug-in blocks for this item go after this one's last line.
      itemLineSeen(block.endLine);
    }
    return next;
  }

  // A line that starts an item or a plug-in block: where a block the file
  // left open is closed.
  bool opensStatement(std::size_t line) const {
    const std::vector<std::string_view> t = tokens(scene_.lines[line]);
    // The token test is evaluated first, and a non-empty token list means the line has a first
    // character to look at.
    return !t.empty() && (t[0] == "Plugin" || startsItem(t[0])) && scene_.lines[line].front() != ' ' &&
           scene_.lines[line].front() != '\t';
  }

  std::size_t channel(std::size_t i) {
    const std::vector<std::string_view> t = fields(i, 1);
    const int number = integer(i, t[1], "channel");
    // The envelope must open on the very next line, with "{" and "Envelope" as its first two
    // tokens.
    if (i + 1 >= scene_.lines.size() || tokens(scene_.lines[i + 1]).size() < 2 ||
        tokens(scene_.lines[i + 1])[0] != "{" || tokens(scene_.lines[i + 1])[1] != "Envelope") {
      failAt(i + 1, "Channel " + std::to_string(number) + " is not followed by \"{ Envelope\"");
    }
    Item& item = current(i, "Channel");
    const std::size_t end = blockEnd(i + 1);
    // Channels at or beyond the limit are still read and checked but not kept; for example Channel
    // 8 on a camera is dropped.
    const std::size_t limit = item.kind == ItemKind::Camera ? kCameraChannels : kChannels;
    Envelope envelope = readEnvelope(i + 1, end);
    if (number < 0) failAt(i, "channel " + std::to_string(number) + " is negative");
    if (static_cast<std::size_t>(number) < limit) item.channels[static_cast<std::size_t>(number)] = std::move(envelope);
    // Extended only after a motion keyword, so channels outside a motion block leave motionEnd at
    // 0.
    if (item.motionEnd != 0) item.motionEnd = end + 1;
    itemLineSeen(end);
    // Reading resumes after the envelope's closing brace.
    return end + 1;
  }

  // Callers check that the code is 0 to 5 before casting.
  static Behavior behavior(int code) { return static_cast<Behavior>(code); }

  // open is the "{ Envelope" line and close its "}". The key count comes first and is bounded by
  // the lines up to close, so the reservation stays in proportion to the file; lines other than
  // Key, Behaviors and nested blocks are ignored.
  Envelope readEnvelope(std::size_t open, std::size_t close) {
    Envelope envelope;
    std::size_t i = open + 1;
    if (i >= close) failAt(open, "envelope has no key count");
    const int count = integer(i, trimmed(scene_.lines[i]), "key count");
    if (count < 0 || static_cast<std::size_t>(count) > close - i) {
      failAt(i, "key count " + std::to_string(count) + " does not fit the envelope's " + std::to_string(close - i - 1) + " lines");
    }
    envelope.keys.reserve(static_cast<std::size_t>(count));
    bool behaviors = false;
    for (++i; i < close; ++i) {
      const std::vector<std::string_view> t = tokens(scene_.lines[i]);
      if (t.empty()) continue;
      if (t[0] == "Key") {
        if (envelope.keys.size() == static_cast<std::size_t>(count)) failAt(i, "more keys than the count of " + std::to_string(count));
        envelope.keys.push_back(readKey(i, t));
      } else if (t[0] == "Behaviors") {
        const auto f = fields(i, 2);
        const int pre = integer(i, f[1], "behaviour");
        const int post = integer(i, f[2], "behaviour");
        if (pre < 0 || pre > 5 || post < 0 || post > 5) failAt(i, "behaviours must be 0 to 5");
        envelope.pre = behavior(pre);
        envelope.post = behavior(post);
        behaviors = true;
      } else if (t[0] == "{") {
        // A nested block is skipped as a whole; the warning points at its closing line.
        i = blockEnd(i);  // channel modifiers
        warn(i, "envelope modifiers are not applied");
      }
    }
    // The count must match the keys exactly, and an envelope without a Behaviors line fails.
    if (envelope.keys.size() != static_cast<std::size_t>(count)) {
      failAt(close, "envelope has " + std::to_string(envelope.keys.size()) + " keys, its count says " + std::to_string(count));
    }
    if (!behaviors) failAt(close, "envelope has no Behaviors line");
    return envelope;
  }

  Key readKey(std::size_t i, const std::vector<std::string_view>& t) {
    if (t.size() < 4) failAt(i, "Key needs a value, a time and a shape");
    Key key;
    key.value = number(i, t[1], "key value");
    key.time = number(i, t[2], "key time");
    const int shape = integer(i, t[3], "key shape");
    if (shape < 0 || shape > 5) failAt(i, "key shape " + std::to_string(shape) + " is not 0 to 5");
    key.shape = static_cast<Shape>(shape);
    // Parameters are read in order up to the size of key.p; absent ones keep the Key defaults and
    // extra ones are ignored.
    for (std::size_t p = 0; p < key.p.size() && p + 4 < t.size(); ++p) key.p[p] = number(i, t[p + 4], "key parameter");
    checkKeyOrder(i, key.time);
    return key;
  }

  void checkKeyOrder(std::size_t line, double time) {
    // Only keys on consecutive lines are compared, so the first key of a new envelope is never
    // compared with the previous envelope's last. Equal times pass. The initial lastKeyLine_ of
    // size_t(-2) plus one is never a line index, so the first key is never compared.
    if (lastKeyLine_ + 1 == line && time < lastKeyTime_) failAt(line, "key time " + formatNumber(time) + " is before the previous key's");
    lastKeyLine_ = line;
    lastKeyTime_ = time;
  }

  // Version 2: "ObjectMotion (unnamed)", the channel count, then per channel
  // the key count and one "value time code T C B" line per key; angles in degrees.
  std::size_t oldMotion(std::size_t i) {
    Item& item = scene_.items.back();
    std::size_t next = i + 1;
    // Each call returns the trimmed next line and advances; running out fails at the last line of
    // the file.
    auto nextLine = [&](const char* what) {
      if (next >= scene_.lines.size()) failAt(next - 1, std::string("motion ends before its ") + what);
      return trimmed(scene_.lines[next++]);
    };
    const int channels = integer(next, nextLine("channel count"), "channel count");
    // The channel count is capped at 64.
    if (channels < 0 || channels > 64) failAt(next - 1, "channel count " + std::to_string(channels) + " is out of range");
    for (int c = 0; c < channels; ++c) {
      const int count = integer(next, nextLine("key count"), "key count");
      // Each key takes a line, so a count larger than the lines left cannot be right and fails
      // before any key is read.
      if (count < 0 || static_cast<std::size_t>(count) > scene_.lines.size() - next) failAt(next - 1, "key count does not fit the file");
      Envelope envelope;
      for (int k = 0; k < count; ++k) {
        const std::size_t line = next;
        const std::vector<std::string_view> t = tokens(nextLine("keys"));
        if (t.size() < 6) failAt(line, "key needs value, time, code, tension, continuity and bias");
        Key key;
        key.value = number(line, t[0], "key value");
        key.time = number(line, t[1], "key time");
        for (std::size_t p = 0; p < 3; ++p) key.p[p] = number(line, t[3 + p], "key parameter");
        if (c >= 3 && c < 6) key.value *= std::numbers::pi / 180.0;
        checkKeyOrder(line, key.time);
        envelope.keys.push_back(key);
      }
      // Channels beyond kChannels are read and checked, then dropped.
      if (static_cast<std::size_t>(c) < kChannels) item.channels[static_cast<std::size_t>(c)] = std::move(envelope);
    }
    item.motionEnd = next;
    // The motion's last line is the last key line, so plug-in blocks for this item go after it.
    itemLineSeen(next - 1);
    return next;
  }

  // Pairs of pre and post codes follow the keyword, one pair per channel from channel 0:
  // "Pre/PostBehavior 1 1 0 0" sets channel 0 to 1 and 1, and channel 1 to 0 and 0. An unpaired
  // last value is ignored.
  void oldBehaviors(std::size_t i, const std::vector<std::string_view>& t) {
    Item& item = current(i, "Pre/PostBehavior");
    for (std::size_t c = 0; c < kChannels && 2 * c + 2 < t.size(); ++c) {
      const int pre = integer(i, t[2 * c + 1], "behaviour");
      const int post = integer(i, t[2 * c + 2], "behaviour");
      if (pre < 0 || pre > 5 || post < 0 || post > 5) failAt(i, "behaviours must be 0 to 5");
      item.channels[c].pre = behavior(pre);
      item.channels[c].post = behavior(post);
    }
  }

  // Checks that need the whole file: frame order and step, unique ids, parents that name a real
  // item, and no item that is its own ancestor.
  void finish() {
    if (!scene_.items.empty()) scene_.items.back().endLine = scene_.lines.size();
    if (scene_.previewFirstFrame < 0) scene_.previewFirstFrame = scene_.firstFrame;
    if (scene_.previewLastFrame < 0) scene_.previewLastFrame = scene_.lastFrame;
    if (scene_.lastFrame < scene_.firstFrame) {
      fail(file_, "", "LastFrame " + std::to_string(scene_.lastFrame) + " is before FirstFrame " + std::to_string(scene_.firstFrame));
    }
    if (scene_.frameStep < 1) fail(file_, "", "FrameStep must be at least 1");
    // Ids are checked once every item is read: an object's id is on its line, after its ordinal.
    std::unordered_map<std::uint32_t, std::size_t> indexOf;
    indexOf.reserve(scene_.items.size());
    for (std::size_t index = 0; index < scene_.items.size(); ++index) {
      const Item& item = scene_.items[index];
      // Of two items sharing an id, the later one in the file is reported.
      if (!indexOf.emplace(item.id, index).second) failAt(item.line, "item id " + hexId(item.id) + " is used twice");
    }
    // Keeps the ParentItem line of each item for cycle messages; with several ParentItem lines for
    // one item, the last one wins, as it does for the parent itself.
    std::vector<std::size_t> parentLine(scene_.items.size(), 0);
    for (const auto& [index, line] : parentLines_) {
      const Item& item = scene_.items[index];
      if (!indexOf.contains(*item.parent)) failAt(line, "ParentItem " + hexId(*item.parent) + " names no item of the scene");
      parentLine[index] = line;
    }
    // Every chain of parents must reach the top: each item is walked once,
    // so a chain of any depth costs its length.
    enum class Mark : std::uint8_t { Unseen, OnPath, Done };
    // Example: A to B, B to C, C to A. Starting at A, the walk marks A, B and C OnPath and returns
    // to A; the loop is reported at whichever of the three comes first in the file. A walk that
    // reaches a Done item stops, because that chain already reached the top.
    std::vector<Mark> marks(scene_.items.size(), Mark::Unseen);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < scene_.items.size(); ++start) {
      std::size_t walk = start;
      while (marks[walk] == Mark::Unseen) {
        marks[walk] = Mark::OnPath;
        path.push_back(walk);
        // An item with no parent ends the walk at the top.
        if (!scene_.items[walk].parent) break;
        walk = indexOf.at(*scene_.items[walk].parent);
        if (marks[walk] == Mark::OnPath) {
          // Reported at the loop's first item in the file.
          const std::size_t first = *std::min_element(std::find(path.begin(), path.end(), walk), path.end());
          failAt(parentLine[first], "ParentItem makes the item its own ancestor");
        }
      }
      // Every item on a finished walk reached the top, so no later walk goes through it again.
      for (std::size_t done : path) marks[done] = Mark::Done;
      path.clear();
    }
  }

  std::string file_;
  Scene scene_;
  // Per-kind ordinals for default ids; bones_ restarts at each object or null.
  std::uint32_t objects_ = 0, lights_ = 0, cameras_ = 0, bones_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> parentLines_;  // item index, line
  // Line and time of the last key read, for checkKeyOrder().
  std::size_t lastKeyLine_ = static_cast<std::size_t>(-2);
  double lastKeyTime_ = 0.0;
};

}  // namespace

// Linear search returning the first item with the id, or null if none; ids are unique once
// finish() has passed.
const Item* Scene::findItem(std::uint32_t id) const {
  for (const Item& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

Scene parseScene(std::string_view text, const std::string& fileName) { return SceneParser(text, fileName).parse(); }

Scene readScene(const std::filesystem::path& file) {
  // The file is read with kMaxSceneBytes as its limit.
  const std::string text = readFileText(file, kMaxSceneBytes);
  try {
    return parseScene(text, file.string());
  } catch (const std::bad_alloc&) {
    failOutOfMemory(file.string(), "reading the scene (" + std::to_string(text.size()) + " bytes)");
  }
}

// Example: a scene at /p/Scenes/a.lws naming "Objects/Box.lwo", with no content folder, tries
// /p/Scenes/Objects/Box.lwo, then /p/Objects/Box.lwo, then /Objects/Box.lwo, and returns the first
// regular file, normalised. A written "Work:Objects/Box.lwo" becomes /Objects/Box.lwo.
std::filesystem::path resolveContent(const std::string& written, const std::filesystem::path& sceneFile,
                                     const std::filesystem::path& contentFolder) {
  std::string path = written;
  std::replace(path.begin(), path.end(), '\\', '/');
  // "disk:path/file" is LightWave's absolute form; on this system the disk is the root.
  if (const std::size_t colon = path.find(':'); colon != std::string::npos && colon > 0 && path.find('/') > colon) {
    path = "/" + path.substr(colon + 1);
  }
  const std::filesystem::path relative(path);
  std::vector<std::filesystem::path> tried;
  if (relative.is_absolute()) {
    tried.push_back(relative);
  } else {
    // A content folder, when given, is tried before the folders of the scene file.
    if (!contentFolder.empty()) tried.push_back(contentFolder / relative);
    std::filesystem::path folder = std::filesystem::absolute(sceneFile).parent_path();
    while (true) {
      tried.push_back(folder / relative);
      // Stops once the folder is its own parent, the root, after trying it.
      if (folder == folder.root_path() || folder.parent_path() == folder) break;
      folder = folder.parent_path();
    }
  }
  // With an error code, a path that cannot be examined counts as not found instead of throwing.
  std::error_code error;
  for (const auto& candidate : tried) {
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal();
  }
  for (const auto& candidate : tried) {
    // When nothing usable was found, a candidate that exists but is a folder or other non-file is
    // reported instead of "not found".
    if (std::filesystem::exists(candidate, error)) {
      fail(sceneFile.string(), "", "object file \"" + written + "\" is " +
                                       (std::filesystem::is_directory(candidate, error) ? "a folder" : "not a regular file") +
                                       " (" + candidate.lexically_normal().string() + ")");
    }
  }
  // tried always holds at least one path; the message names the folder of the first, the content
  // folder when one was given.
  fail(sceneFile.string(), "", "object file \"" + written + "\" not found (looked in " + tried.front().parent_path().string() +
                                   (tried.size() > 1 ? " and the folders above it)" : ")"));
}

}  // namespace lightwave
