// The spline object's settings in the scene file: what is written, in which
// order, and how a block of any shape is read back.

#include <cstdint>

#include "curveobject/anchor_list_cursor.h"
#include "curveobject/curve_object.h"
#include "curveobject/curve_panel.h"
#include "geometry/arc_length.h"
#include "geometry/segment_build.h"
#include "host/server_info.h"
#include "settings/panel_state.h"
#include "settings/safe_text.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace {

// The name the host gives the anchor's item, or the anchor's own name when
// the host has none (no item, or an item it no longer knows).
const char* anchorNameForSaving(const Anchor& anchor, const LWItemInfo* itemInfo) {
  // The host's name comes first, so an item renamed in the scene is saved under its current name;
  // a null from name() falls through to the name the anchor keeps.
  if (anchor.item != nullptr && itemInfo != nullptr && itemInfo->name != nullptr) {
    if (const char* name = itemInfo->name(anchor.item)) {
      return name;
    }
  }
  return anchor.name.c_str();
}

// The five type fields are plain lines, read back by readParameter in any order; the nested
// "VParam" block follows only when a host parameter exists.
void writeParameter(SettingsWriter& writer, const char* key, const ParameterRecord& record) {
  const ParameterTypes& types = record.types();
  writer.openBlock(key);
  writer.valueLine("valueType", "%d", types.valueType);
  writer.valueLine("textureType", "%d", types.textureType);
  writer.valueLine("bVector", "%d", types.vectorFlag ? 1 : 0);
  writer.valueLine("bEnvelope", "%d", types.envelopeFlag ? 1 : 0);
  writer.valueLine("bTexture", "%d", types.textureFlag ? 1 : 0);
  // Without a handle nothing of the host parameter is written, and loading keeps only the type
  // fields.
  if (record.handle() != nullptr) {
    writer.openBlock("VParam");
    record.hostSave(writer.saveState());
    writer.closeBlock();
  }
  writer.closeBlock();
}

void writeVector(SettingsWriter& writer, const char* key, const Vector3& v) {
  const double values[3] = {v.x, v.y, v.z};
  writer.arrayLine(key, values, 3);
}

// The keys here are the ones readRestAnchor matches; a key renamed on one side only leaves that
// field unread on load.
void writeRestAnchor(SettingsWriter& writer, const Anchor& a) {
  writer.openBlock("restSpList");
  writeVector(writer, "pos", a.pos);
  writeVector(writer, "tanN", a.tanN);
  writeVector(writer, "tanP", a.tanP);
  writeVector(writer, "up", a.up);
  writeVector(writer, "right", a.right);
  writer.realLine("rotate", a.rotate);
  writer.realLine("scaleU", a.scaleU);
  writer.realLine("scaleR", a.scaleR);
  writer.closeBlock();
}

// Reads to the closer of a block whose lines nobody here understands,
// stepping over any blocks nested in it.
void skipBlock(SettingsReader& reader) {
  // Starts at 1 because the caller has already consumed the opener. Example: inner opener (2),
  // inner closer (1), own closer (0) ends the loop. The end of input also ends it.
  int depth = 1;
  while (depth > 0 && reader.nextLine()) {
    if (reader.kind() == LineKind::BlockOpen) {
      ++depth;
    } else if (reader.kind() == LineKind::BlockClose) {
      --depth;
    }
  }
}

bool atBlockClose(const SettingsReader& reader) { return reader.kind() == LineKind::BlockClose; }

// After a "spList" opener.
void readCurrentAnchor(SettingsReader& reader, Anchor& a) {
  while (reader.nextLine() && !atBlockClose(reader)) {
    if (reader.matches("itemID")) {
      a.item = reader.itemValue();
    } else if (reader.matches("name")) {
      std::string name = reader.value();
      // The name is cut to at most kAnchorNameMax before the anchor takes it.
      cutCp932(name, kAnchorNameMax);
      setAnchorName(a, name);
    }
  }
}

