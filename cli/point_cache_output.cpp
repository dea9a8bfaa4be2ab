#include "cli/point_cache_output.h"

#include "simhost/math3.h"

namespace flexhost {
namespace {

// Inverse of a 3x3 matrix by cofactors; a singular one (a scale of 0) gives
// zeros, so the points collapse as the item does.
simhost::Mat3 inverse(const simhost::Mat3& m) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (det == 0.0) return {};
  const double k = 1.0 / det;
  return {simhost::Vec3{c00 * k, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k},
          simhost::Vec3{c01 * k, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k},
          simhost::Vec3{c02 * k, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k}};
}

}  // namespace

void objectPoints(const simhost::Host& host, LWItemID object, std::vector<Vec3>& points) {
  const simhost::Item* item = host.item(object);
  const simhost::DeformedMesh* deformed = host.deformed(object);
  const std::size_t count = item->mesh.points.size();
  points.resize(count);
  if (deformed == nullptr) {
    for (std::size_t i = 0; i < count; ++i) points[i] = {item->mesh.points[i][0], item->mesh.points[i][1], item->mesh.points[i][2]};
    return;
  }
  if (!deformed->world) {
    for (std::size_t i = 0; i < count; ++i) points[i] = deformed->points[i];
    return;
  }
  // The item's transform is affine: world = p * A + b, with b the image of
  // the origin and the rows of A the images of the axes less b.
  const double time = host.time();
  const simhost::Vec3 b = host.scene().worldPoint(*item, {0, 0, 0}, time);
  simhost::Mat3 a;
  for (std::size_t r = 0; r < 3; ++r) {
    simhost::Vec3 axis{0, 0, 0};
    axis[r] = 1.0;
    a[r] = simhost::sub(host.scene().worldPoint(*item, axis, time), b);
  }
  const simhost::Mat3 back = inverse(a);
  for (std::size_t i = 0; i < count; ++i) points[i] = simhost::mul(simhost::sub(deformed->points[i], b), back);
}

PointCacheOutput::PointCacheOutput(const std::filesystem::path& file, LWItemID object, std::size_t pointCount,
                                   int frameCount, double framesPerSecond)
    : file_(std::make_unique<AtomicFile>(file)), object_(object) {
  std::vector<double> times;
  for (int f = 0; f < frameCount; ++f) times.push_back(f / framesPerSecond);
  try {
    writer_ = std::make_unique<lightwave::MddWriter>(
        [this](const char* data, std::size_t size) { file_->write(data, size); }, times, pointCount);
  } catch (const std::invalid_argument& e) {
    file_->fail(e.what());
  }
}

void PointCacheOutput::addFrame(const simhost::Host& host) {
  objectPoints(host, object_, points_);
  writer_->frame(points_);
}

}  // namespace flexhost
