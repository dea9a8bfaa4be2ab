/*
 * Builds an open tube mesh: one circle of points is computed in the two directions across the
 * axis, copied into each ring at its distance along the axis, then neighbouring rings are joined
 * by quads. Points are stored ring after ring, so the point at ring r and position s has index r *
 * segments + s, and the face loop builds its indices from that layout.
 */
#include "scene/tube_generator.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "portable/trig.h"

namespace flexhost {

Mesh generateTube(const TubeShape& tube) {
  // The axis and the two directions of the circle, cyclic so every choice is right-handed.
  const std::size_t along = static_cast<std::size_t>(tube.axis);
  const std::size_t across0 = (along + 1) % 3;
  const std::size_t across1 = (along + 2) % 3;
  const auto rings = static_cast<std::uint32_t>(tube.rings);
  const auto segments = static_cast<std::uint32_t>(tube.segments);

  // Every ring is the same circle, computed once.
  std::vector<Vec3> circle(segments);
  for (std::uint32_t s = 0; s < segments; ++s) {
    const double angle = 2.0 * std::numbers::pi * s / segments;
    double sine, cosine;
    portable::sinCos(angle, sine, cosine);
    circle[s][across0] = tube.radius * cosine;
    circle[s][across1] = tube.radius * sine;
  }

  Mesh mesh;
  mesh.points.reserve(static_cast<std::size_t>(rings) * segments);
  for (std::uint32_t r = 0; r < rings; ++r) {
    // The rings are spread evenly from 0 to the full length: with length 2 and 3 rings they lie at
    // 0, 1 and 2.
    const double distance = tube.length * r / (rings - 1);
    for (const Vec3& onCircle : circle) {
      Vec3 point = onCircle;
      point[along] = distance;
      mesh.points.push_back(point);
    }
  }

  const std::size_t faces = static_cast<std::size_t>(rings - 1) * segments;
  mesh.faceIndices.reserve(faces * 4);
  mesh.faceStarts.reserve(faces + 1);
  for (std::uint32_t r = 0; r + 1 < rings; ++r) {
    for (std::uint32_t s = 0; s < segments; ++s) {
      // The last quad of a ring wraps around to point 0, which closes the tube.
      const std::uint32_t next = (s + 1) % segments;
      // With 8 segments, ring 0, s = 7 gives points 7, 0, 8, 15.
      mesh.addFace({r * segments + s, r * segments + next, (r + 1) * segments + next, (r + 1) * segments + s});
    }
  }
  return mesh;
}

}  // namespace flexhost