Vector3 readVector(const SettingsReader& reader) {
  double v[3] = {0.0, 0.0, 0.0};
  reader.array(v, 3);
  return {v[0], v[1], v[2]};
}

// After a "restSpList" opener. What the block does not give stays zero.
void readRestAnchor(SettingsReader& reader, Anchor& a) {
  // Only these three scalars are reset here; the vectors keep what appendAnchor gave them unless
  // their key appears.
  a.rotate = a.scaleU = a.scaleR = 0.0;
  while (reader.nextLine() && !atBlockClose(reader)) {
    if (reader.matches("pos")) {
      a.pos = readVector(reader);
    } else if (reader.matches("tanN")) {
      a.tanN = readVector(reader);
    } else if (reader.matches("tanP")) {
      a.tanP = readVector(reader);
    } else if (reader.matches("up")) {
      a.up = readVector(reader);
    } else if (reader.matches("right")) {
      a.right = readVector(reader);
    } else if (reader.matches("rotate")) {
      a.rotate = reader.realValue();
    } else if (reader.matches("scaleU")) {
      a.scaleU = reader.realValue();
    } else if (reader.matches("scaleR")) {
      a.scaleR = reader.realValue();
    }
  }
}

// After a parameter opener. The host parameter reads its own "VParam" lines.
void readParameter(SettingsReader& reader, ParameterRecord& record) {
  // Starts from the record's present types, so a key missing from the block keeps its value; the
  // whole set is applied once, after the closer.
  ParameterTypes types = record.types();
  while (reader.nextLine() && !atBlockClose(reader)) {
    if (reader.matches("valueType")) {
      types.valueType = reader.intValue();
    } else if (reader.matches("textureType")) {
      types.textureType = reader.intValue();
    } else if (reader.matches("bVector")) {
      types.vectorFlag = reader.flagValue();
    } else if (reader.matches("bEnvelope")) {
      types.envelopeFlag = reader.flagValue();
    } else if (reader.matches("bTexture")) {
      types.textureFlag = reader.flagValue();
    } else if (reader.matches("VParam", LineKind::BlockOpen)) {
      if (record.handle() != nullptr) {
        // The host parameter reads the sub-block's own lines; the following nextLine consumes its
        // closer, which the loop would otherwise take as the end of the parameter block, stopping
        // early.
        record.hostLoad(reader.loadState());
        reader.nextLine();  // the sub-block's closer
      } else {
        skipBlock(reader);  // no host parameter to read the lines
      }
    }
  }
  record.setTypes(types);
}

struct SavedPanel {
  PanelState state;
  int tab = 0;
  int vertexCount = 0;
};

void readPanelBlock(SettingsReader& reader, SavedPanel& panel) {
  // Panel state lines are offered to readPanelStateLine first; only lines it does not take are
  // checked for the tab and the vertex count.
  while (reader.nextLine() && !atBlockClose(reader)) {
    if (readPanelStateLine(reader, panel.state)) {
      continue;
    }
    if (reader.matches("Panel.tab")) {
      panel.tab = reader.intValue();
    } else if (reader.matches("Panel.vertexCount")) {
      panel.vertexCount = reader.intValue();
    }
  }
}

}  // namespace

