// LWO2 and LWOB reading: the IFF chunks walked by their lengths, every count
// and index checked against the bytes that hold it before it is used.

#include <algorithm>
#include <cmath>
#include <map>
#include <new>

#include "scene/lightwave/byte_reader.h"
#include "scene/lightwave/file_bytes.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

namespace lightwave {
namespace {

// Polygons of types other than FACE, counted per layer and type for the notes.
using SkippedPolygons = std::map<std::pair<int, std::string>, std::size_t>;

// Shared state of one parse: the object built so far, the layer that chunks go to, and the
// polygons left out, gathered for the notes.
struct ObjectBuilder {
  Object object;
  std::size_t current = 0;     // index of the current layer; valid once a layer exists
  // Point indices in POLS and VMAP count from here, so they refer to the points of the latest
  // PNTS. Example: a layer with 10 points whose second PNTS adds 5 has a base of 10, and raw index
  // 3 becomes 13.
  std::size_t pointBase = 0;   // points of the current layer before its most recent PNTS
  SkippedPolygons skipped;

  // current starts at 0, so the implicit layer created here is the one that gets returned.
  Layer& layer() {
    // Data before any LAYR goes to an implicit layer 0.
    if (object.layers.empty()) object.layers.emplace_back();
    return object.layers[current];
  }
  void startLayer(Layer next) {
    object.layers.push_back(std::move(next));
    current = object.layers.size() - 1;
    // A new layer starts with no points, so its base starts over at 0.
    pointBase = 0;
  }
};

void readPoints(ByteReader& chunk, ObjectBuilder& builder) {
  // Each point is three 4-byte floats; any other length is refused before any point is stored.
  if (chunk.remaining() % 12 != 0) chunk.fail("length " + std::to_string(chunk.remaining()) + " is not a multiple of 12");
  Layer& layer = builder.layer();
  // Points are appended, and the base is set to the count before this chunk.
  builder.pointBase = layer.points.size();
  layer.points.reserve(layer.points.size() + chunk.remaining() / 12);
  while (!chunk.atEnd()) {
    const double x = chunk.f4();
    const double y = chunk.f4();
    const double z = chunk.f4();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
      // The offset is moved back 12 bytes so it names the start of the point. The number shown
      // counts from the start of this chunk, not of the layer.
      chunk.failAt(chunk.offset() - 12, "point " + std::to_string(layer.points.size() - builder.pointBase) +
                                            " is not finite (" + finiteText(x) + ", " + finiteText(y) + ", " +
                                            finiteText(z) + ")");
    }
    layer.points.push_back({x, y, z});
  }
}

// Turns a chunk-relative index into a layer index and refuses one past the layer's points.
// Example: base 10, 15 points, raw 5 gives 15, which fails with "beyond the 5 points". The check
// uses size_t, so base + raw cannot wrap for a 32-bit raw.
std::uint32_t pointIndex(ByteReader& chunk, std::uint32_t raw, std::size_t base, const Layer& layer, std::size_t at) {
  const std::size_t index = base + raw;
  if (index >= layer.points.size()) {
    chunk.failAt(at, "point index " + std::to_string(raw) + " is beyond the " +
                         std::to_string(layer.points.size() - base) + " points of the layer");
  }
  return static_cast<std::uint32_t>(index);
}

// Every polygon's indices are checked, but only FACE polygons are stored as faces. Other types are
// only counted for the notes.
void readPolygons2(ByteReader& chunk, ObjectBuilder& builder) {
  const std::string type = chunk.id4();
  Layer& layer = builder.layer();
  const bool face = type == "FACE";
  // Curves keep four more bits of the count above their two continuity flags.
  const std::uint16_t countMask = type == "CURV" ? 0x3FFF : 0x03FF;
  std::size_t polygons = 0;
  while (!chunk.atEnd()) {
    // The bits above the mask are flags, so they are dropped from the count.
    const std::size_t count = chunk.u2() & countMask;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = chunk.offset();
      const std::uint32_t index = pointIndex(chunk, chunk.vx(), builder.pointBase, layer, at);
      if (face) layer.faceIndices.push_back(index);
    }
    // One start per face, closing it, so faceStarts stays one longer than the face count.
    if (face) layer.faceStarts.push_back(static_cast<std::uint32_t>(layer.faceIndices.size()));
    ++polygons;
  }
  // Keyed by layer number and 4-character type. The same key in later chunks adds up.
  if (!face) builder.skipped[{layer.number, type}] += polygons;
}

