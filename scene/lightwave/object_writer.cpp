// LWO2 writing, as LightWave writes a plain mesh (TAGS, then per layer LAYR,
// PNTS, BBOX, the WGHT maps, POLS FACE and PTAG SURF, then one SURF).

#include <algorithm>
#include <bit>
#include <limits>

#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

namespace lightwave {
namespace {

// The largest index a VX field can hold: 24 bits, since the long form uses its top byte as a
// marker.
constexpr std::uint32_t kMaxIndex = 0x00FFFFFF;
// A FACE count has 10 bits, so a face has at most 1023 points.
constexpr std::size_t kMaxFacePoints = 0x03FF;

class ChunkWriter {
 public:
  explicit ChunkWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void id4(const char* id) { out_.insert(out_.end(), id, id + 4); }
  // Big-endian, and only the low 16 bits of value are written.
  void u2(std::uint32_t value) {
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
    out_.push_back(static_cast<std::uint8_t>(value));
  }
  void u4(std::uint32_t value) {
    u2(value >> 16);
    u2(value & 0xFFFF);
  }
  // Narrowed to a 32-bit float, whose bit pattern is written big-endian.
  void f4(double value) { u4(std::bit_cast<std::uint32_t>(static_cast<float>(value))); }
  void vector(const Vector& v) {
    for (double c : v) f4(c);
  }
  // Text, a terminating zero, then one more zero if needed to make the length even. "ab" takes 4
  // bytes and "abc" takes 4.
  void s0(const std::string& text) {
    out_.insert(out_.end(), text.begin(), text.end());
    out_.push_back(0);
    if ((text.size() + 1) % 2 != 0) out_.push_back(0);
  }
  // Indices below 0xFF00 take two bytes. Larger ones take four, with the top byte 0xFF marking the
  // long form. Example: 0x12345 becomes FF 01 23 45.
  void vx(std::uint32_t index) {
    if (index < 0xFF00) {
      u2(index);
    } else {
      u4(index | 0xFF000000u);
    }
  }

  // A chunk (U4 length) or a sub-chunk (U2 length): its length is filled in by end().
  std::size_t begin(const char* id, bool subChunk = false) {
    id4(id);
    // The returned position is that of the length field, which end() overwrites.
    const std::size_t at = out_.size();
    if (subChunk) {
      u2(0);
    } else {
      u4(0);
    }
    return at;
  }
  void end(std::size_t at, bool subChunk = false) {
    // The length leaves out the id and the length field itself. The pad byte added below comes
    // after it and is not counted.
    const std::size_t length = out_.size() - at - (subChunk ? 2 : 4);
    std::vector<std::uint8_t> size;
    ChunkWriter sizeWriter(size);
    if (subChunk) {
      sizeWriter.u2(static_cast<std::uint32_t>(length));
    } else {
      sizeWriter.u4(static_cast<std::uint32_t>(length));
    }
    std::copy(size.begin(), size.end(), out_.begin() + static_cast<std::ptrdiff_t>(at));
    if (length % 2 != 0) out_.push_back(0);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

void writeLayer(ChunkWriter& w, const Layer& layer, const std::string& fileName) {
  const std::string where = "layer " + std::to_string(layer.number + 1);
  // Checked before any byte of the layer is written.
  if (layer.points.size() > std::size_t{kMaxIndex} + 1) fail(fileName, where, "more points than LWO2 can index");
  std::size_t at = w.begin("LAYR");
  w.u2(static_cast<std::uint32_t>(layer.number));
  w.u2(static_cast<std::uint32_t>(layer.flags));
  w.vector(layer.pivot);
  w.s0(layer.name);
  // A parent of -1 is left out, and the reader then keeps its default of -1.
  if (layer.parent >= 0) w.u2(static_cast<std::uint32_t>(layer.parent));
  w.end(at);

  at = w.begin("PNTS");
  for (const Vector& p : layer.points) w.vector(p);
  w.end(at);

  // No BBOX is written for an empty layer, since the bounds start from its first point.
  if (!layer.points.empty()) {
    Vector low = layer.points.front();
    Vector high = low;
    for (const Vector& p : layer.points) {
      for (int c = 0; c < 3; ++c) {
        low[c] = std::min(low[c], p[c]);
        high[c] = std::max(high[c], p[c]);
      }
    }
    at = w.begin("BBOX");
    w.vector(low);
    w.vector(high);
    w.end(at);
  }

  for (const WeightMap& map : layer.weightMaps) {
    at = w.begin("VMAP");
    w.id4("WGHT");
    w.u2(1);
    w.s0(map.name);
    for (const auto& [index, weight] : map.entries) {
      // Weights are written with the indices as stored, so each one is checked against the layer
      // first.
      if (index >= layer.points.size()) fail(fileName, where, "weight map \"" + map.name + "\" names a point beyond the layer");
      w.vx(index);
      w.f4(weight);
    }
    w.end(at);
  }

  // A layer without faces gets neither POLS nor PTAG.
  if (layer.faceCount() == 0) return;
  at = w.begin("POLS");
  w.id4("FACE");
  for (std::size_t f = 0; f < layer.faceCount(); ++f) {
    const std::size_t count = layer.faceStarts[f + 1] - layer.faceStarts[f];
    if (count > kMaxFacePoints) {
      fail(fileName, where, "face " + std::to_string(f) + " has " + std::to_string(count) + " points, LWO2 allows 1023");
    }
    w.u2(static_cast<std::uint32_t>(count));
    for (std::size_t i = layer.faceStarts[f]; i < layer.faceStarts[f + 1]; ++i) {
      if (layer.faceIndices[i] >= layer.points.size()) fail(fileName, where, "face " + std::to_string(f) + " names a point beyond the layer");
      w.vx(layer.faceIndices[i]);
    }
  }
  w.end(at);
  // PTAG names faces by VX index, so the face count must fit 24 bits as well.
  if (layer.faceCount() > std::size_t{kMaxIndex} + 1) fail(fileName, where, "more faces than LWO2 can index");
  at = w.begin("PTAG");
  w.id4("SURF");
  for (std::size_t f = 0; f < layer.faceCount(); ++f) {
    // Every face gets tag 0, the "Default" name that TAGS lists first.
    w.vx(static_cast<std::uint32_t>(f));
    w.u2(0);
  }
  w.end(at);
}

}  // namespace

std::vector<std::uint8_t> formatObject(const Object& object, const std::string& fileName) {
  std::vector<std::uint8_t> out;
  ChunkWriter w(out);
  // The FORM length is filled in last, once everything inside it has been written.
  const std::size_t form = w.begin("FORM");
  w.id4("LWO2");

  std::size_t at = w.begin("TAGS");
  w.s0("Default");
  w.end(at);
  for (const Layer& layer : object.layers) writeLayer(w, layer, fileName);

  // LightWave's own default surface: a light grey, fully diffuse.
  at = w.begin("SURF");
  w.s0("Default");
  w.s0("");
  std::size_t sub = w.begin("COLR", true);
  for (int c = 0; c < 3; ++c) w.f4(0.78431);
  w.vx(0);
  w.end(sub, true);
  sub = w.begin("DIFF", true);
  w.f4(1.0);
  w.vx(0);
  w.end(sub, true);
  w.end(at);

  // out.size() - 8 is the FORM's content length, which must fit its 4-byte length field.
  if (out.size() - 8 > std::numeric_limits<std::uint32_t>::max()) fail(fileName, "", "object larger than 4 GB");
  w.end(form);
  return out;
}

}  // namespace lightwave