// Writes fixed keys in a fixed order, but load matches keys by name, so the order matters only to
// the file's readers. The counts are written for the file alone: load takes the anchors from the
// number of "spList" and "restSpList" blocks, not from the count lines.
LWError CurveObject::save(const LWSaveState* state) {
  SettingsWriter writer;
  writer.begin(state);
  writer.realLine("version", kSplineObjectInfo.settingsVersion);
  writer.valueLine("spType", "%d", spType_);
  writer.valueLine("spList.Count", "%d", current_.count);
  for (const Anchor* a = current_.head; a != nullptr; a = a->next) {
    writer.openBlock("spList");
    // The identifier goes through itemIdSigned and is written as a signed int.
    writer.valueLine("itemID", "%d", static_cast<int>(itemIdSigned(a->item)));
    writer.textLine("name", anchorNameForSaving(*a, services_.itemInfo));
    writer.closeBlock();
  }
  writer.valueLine("displayQuality", "%d", displayQuality_);
  writer.valueLine("active", "%d", active_);
  writer.textLine("vmapName", vmapName_.c_str());
  writer.valueLine("fixLengthFlg", "%d", fixLengthFlg_);
  writeParameter(writer, "fixLengthPos", fixLengthPos_);
  writeParameter(writer, "fixLengthSize", fixLengthSize_);
  writer.valueLine("transformQuality", "%d", transformQuality_);
  writer.valueLine("restSpList.Count", "%d", rest_.count);
  for (const Anchor* a = rest_.head; a != nullptr; a = a->next) {
    writeRestAnchor(writer, *a);
  }
  int x = 0;
  int y = 0;
  // The Panel block is written only while the panel is open; a true result also means panel_ is
  // non-null for the two calls below.
  if (panelState(x, y)) {
    openPanelStateBlock(writer, x, y);
    writer.valueLine("Panel.tab", "%d", panel_->page());
    writer.valueLine("Panel.vertexCount", "%d", panel_->progressTotal());
    writer.closeBlock();
  }
  writer.terminator();
  return nullptr;
}

LWError CurveObject::load(const LWLoadState* state) {
  // Both chains and the list cursor are emptied first, so loading into an existing instance never
  // appends to its old anchors.
  clearAnchorList(current_);
  clearAnchorList(rest_);
  resetAnchorListCursor();
  SavedPanel panel;
  SettingsReader reader;
  reader.begin(state);
  // Any line order is accepted; unknown single lines are ignored, and unknown blocks are skipped
  // whole so their nested closers cannot end the reading early.
  while (reader.nextLine()) {
    if (reader.matches("spType")) {
      spType_ = reader.intValue();
    } else if (reader.matches("spList", LineKind::BlockOpen)) {
      // Appended even when the block is cut short: what was read is kept.
      readCurrentAnchor(reader, ::appendAnchor(current_));
    } else if (reader.matches("displayQuality")) {
      // Unlike setDisplayQuality, a stored value below 1 is raised here: 0 becomes 1 and 20000
      // becomes 10000.
      displayQuality_ = boundedQuality(reader.intValue());
    } else if (reader.matches("active")) {
      active_ = reader.intValue();
    } else if (reader.matches("vmapName")) {
      setWeightMapName(reader.value());
    } else if (reader.matches("fixLengthFlg")) {
      fixLengthFlg_ = reader.intValue();
    } else if (reader.matches("fixLengthPos", LineKind::BlockOpen)) {
      readParameter(reader, fixLengthPos_);
    } else if (reader.matches("fixLengthSize", LineKind::BlockOpen)) {
      readParameter(reader, fixLengthSize_);
    } else if (reader.matches("transformQuality")) {
      transformQuality_ = boundedQuality(reader.intValue());
    } else if (reader.matches("restSpList", LineKind::BlockOpen)) {
      readRestAnchor(reader, ::appendAnchor(rest_));
    } else if (reader.matches("Panel", LineKind::BlockOpen)) {
      readPanelBlock(reader, panel);
    } else if (reader.kind() == LineKind::BlockOpen) {
      skipBlock(reader);  // a block of unknown name: its lines are not ours
    }
  }
  // The panel is reopened only when it was saved open; openPanel does nothing without an attached
  // panel, hence the second check.
  if (panel.state.open != 0) {
    openPanel(panel.state.x, panel.state.y);
    if (panel_ != nullptr) {
      panel_->setPage(panel.tab);
      // The bar starts at 0 of the saved vertex count.
      panel_->setProgress(0, panel.vertexCount);
    }
  }
  // The recolouring waits for the next newTime that is not a render's.
  recolourPending_ = true;
  // The file holds only anchor fields, so the rest chain's segments and its arc tables, at the
  // bounded transform quality, are rebuilt from them here.
  rebuildSegments(rest_);
  buildChainLengths(rest_, transformQuality_);
  return nullptr;
}