void readVertexMap(ByteReader& chunk, ObjectBuilder& builder) {
  const std::string type = chunk.id4();
  const std::uint16_t dimension = chunk.u2();
  std::string name = chunk.s0();
  // Maps other than WGHT are ignored once their header is read. Their bytes are left in this
  // chunk's reader, which the caller has already stepped past.
  if (type != "WGHT") return;
  if (dimension != 1) chunk.fail("WGHT map \"" + name + "\" has dimension " + std::to_string(dimension) + ", not 1");
  Layer& layer = builder.layer();
  // A WGHT map whose name is already in the layer is extended rather than added again, so the
  // reader leaves at most one map per name in a layer.
  auto map = std::find_if(layer.weightMaps.begin(), layer.weightMaps.end(),
                          [&](const WeightMap& m) { return m.name == name; });
  if (map == layer.weightMaps.end()) {
    layer.weightMaps.push_back(WeightMap{std::move(name), {}});
    map = layer.weightMaps.end() - 1;
  }
  while (!chunk.atEnd()) {
    const std::size_t at = chunk.offset();
    const std::uint32_t index = pointIndex(chunk, chunk.vx(), builder.pointBase, layer, at);
    // Entries keep absolute layer indices, because pointIndex has added the PNTS base.
    map->entries.emplace_back(index, chunk.f4());
  }
}

Layer readLayer2(ByteReader& chunk) {
  Layer layer;
  layer.number = chunk.u2();
  layer.flags = chunk.u2();
  for (double& c : layer.pivot) c = chunk.f4();
  layer.name = chunk.s0();
  // The parent field may be absent. Any value below -1 is clamped to the "no parent" value -1.
  if (chunk.remaining() >= 2) layer.parent = chunk.i2();
  if (layer.parent < -1) layer.parent = -1;
  return layer;
}

// LWOB and LWLO polygons: a count, that many 2-byte indices, then a signed surface. All of them,
// detail polygons included, are stored as faces.
void readPolygonsB(ByteReader& chunk, ObjectBuilder& builder) {
  Layer& layer = builder.layer();
  while (!chunk.atEnd()) {
    const std::size_t count = chunk.u2();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = chunk.offset();
      layer.faceIndices.push_back(pointIndex(chunk, chunk.u2(), builder.pointBase, layer, at));
    }
    layer.faceStarts.push_back(static_cast<std::uint32_t>(layer.faceIndices.size()));
    // A negative surface announces detail polygons: their count, then each
    // in the same form with a positive surface. Each takes at least 4 bytes.
    if (chunk.i2() < 0) {
      const std::size_t at = chunk.offset();
      const std::size_t details = chunk.u2();
      // Each detail polygon takes at least 4 bytes: its count and its surface. So a count too
      // large for the remaining bytes is refused before the loop. Example: 1000 details with 100
      // bytes left fail here.
      if (details * 4 > chunk.remaining()) {
        chunk.failAt(at, "detail polygon count " + std::to_string(details) + " does not fit the " +
                             std::to_string(chunk.remaining()) + " bytes left in the chunk");
      }
      for (std::size_t d = 0; d < details; ++d) {
        const std::size_t corners = chunk.u2();
        for (std::size_t i = 0; i < corners; ++i) {
          const std::size_t corner = chunk.offset();
          layer.faceIndices.push_back(pointIndex(chunk, chunk.u2(), builder.pointBase, layer, corner));
        }
        layer.faceStarts.push_back(static_cast<std::uint32_t>(layer.faceIndices.size()));
        const std::size_t surface = chunk.offset();
        // Only one level of details is accepted; a negative surface inside a detail is an error.
        if (chunk.i2() < 0) chunk.failAt(surface, "a detail polygon announces details of its own");
      }
    }
  }
}

// PNTS is read the same way in every form. LWO2 chunks other than LAYR, POLS and VMAP are ignored.
// The older forms handle POLS, CRVS, PCHS and LAYR, and ignore everything else.
void readChunk(const std::string& form, const std::string& id, ByteReader& chunk, ObjectBuilder& builder) {
  if (id == "PNTS") {
    readPoints(chunk, builder);
  } else if (form == "LWO2") {
    if (id == "LAYR") {
      builder.startLayer(readLayer2(chunk));
    } else if (id == "POLS") {
      readPolygons2(chunk, builder);
    } else if (id == "VMAP") {
      readVertexMap(chunk, builder);
    }
  } else if (id == "POLS") {
    readPolygonsB(chunk, builder);
  } else if (id == "CRVS" || id == "PCHS") {
    // A curve or patch chunk counts as one left-out chunk, whatever it holds.
    builder.skipped[{builder.layer().number, id}] += 1;
  } else if (id == "LAYR") {
    // The older LAYR has no pivot or parent, so those keep their defaults: zero pivot, parent -1.
    Layer layer;
    layer.number = chunk.u2();
    layer.flags = chunk.u2();
    layer.name = chunk.s0();
    builder.startLayer(std::move(layer));
  }
}

}  // namespace

