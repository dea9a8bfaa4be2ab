/*
 * Tests mesh building and OBJ input and output. generateTube lays out rings of points along an
 * axis, objText and writeObjFile turn a Mesh into OBJ text, and readObjFile must read that text
 * back. loadSceneMeshes turns a read scene description into meshes with evaluated weight maps. A
 * Mesh keeps all face corners in faceIndices, with faceStarts marking where each face begins, so
 * face f spans faceStarts[f] up to faceStarts[f + 1]. Errors are expected as SceneError messages
 * that begin with the file they concern.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

#include "scene/obj_reader.h"
#include "scene/obj_writer.h"
#include "scene/scene_meshes.h"
#include "scene/scene_reader.h"
#include "scene/tube_generator.h"
#include "temp_folder.h"

namespace flexhost {
namespace {

// FLEXMORPH_SOURCE_DIR is a macro giving the source folder; the example scenes sit in its examples
// folder.
const std::filesystem::path kExamples = std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples";

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TEST(TubeGenerator, CountsAndPositionsFollowTheShape) {
  for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    // Length 3, radius 0.5, 4 rings and 6 segments give 4 * 6 = 24 points, (4 - 1) * 6 = 18 quads
    // and 18 * 4 = 72 corner indices.
    const TubeShape tube{3.0, 0.5, 4, 6, axis};
    const Mesh mesh = generateTube(tube);
    ASSERT_EQ(mesh.points.size(), 24u);
    ASSERT_EQ(mesh.faceCount(), 18u);  // (rings - 1) * segments quads
    EXPECT_EQ(mesh.faceIndices.size(), 72u);
    // The axis value doubles as the index of the coordinate along the tube: X as 0, Y as 1, Z as
    // 2.
    const std::size_t along = static_cast<std::size_t>(axis);
    for (std::size_t r = 0; r < 4; ++r) {
      for (std::size_t s = 0; s < 6; ++s) {
        // Points are stored ring by ring, so segment s of ring r sits at index r * 6 + s.
        const Vec3& p = mesh.points[r * 6 + s];
        // Rings are spread evenly over the length, 3 / (4 - 1) = 1 unit apart, starting at 0.
        EXPECT_DOUBLE_EQ(p[along], r * 1.0) << axisName(axis);
        Vec3 across = p;
        across[along] = 0.0;
        // Dropping the along-axis coordinate leaves the offset from the axis, and its length must
        // equal the radius.
        EXPECT_NEAR(std::sqrt(dot(across, across)), 0.5, 1e-12);
      }
    }
    // Point 0 of a ring lies on the axis that follows the tube's axis cyclically.
    EXPECT_NEAR(mesh.points[0][(along + 1) % 3], 0.5, 1e-12);
  }
}

TEST(TubeGenerator, QuadsFaceOutwardsAndCloseTheRing) {
  const Mesh mesh = generateTube({2.0, 1.0, 3, 8, Axis::Y});
  std::set<std::uint32_t> used;
  for (std::size_t f = 0; f < mesh.faceCount(); ++f) {
    ASSERT_EQ(mesh.faceStarts[f + 1] - mesh.faceStarts[f], 4u);
    const std::uint32_t* q = &mesh.faceIndices[mesh.faceStarts[f]];
    // The edges from corner 0 to corner 1 and from corner 0 to corner 3 span the quad. Their cross
    // product points to the side from which the corners run counter-clockwise.
    const Vec3 normal = cross(sub(mesh.points[q[1]], mesh.points[q[0]]), sub(mesh.points[q[3]], mesh.points[q[0]]));
    Vec3 outward = mesh.points[q[0]];
    // Zeroing y, the tube's axis, leaves the direction from the axis out to the corner.
    outward[1] = 0.0;
    EXPECT_GT(dot(normal, outward), 0.0) << "face " << f;
    used.insert(q, q + 4);
  }
  // Every point must be used by some quad, so no column of segments is left out of the ring.
  EXPECT_EQ(used.size(), mesh.points.size());
}

TEST(ObjFiles, WriterKeepsEveryBitOfEveryPoint) {
  Mesh mesh = generateTube({1.0, 0.1, 3, 5, Axis::Z});
  // A repeating binary fraction, a tiny negative value and a large number with decimals only come
  // back exactly if the writer prints enough digits.
  mesh.points[7] = {1.0 / 3.0, -2.5e-17, 123456.789};
  const std::string text = objText(mesh, "Tube");
  // The tube lies along Z, so its first point sits at radius 0.1 on X, the axis that follows Z. It
  // is written as "v 0.1 0 0" right after the object line.
  EXPECT_EQ(text.rfind("o Tube\nv 0.1 0 0\n", 0), 0u);
  std::size_t point = 0;
  // Each vertex line starts just after a line break. The loop walks these lines in order and
  // counts the points as it goes.
  for (std::size_t at = text.find("\nv "); at != std::string::npos; at = text.find("\nv ", at + 1), ++point) {
    const char* p = text.data() + at + 2;  // the blank before the first number
    for (int c = 0; c < 3; ++c) {
      double value = 0.0;
      // from_chars starts past the blank and stops at the next blank, which is where the next
      // number is read from. Each value must equal the stored double exactly, not just closely.
      const auto result = std::from_chars(p + 1, text.data() + text.size(), value);
      ASSERT_EQ(result.ec, std::errc());
      EXPECT_EQ(value, mesh.points[point][static_cast<std::size_t>(c)]) << point;
      p = result.ptr;
    }
  }
  // The number of vertex lines must match the number of points exactly.
  EXPECT_EQ(point, mesh.points.size());
}

// An OBJ face needs three corners: LightWave's two-point polygons (lines) and
// one-point polygons (points) become OBJ lines and points, empty ones vanish.
TEST(ObjFiles, PolygonsOfFewerThanThreePointsAreLinesAndPoints) {
  Mesh mesh;
  mesh.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The faces have 3, 2, 1, 0 and 3 corners. OBJ indices are 1-based, so corner 0 is written as 1.
  mesh.addFace({0, 1, 2});
  mesh.addFace({0, 1});
  mesh.addFace({2});
  mesh.addFace({});
  mesh.addFace({2, 1, 0});
  const std::string text = objText(mesh);
  // The empty face leaves no line at all, and the other faces keep their order.
  EXPECT_EQ(text.substr(text.find("f ")), "f 1 2 3\nl 1 2\np 3\nf 3 2 1\n");
}

TEST(ObjFiles, WrittenMeshReadsBack) {
  test::TempFolder folder;
  Mesh mesh = generateTube({1.0, 0.1, 3, 5, Axis::Z});
  mesh.points[7] = {1.0 / 3.0, -2.5e-17, 123456.789};
  // A triangle among the quads makes faceStarts hold faces of mixed size.
  mesh.addFace({0, 5, 10});  // a triangle among the quads
  const std::filesystem::path file = folder / "tube.obj";
  writeObjFile(file, mesh, "Tube");
  const Mesh back = readObjFile(file);
  // The OBJ loader's number parsing may miss the last bit; faces are exact.
  ASSERT_EQ(back.points.size(), mesh.points.size());
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, unlike the exact
    // check made on the written text.
    for (std::size_t c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(back.points[i][c], mesh.points[i][c]) << i;
  }
  EXPECT_EQ(back.faceIndices, mesh.faceIndices);
  EXPECT_EQ(back.faceStarts, mesh.faceStarts);
  // Only the target is in the folder afterwards, so writing leaves no other file beside it.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"tube.obj"});
}

TEST(ObjFiles, ReplacesAnOlderFile) {
  test::TempFolder folder;
  const std::filesystem::path file = folder.write("a.obj", "old content that is longer than the new one\n");
  Mesh mesh;
  mesh.points = {{1, 2, 3}};
  // A mesh with one point, no faces and no object name writes just its vertex line.
  writeObjFile(file, mesh);
  // The file must hold only the new text, with nothing of the longer old content left after it.
  EXPECT_EQ(test::readText(file), "v 1 2 3\n");
}

TEST(ObjFiles, ProblemsNameTheFile) {
  test::TempFolder folder;
  const struct {
    const char* name;
    const char* text;
    const char* problem;
  } cases[] = {
      {"empty.obj", "# nothing here\n", "the mesh has no points"},
      {"faces-only.obj", "f 1 2 3\n", "the mesh has no points"},
      {"bad-face.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n",
       "face 2 refers to point 9, but there are 3 points"},
  };
  // Each case writes a file and expects the message "<path>: <problem>". Face and point numbers
  // are counted as in the OBJ text, starting at 1, so the line "f 1 2 9" is face 2 referring to
  // point 9. A file with faces but no points is reported as having no points, not as having a bad
  // face.
  for (const auto& c : cases) {
    const std::filesystem::path file = folder.write(c.name, c.text);
    try {
      readObjFile(file);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.problem);
    }
  }
  const std::filesystem::path missing = folder / "missing.obj";
  try {
    readObjFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    // The reason after "cannot read:" is the system's text for a missing file.
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot read: No such file or directory");
  }
}

TEST(SceneMeshes, BuildsTubesReadsObjFilesAndEvaluatesWeightMaps) {
  // weightmap.json holds one object, Plank, with two weight maps. The second map is a ramp, and
  // its values are checked against the points' z coordinates.
  const SceneDescription scene = readSceneFile(kExamples / "weightmap.json");
  const std::vector<ObjectMesh> meshes = loadSceneMeshes(scene);
  ASSERT_EQ(meshes.size(), 1u);
  const ObjectMesh& plank = meshes[0];
  EXPECT_EQ(plank.item, "Plank");
  ASSERT_EQ(plank.mesh.points.size(), 28u);
  EXPECT_EQ(plank.mesh.faceCount(), 24u);
  ASSERT_EQ(plank.weightMaps.size(), 2u);
  EXPECT_EQ(plank.weightMaps[0].name, "Hold");
  EXPECT_EQ(plank.weightMaps[0].values.size(), 28u);
  // The ramp goes from 0 at z = 0 to 1 at z = 3.
  for (std::size_t i = 0; i < 28; ++i) {
    // Each value must be z / 3, so 0 at z = 0 and 1 at z = 3.
    EXPECT_NEAR(plank.weightMaps[1].values[i], plank.mesh.points[i][2] / 3.0, 1e-12);
  }

  const std::vector<ObjectMesh> tubes = loadSceneMeshes(readSceneFile(kExamples / "bend.json"));
  ASSERT_EQ(tubes.size(), 1u);
  EXPECT_EQ(tubes[0].mesh.points.size(), 41u * 16u);
}

TEST(SceneMeshes, RampsClampAndStepAtEqualEnds) {
  // The weight is 1 at y = 2 and falls to 0 at y = 4; outside that range the weight of the nearer
  // end holds.
  const WeightRamp ramp{Axis::Y, 2.0, 4.0, 1.0, 0.0};
  EXPECT_DOUBLE_EQ(rampWeight(ramp, {0, 1, 0}), 1.0);
  // y = 3 is halfway between the ends, so the weight is 1 + 0.5 * (0 - 1) = 0.5.
  EXPECT_DOUBLE_EQ(rampWeight(ramp, {0, 3, 0}), 0.5);
  EXPECT_DOUBLE_EQ(rampWeight(ramp, {0, 9, 0}), 0.0);
  // With both ends at x = 1 the ramp is a step. Below x = 1 it gives the first weight, 0.25, and
  // at x = 1 itself it gives the second, 0.75.
  const WeightRamp step{Axis::X, 1.0, 1.0, 0.25, 0.75};
  EXPECT_DOUBLE_EQ(rampWeight(step, {0.5, 0, 0}), 0.25);
  EXPECT_DOUBLE_EQ(rampWeight(step, {1.0, 0, 0}), 0.75);
}

TEST(SceneMeshes, ProblemsNameTheSceneOrMeshFile) {
  test::TempFolder folder;
  folder.write("meshes/empty.obj", "# no points\n");
  const std::string base = R"({"frames": {"first": 0, "last": 1}, "items": [{"name": "M", "type": "object", )";
  const std::filesystem::path wrongCount = folder.write(
      "count.json", base + R"("mesh": {"tube": {"length": 1, "radius": 1, "rings": 2, "segments": 3}},
                             "weightMaps": [{"name": "W", "values": [1, 2]}]}]})");
  try {
    loadSceneMeshes(readSceneFile(wrongCount));
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), wrongCount.string() + ": item \"M\": weight map \"W\" has 2 values for 6 points");
  }
  // The obj path is resolved against the scene's folder, and the error names that mesh file rather
  // than the scene.
  const std::filesystem::path empty = folder.write("empty.json", base + R"("mesh": {"obj": "meshes/empty.obj"}}]})");
  try {
    loadSceneMeshes(readSceneFile(empty));
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), (folder / "meshes/empty.obj").string() + ": the mesh has no points");
  }
}

}  // namespace
}  // namespace flexhost
