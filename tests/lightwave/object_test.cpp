// LWO2 and LWOB reading against every sample file, LWO2 writing by reading
// back what was written, and malformed files refused with their place.

#include <numeric>

#include <gtest/gtest.h>

#include "samples.h"
#include "scene/lightwave/file_error.h"
#include "scene/lightwave/object.h"

namespace lightwave {
namespace {

using test::bytesOf;
using test::chunksOf;
using test::samples;
using test::sampleFiles;

// Sums the points over all layers, because the PNTS chunks of a file are counted together in the
// test below.
std::size_t totalPoints(const Object& object) {
  std::size_t n = 0;
  for (const Layer& layer : object.layers) n += layer.points.size();
  return n;
}

// Both format folders are scanned by suffix. The two formatDetection files and the cube used by
// the scene samples are added by name.
std::vector<std::filesystem::path> objectSamples() {
  std::vector<std::filesystem::path> files = sampleFiles(samples() / "LWO" / "LWO2", ".lwo");
  for (auto& file : sampleFiles(samples() / "LWO" / "LWOB", ".lwo")) files.push_back(file);
  files.push_back(samples() / "LWO" / "LWO2" / "formatDetection");
  files.push_back(samples() / "LWO" / "LWOB" / "formatDetection");
  files.push_back(samples() / "LWS" / "simple_cube.lwo");
  return files;
}

TEST(ObjectSamples, EveryFileReadsWithCountsMatchingItsChunks) {
  const auto files = objectSamples();
  // The lower bound stops an empty or misplaced sample folder from letting every loop below pass
  // vacuously.
  ASSERT_GE(files.size(), 38u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<std::uint8_t> bytes = bytesOf(file);
    const Object object = parseObject(bytes, file.string());
    std::size_t pntsBytes = 0;
    std::size_t layrChunks = 0;
    for (const auto& chunk : chunksOf(bytes)) {
      if (chunk.id == "PNTS") pntsBytes += chunk.length;
      if (chunk.id == "LAYR") ++layrChunks;
    }
    // A point is three 4-byte floats, so every 12 bytes of PNTS data is one point; for example, 96
    // bytes gives 8 points. A file with no LAYR chunk still reads as one layer.
    EXPECT_EQ(totalPoints(object), pntsBytes / 12);
    EXPECT_EQ(object.layers.size(), std::max<std::size_t>(layrChunks, 1));
    for (const Layer& layer : object.layers) {
      // faceStarts holds offsets into faceIndices, with a final entry equal to its size, so face i
      // runs from faceStarts[i] to faceStarts[i+1]. This is an ASSERT because the index checks
      // below rely on it.
      ASSERT_EQ(layer.faceStarts.back(), layer.faceIndices.size());
      EXPECT_TRUE(std::is_sorted(layer.faceStarts.begin(), layer.faceStarts.end()));
      for (std::uint32_t index : layer.faceIndices) ASSERT_LT(index, layer.points.size());
      for (const WeightMap& map : layer.weightMaps) {
        // A weight map entry's first member is a point index, which must name a point of the same
        // layer.
        for (const auto& entry : map.entries) ASSERT_LT(entry.first, layer.points.size());
      }
    }
  }
}

TEST(ObjectSamples, KnownContents) {
  const Object cube = readObject(samples() / "LWS" / "simple_cube.lwo");
  ASSERT_EQ(cube.layers.size(), 1u);
  EXPECT_EQ(cube.format, "LWO2");
  EXPECT_EQ(cube.layers[0].number, 0);
  EXPECT_EQ(cube.layers[0].points.size(), 8u);
  EXPECT_EQ(cube.layers[0].faceCount(), 6u);
  // Scene layer numbers start at 1 while the stored layer number here is 0, so sceneLayer(1) is
  // the cube's only layer and sceneLayer(2) is absent.
  EXPECT_EQ(cube.sceneLayer(1), &cube.layers[0]);
  EXPECT_EQ(cube.sceneLayer(2), nullptr);

  // Layers out of number order, with parents and two weight maps over one layer.
  const Object hierarchy = readObject(samples() / "LWO" / "LWO2" / "hierarchy.lwo");
  std::vector<int> numbers;
  for (const Layer& layer : hierarchy.layers) numbers.push_back(layer.number);
  // Layers keep their order in the file and are not sorted by number.
  EXPECT_EQ(numbers, (std::vector<int>{3, 4, 2, 1}));
  std::size_t weighted = 0;
  for (const Layer& layer : hierarchy.layers) {
    if (layer.weightMaps.empty()) continue;
    ++weighted;
    EXPECT_EQ(layer.weightMaps.size(), 2u);
    EXPECT_EQ(layer.points.size(), 266u);
    for (const WeightMap& map : layer.weightMaps) EXPECT_EQ(map.entries.size(), 266u);
  }
  EXPECT_EQ(weighted, 1u);
  // Same points, different pivots: pivots never move the stored points.
  const Object smoothed = readObject(samples() / "LWO" / "LWO2" / "hierarchy_smoothed.lwo");
  ASSERT_EQ(smoothed.layers.size(), hierarchy.layers.size());
  bool pivotDiffers = false;
  for (std::size_t i = 0; i < hierarchy.layers.size(); ++i) {
    EXPECT_EQ(smoothed.layers[i].points, hierarchy.layers[i].points);
    EXPECT_EQ(smoothed.layers[i].parent, hierarchy.layers[i].parent);
    // Only one differing pivot is needed; points and parents must match layer by layer.
    pivotDiffers |= smoothed.layers[i].pivot != hierarchy.layers[i].pivot;
  }
  EXPECT_TRUE(pivotDiffers);

  // A PTCH cage is left out with a note, its points kept.
  const Object subdivision = readObject(samples() / "LWO" / "LWO2" / "Subdivision.lwo");
  ASSERT_EQ(subdivision.notes.size(), 1u);
  EXPECT_NE(subdivision.notes[0].find("PTCH"), std::string::npos);
  EXPECT_GT(totalPoints(subdivision), 0u);

  const Object old = readObject(samples() / "LWO" / "LWOB" / "ConcavePolygon.lwo");
  EXPECT_EQ(old.format, "LWOB");
  EXPECT_GT(old.layers[0].faceCount(), 0u);
}

TEST(ObjectSamples, ModoFilesAreRefusedByName) {
  const auto file = samples() / "LWO" / "LXOB_Modo" / "sphereWithVertMap.lxo";
  try {
    readObject(file);
    FAIL() << "read a modo file";
  } catch (const FileError& error) {
    // The message must say what was refused and give the path, so a user can see which file is of
    // the wrong kind.
    EXPECT_NE(std::string(error.what()).find("modo"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
}

// Layers, points, faces and weight maps as read back from what was written.
void expectSameMeshes(const Object& written, const Object& read) {
  ASSERT_EQ(written.layers.size(), read.layers.size());
  for (std::size_t i = 0; i < written.layers.size(); ++i) {
    const Layer& a = written.layers[i];
    const Layer& b = read.layers[i];
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pivot, b.pivot);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.faceIndices, b.faceIndices);
    EXPECT_EQ(a.faceStarts, b.faceStarts);
    ASSERT_EQ(a.weightMaps.size(), b.weightMaps.size());
    for (std::size_t m = 0; m < a.weightMaps.size(); ++m) {
      EXPECT_EQ(a.weightMaps[m].name, b.weightMaps[m].name);
      // Weights are compared in their dense per-point form, so the order in which the entries are
      // listed does not matter, only the weight each point ends up with.
      EXPECT_EQ(a.weightMaps[m].weights(a.points.size()), b.weightMaps[m].weights(b.points.size()));
    }
  }
}

TEST(ObjectWriter, EverySampleReadsBackAsWritten) {
  for (const auto& file : objectSamples()) {
    SCOPED_TRACE(file.string());
    const Object original = readObject(file);
    const std::vector<std::uint8_t> bytes = formatObject(original, "out.lwo");
    // The FORM size covers the file exactly, and every chunk ends inside it.
    ASSERT_EQ(test::bigEndian32(bytes, 4), bytes.size() - 8);
    std::size_t end = 12;
    // The walk starts at 12, the FORM header plus its 4-byte form type. Each chunk's data offset
    // plus its length, plus one pad byte when the length is odd, gives the end of that chunk, and
    // the last end must be the file's size.
    for (const auto& chunk : chunksOf(bytes)) end = chunk.offset + chunk.length + chunk.length % 2;
    EXPECT_EQ(end, bytes.size());
    expectSameMeshes(original, parseObject(bytes, "out.lwo"));
  }
}

TEST(ObjectWriter, LargeIndicesTakeTheFourByteForm) {
  Object object;
  Layer& layer = object.layers.emplace_back();
  for (int i = 0; i < 70000; ++i) layer.points.push_back({double(i), 0.5 * i, -1.0});
  // In the LWO2 index form, 65279 is the largest index that fits in two bytes and 65280 is the
  // first that needs four. Both are used, along with 69999 near the top.
  layer.faceIndices = {0, 65279, 65280, 69999};
  layer.faceStarts = {0, 4};
  // The entries are listed out of point order, with a negative weight, so the round trip has to
  // keep each weight attached to its own point.
  layer.weightMaps.push_back({"tip", {{69999, 0.25f}, {65280, -2.0f}, {3, 1.5f}}});
  const Object read = parseObject(formatObject(object, "big.lwo"), "big.lwo");
  expectSameMeshes(object, read);
  const std::vector<double> weights = read.layers[0].weightMaps[0].weights(70000);
  EXPECT_EQ(weights[69999], 0.25);
  EXPECT_EQ(weights[65280], -2.0);
  EXPECT_EQ(weights[3], 1.5);
  EXPECT_EQ(weights[4], 0.0);  // unlisted points weigh nothing
}

TEST(ObjectWriter, RefusesWhatLwo2CannotHold) {
  Object object;
  Layer& layer = object.layers.emplace_back();
  layer.points.assign(1100, Vector{});
  // The 1100 points make every index valid. The one failure is a single face of 1024 vertices,
  // which is more than LWO2's 10-bit vertex count field can hold (at most 1023).
  layer.faceIndices.resize(1024);
  std::iota(layer.faceIndices.begin(), layer.faceIndices.end(), 0u);
  layer.faceStarts = {0, 1024};
  EXPECT_THROW(formatObject(object, "wide.lwo"), FileError);
}

// The cube with one byte range replaced.
std::vector<std::uint8_t> cubeWith(std::size_t at, std::vector<std::uint8_t> patch) {
  std::vector<std::uint8_t> bytes = bytesOf(samples() / "LWS" / "simple_cube.lwo");
  // The patch overwrites bytes in place, so the file keeps its length and only the patched field
  // is wrong.
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

std::size_t chunkData(const std::string& id) {
  for (const auto& chunk : chunksOf(bytesOf(samples() / "LWS" / "simple_cube.lwo"))) {
    // Returns the offset of the chunk's data, after its 8-byte id and length.
    if (chunk.id == id) return chunk.offset;
  }
  return 0;
}

TEST(ObjectReader, MalformedFilesNameTheFileThePlaceAndTheProblem) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string place;
    const char* problem;
  };
  // POLS data begins with a 4-byte polygon type and then a 2-byte vertex count, so pols + 6 is the
  // first face's first index. Setting it to 8 names a point past the cube's 0 to 7.
  const std::size_t pols = chunkData("POLS");
  const std::size_t pnts = chunkData("PNTS");
  // The length of PNTS sits at pnts - 4. A length of 0x00100000 runs past the end, and the error
  // is placed at pnts - 8, where the chunk's id begins. A length of 95 is not a multiple of 12.
  const std::vector<Case> cases{
      {"empty", {}, "byte 0", "too short"},
      {"not IFF", cubeWith(0, {'R', 'I', 'F', 'F'}), "byte 0", "not an IFF file"},
      {"FORM size past the end", cubeWith(4, {0, 0, 9, 0}), "byte 4", "does not fit"},
      {"unknown form", cubeWith(8, {'A', 'B', 'C', 'D'}), "byte 8", "ABCD"},
      {"chunk past the end", cubeWith(pnts - 4, {0x00, 0x10, 0, 0}), "byte " + std::to_string(pnts - 8), "runs past the end"},
      {"points not a multiple of 12", cubeWith(pnts - 4, {0, 0, 0, 95}), "chunk PNTS", "multiple of 12"},
      {"polygon names a missing point", cubeWith(pols + 6, {0, 8}), "chunk POLS", "point index 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parseObject(c.bytes, "bad.lwo");
      ADD_FAILURE() << "accepted";
    } catch (const FileError& error) {
      const std::string message = error.what();
      // Every refusal is prefixed with the name given to parseObject, not with a path read from
      // disk.
      EXPECT_TRUE(message.starts_with("bad.lwo: ")) << message;
      EXPECT_NE(message.find(c.place), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

TEST(ObjectReader, EveryTruncationOfASampleIsRefusedOrReadToItsEnd) {
  const std::vector<std::uint8_t> bytes = bytesOf(samples() / "LWO" / "LWO2" / "hierarchy.lwo");
  const std::size_t points = totalPoints(parseObject(bytes, "whole.lwo"));
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // As cut, the FORM size no longer fits.
    EXPECT_THROW(parseObject(std::span(bytes).first(length), "cut.lwo"), FileError) << length;
    if (length < 12) continue;
    // With the FORM size mended, a cut inside a chunk is still found; a cut
    // between chunks leaves a shorter, valid object.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    // For example, a cut at 100 bytes gets the FORM size 92, written big-endian as 0, 0, 0, 92.
    // Cuts shorter than 12 bytes are skipped because they cannot hold the header.
    const std::uint32_t size = static_cast<std::uint32_t>(length - 8);
    cut[4] = static_cast<std::uint8_t>(size >> 24);
    cut[5] = static_cast<std::uint8_t>(size >> 16);
    cut[6] = static_cast<std::uint8_t>(size >> 8);
    cut[7] = static_cast<std::uint8_t>(size);
    try {
      // A cut between chunks must parse to no more points than the whole file. A cut inside a
      // chunk must throw, and the catch below accepts only a FileError carrying the given name.
      EXPECT_LE(totalPoints(parseObject(cut, "cut.lwo")), points);
    } catch (const FileError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("cut.lwo: ")) << error.what();
    }
  }
}

}  // namespace
}  // namespace lightwave