// Weights outside 0..pointCount-1 are ignored. Points that no entry names stay at 0.
std::vector<double> WeightMap::weights(std::size_t pointCount) const {
  std::vector<double> result(pointCount, 0.0);
  for (const auto& [index, weight] : entries) {
    if (index < pointCount) result[index] = weight;
  }
  return result;
}

const WeightMap* Layer::findWeightMap(const std::string& mapName) const {
  for (const WeightMap& map : weightMaps) {
    if (map.name == mapName) return &map;
  }
  return nullptr;
}

// Scene numbers count from 1 and stored numbers from 0, so LoadObjectLayer 1 finds number 0. With
// duplicate numbers, the first layer in file order wins.
const Layer* Object::sceneLayer(int sceneNumber) const {
  for (const Layer& layer : layers) {
    if (layer.number == sceneNumber - 1) return &layer;
  }
  return nullptr;
}

Object parseObject(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  ByteReader header(bytes, 0, fileName, "");
  if (bytes.size() < 12) header.fail("too short for a LightWave object (" + std::to_string(bytes.size()) + " bytes)");
  if (header.id4() != "FORM") header.failAt(0, "not an IFF file (no FORM at the start)");
  const std::uint32_t formSize = header.u4();
  // formSize must cover the 4-byte form type and fit in the bytes after the FORM id and size
  // field. bytes.size() is at least 12 here, so the subtraction cannot wrap.
  if (formSize < 4 || formSize > bytes.size() - 8) {
    header.failAt(4, "FORM size " + std::to_string(formSize) + " does not fit the file of " +
                         std::to_string(bytes.size()) + " bytes");
  }
  const std::string form = header.id4();
  if (form == "LXOB") header.failAt(8, "is a modo LXOB file, not a LightWave object");
  if (form != "LWO2" && form != "LWOB" && form != "LWLO") {
    header.failAt(8, "form type \"" + form + "\" is not LWO2, LWOB or LWLO");
  }

  ObjectBuilder builder;
  builder.object.format = form;
  // Chunks cover only the FORM's content, and bytes after it are ignored. Offset 12 keeps offsets
  // in messages relative to the file.
  ByteReader chunks(bytes.subspan(12, formSize - 4), 12, fileName, "");
  while (!chunks.atEnd()) {
    const std::size_t start = chunks.offset();
    // A chunk needs an 8-byte header: a 4-byte id and a 4-byte length.
    if (chunks.remaining() < 8) chunks.fail("chunk header cut short by the end of the FORM");
    const std::string id = chunks.id4();
    const std::uint32_t length = chunks.u4();
    if (length > chunks.remaining()) {
      chunks.failAt(start, "chunk " + id + " of " + std::to_string(length) + " bytes runs past the end of the FORM (" +
                               std::to_string(chunks.remaining()) + " bytes left)");
    }
    // The chunk gets its own reader, starting after its header and named by id and byte position.
    // A chunk reader that stops short never misplaces the next chunk, because the outer reader has
    // already taken the whole length.
    ByteReader chunk(chunks.take(length), start + 8, fileName, "chunk " + id + " at byte " + std::to_string(start));
    readChunk(form, id, chunk, builder);
    // The pad after an odd chunk; a file that ends without it is forgiven.
    if (length % 2 != 0 && !chunks.atEnd()) chunks.skip(1);
  }
  // The map is ordered by layer and then type. Example: three CURV polygons in layer 0 of an LWO2
  // file give "layer 1: left out 3 CURV polygons". In the older forms the keys are CRVS and PCHS,
  // so the note says "chunks".
  for (const auto& [where, count] : builder.skipped) {
    builder.object.notes.push_back("layer " + std::to_string(where.first + 1) + ": left out " + std::to_string(count) +
                                   " " + where.second + (where.second.size() == 4 && form == "LWO2" ? " polygons" : " chunks"));
  }
  // A file with no layers and no layer data still yields one empty layer, numbered 0.
  if (builder.object.layers.empty()) builder.object.layers.emplace_back();
  return std::move(builder.object);
}

Object readObject(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = readFileBytes(file, kMaxObjectBytes);
  try {
    return parseObject(bytes, file.string());
  } catch (const std::bad_alloc&) {
    failOutOfMemory(file.string(), "reading the object (" + std::to_string(bytes.size()) + " bytes)");
  }
}

}  // namespace lightwave
