#pragma once
// A scene in the simulated host with the built module loaded: a tube mesh
// carrying the deformer, spline objects with anchor nulls, and a direct
// computation of where the deformation functions put every point.
//
// The module's instances are reached through the LWInstance the host hands
// out; the test links the same objects, so it can call their operations.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "curveobject/curve_object.h"
#include "deform/deform_point.h"
#include "deformer/spline_deformer.h"
#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"
#include "simhost/host.h"

namespace deformer_test {

using Points = std::vector<std::array<float, 3>>;

inline SplineDeformer* asDeformer(LWInstance instance) {
  return static_cast<SplineDeformer*>(static_cast<DisplacementBase*>(instance));
}
inline CurveObject* asSpline(LWInstance instance) {
  return static_cast<CurveObject*>(static_cast<CustomObjectBase*>(instance));
}

// Rings of `around` points along z from z0 to z1, radius r, about the z axis.
inline Points tube(int rings, int around, double z0, double z1, double r) {
  Points points;
  for (int i = 0; i < rings; ++i) {
    const double z = z0 + (z1 - z0) * i / (rings - 1);
    for (int k = 0; k < around; ++k) {
      const double a = 2.0 * std::numbers::pi * k / around;
      points.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), static_cast<float>(z)});
    }
  }
  return points;
}

struct SplineInScene {
  LWItemID item = nullptr;
  LWInstance instance = nullptr;
  CurveObject* object = nullptr;
  std::vector<LWItemID> anchors;
};

class DeformerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loadModule(FLEXMORPH_MODULE_PATH)) << host.error();
    itemInfo = static_cast<const LWItemInfo*>(host.lookup(LWITEMINFO_GLOBAL));
    ASSERT_NE(itemInfo, nullptr);
  }

  // A mesh object carrying the deformer.
  LWItemID addTube(const std::string& name, const Points& points, SplineDeformer** deformer = nullptr,
                   LWInstance* instance = nullptr) {
    const LWItemID object = host.addItem(LWI_OBJECT, name);
    host.setMesh(object, points);
    LWInstance applied = host.applyServer(object, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
    EXPECT_NE(applied, nullptr);
    if (deformer != nullptr) *deformer = asDeformer(applied);
    if (instance != nullptr) *instance = applied;
    return object;
  }

  // A null carrying the spline object, with one anchor null (a child) per position.
  SplineInScene addSpline(const std::string& name, const std::vector<std::array<double, 3>>& positions) {
    SplineInScene s;
    s.item = host.addItem(LWI_OBJECT, name);
    s.instance = host.applyServer(s.item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
    EXPECT_NE(s.instance, nullptr);
    s.object = asSpline(s.instance);
    for (const auto& p : positions) {
      const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint", s.item);
      host.setValue(anchor, simhost::CH_X, p[0]);
      host.setValue(anchor, simhost::CH_Y, p[1]);
      host.setValue(anchor, simhost::CH_Z, p[2]);
      s.object->appendAnchor(anchor);
      s.anchors.push_back(anchor);
    }
    return s;
  }

  // The world positions of the mesh after the last frame pass.
  std::vector<Vector3> deformedPoints(LWItemID object) const {
    std::vector<Vector3> out;
    const simhost::DeformedMesh* mesh = host.deformed(object);
    EXPECT_NE(mesh, nullptr);
    if (mesh == nullptr) return out;
    EXPECT_TRUE(mesh->world);
    for (const auto& p : mesh->points) out.push_back({p[0], p[1], p[2]});
    return out;
  }

  simhost::Host host;
  const LWItemInfo* itemInfo = nullptr;
};

// One linked spline as the deformation functions see it, built from the same
// anchor items: the rest chain read at the rest time, the current chain at the
// evaluation time.
struct ReferenceLink {
  AnchorList rest;
  AnchorList current;
  LinkedSpline spline;
  DeformLink link;
  std::vector<std::optional<float>> weights;  // empty: no weight map

  ReferenceLink(const std::vector<LWItemID>& anchors, const LWItemInfo* info, LWItemID object, double restTime,
                double time, int quality = 32) {
    for (LWItemID a : anchors) {
      appendAnchor(rest).item = a;
      appendAnchor(current).item = a;
    }
    refreshChain(rest, restTime, info);
    buildChainLengths(rest, quality);
    refreshChain(current, time, info);
    buildChainLengths(current, quality);
    spline.restChain = &rest;
    spline.currentChain = &current;
    spline.transformQuality = quality;
    link.spline = &spline;
    // The mesh does not move in these scenes: its placement at binding is the one at `time`.
    link.placement = readObjectPlacement(object, time, info);
  }
};

struct WeightContext {
  const std::vector<std::optional<float>>* weights;
  std::size_t index;
};

inline bool referenceWeight(const void* context, void*, float* value) {
  const auto* c = static_cast<const WeightContext*>(context);
  const auto& w = (*c->weights)[c->index];
  if (!w) return false;
  *value = *w;
  return true;
}

// Where the deformation functions put every point: start + the weighted moves of every link.
inline std::vector<Vector3> referencePoints(const Points& points, std::vector<ReferenceLink*> links) {
  std::vector<Vector3> out;
  for (ReferenceLink* l : links) {
    resizePointCache(l->link, points.size());
    l->link.nextPoint = 0;
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3 q{points[i][0], points[i][1], points[i][2]};
    const Vector3 start = toWorld(links.front()->link.placement, q);
    PointAccess access;
    access.undeformed = q;
    access.current = start;
    for (ReferenceLink* l : links) {
      WeightContext context{&l->weights, i};
      l->link.weightMap = l->weights.empty() ? nullptr : &l->weights;
      access.weightValue = referenceWeight;
      access.context = &context;
      evaluatePointForLink(l->link, access, start);
    }
    out.push_back(access.current);
  }
  return out;
}

inline double distance(const Vector3& a, const Vector3& b) { return length(a - b); }

}  // namespace deformer_test
