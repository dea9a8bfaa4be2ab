// World placement of items through the hierarchy, channels and pending edits.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "simhost/host.h"

using namespace simhost;

namespace {

// Converts degrees to radians, because the rotation channels take radians.
constexpr double kDeg = std::numbers::pi / 180.0;

// Absolute tolerance per component. The default 1e-12 allows only rounding error.
void expectVec(const Vec3& v, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

// Grandparent G (heading 90, scale 2) > parent P (pitch 90) > child C.
class Hierarchy : public ::testing::Test {
 protected:
  // G sits at (1,2,3) with heading 90° and scale 2. P is G's child at local z 1 with pitch 90°. C
  // is P's child at local y 1 and has no rotation of its own.
  void SetUp() override {
    g = host.addItem(LWI_OBJECT, "G");
    p = host.addItem(LWI_OBJECT, "P", g);
    c = host.addItem(LWI_OBJECT, "C", p);
    host.setValue(g, CH_X, 1);
    host.setValue(g, CH_Y, 2);
    host.setValue(g, CH_Z, 3);
    host.setValue(g, CH_H, 90 * kDeg);
    for (int ch : {CH_SX, CH_SY, CH_SZ}) host.setValue(g, ch, 2);
    host.setValue(p, CH_Z, 1);
    host.setValue(p, CH_P, 90 * kDeg);
    host.setValue(c, CH_Y, 1);
  }
  Host host;
  LWItemID g{}, p{}, c{};
};

TEST_F(Hierarchy, WorldAxesAndPositionsMatchHandComputedValues) {
  // Rotations compose child first: C's axes = R_P * R_G; scales do not enter codes 9 to 11.
  expectVec(host.param(c, LWIP_W_RIGHT, 0), 0, 0, -1);
  expectVec(host.param(c, LWIP_W_UP, 0), 1, 0, 0);
  expectVec(host.param(c, LWIP_W_FORWARD, 0), 0, -1, 0);
  // Positions go through each parent's scaled axes.
  expectVec(host.param(g, LWIP_W_POSITION, 0), 1, 2, 3);
  // Heading 90 turns G's forward axis to +x, and scale 2 doubles it, so P at local (0,0,1) lands
  // at (1,2,3)+(2,0,0) = (3,2,3). C's local (0,1,0) follows P's scaled up axis (2,0,0), giving
  // (5,2,3).
  expectVec(host.param(p, LWIP_W_POSITION, 0), 3, 2, 3);
  expectVec(host.param(c, LWIP_W_POSITION, 0), 5, 2, 3);
  // Codes 2 to 4 carry the scales of the chain.
  expectVec(host.param(c, LWIP_RIGHT, 0), 0, 0, -2);
  expectVec(host.param(c, LWIP_UP, 0), 2, 0, 0);
  expectVec(host.param(c, LWIP_FORWARD, 0), 0, -2, 0);
  // Local values are the item's own channels.
  expectVec(host.param(c, LWIP_POSITION, 0), 0, 1, 0);
  expectVec(host.param(p, LWIP_ROTATION, 0), 0, 90 * kDeg, 0);
  expectVec(host.param(g, LWIP_SCALING, 0), 2, 2, 2);
}

TEST_F(Hierarchy, MeshPointLiesAtWorldPositionPlusOffsetInScaledAxes) {
  Item& child = *host.item(c);
  child.pivot = {0, 0, 0.5};
  const Vec3 q{0, 0, 1.5};  // one unit in front of the pivot
  // With the pivot at z 0.5, q lies one unit along C's scaled forward (0,-2,0) from its world
  // position: (5,2,3)+(0,-2,0) = (5,0,3).
  expectVec(host.scene().worldPoint(child, q, 0), 5, 0, 3);
  const Vec3 w = host.param(c, LWIP_W_POSITION, 0);
  const Vec3 f = host.param(c, LWIP_FORWARD, 0);
  expectVec(host.scene().worldPoint(child, q, 0), w[0] + f[0], w[1] + f[1], w[2] + f[2]);
}

TEST_F(Hierarchy, ParentPivotShiftsChildren) {
  host.item(g)->pivot = {1, 0, 0};
  // P's position (0,0,1) is taken relative to G's pivot: (-1,0,1) in G's axes.
  expectVec(host.param(p, LWIP_W_POSITION, 0), 3, 2, 5);
}

TEST_F(Hierarchy, ItemInfoRecordReportsTheSameValuesAndWalksTheTree) {
  // The same values must come back through the global record that a module uses, and next walks
  // objects in the order they were added.
  const auto* info = static_cast<const LWItemInfo*>(Host::global(LWITEMINFO_GLOBAL, 0));
  ASSERT_NE(info, nullptr);
  double v[3];
  info->param(c, LWIP_W_POSITION, 0, v);
  expectVec({v[0], v[1], v[2]}, 5, 2, 3);
  EXPECT_EQ(info->first(LWI_OBJECT, nullptr), g);
  EXPECT_EQ(info->next(g), p);
  EXPECT_EQ(info->next(p), c);
  EXPECT_EQ(info->next(c), nullptr);
  EXPECT_EQ(info->parent(c), p);
  EXPECT_EQ(info->parent(g), nullptr);
  EXPECT_EQ(info->firstChild(g), p);
  EXPECT_EQ(info->nextChild(g, p), nullptr);
  EXPECT_STREQ(info->name(c), "C");
  // The type bits mark it as an object, but its index was never assigned, so the name is null.
  EXPECT_EQ(info->name(itemIdFromValue(0x1000ffff)), nullptr);
  EXPECT_EQ(info->type(c), LWI_OBJECT);
}

// The module composes world axes from rotations alone: M = R(b,Z) R(p,X) R(h,Y)
// for the item, then times each parent's. Written out here independently.
std::array<std::array<double, 3>, 3> elementary(double a, char axis) {
  // Rows are the rotated axes. Any axis letter other than 'Z' or 'Y' gives the X rotation.
  const double co = std::cos(a), s = std::sin(a);
  if (axis == 'Z') return {{{co, s, 0}, {-s, co, 0}, {0, 0, 1}}};
  if (axis == 'Y') return {{{co, 0, -s}, {0, 1, 0}, {s, 0, co}}};
  return {{{1, 0, 0}, {0, co, s}, {0, -s, co}}};
}
// Plain 3×3 product, r = a·b, accumulated into a zero-initialised result.
std::array<std::array<double, 3>, 3> times(const std::array<std::array<double, 3>, 3>& a,
                                           const std::array<std::array<double, 3>, 3>& b) {
  std::array<std::array<double, 3>, 3> r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

TEST(WorldAxes, ComposedRotationsEqualReportedAxesForRandomChains) {
  Host host;
  std::mt19937 rng(7);
  // The fixed seed makes the chain the same on every run. Angles span a little beyond ±π, and
  // scales are random because they must not change the world axes.
  std::uniform_real_distribution<double> angle(-3.2, 3.2), sc(0.2, 3.0);
  LWItemID parent = nullptr;
  std::vector<LWItemID> chain;
  for (int i = 0; i < 4; ++i) {
    LWItemID id = host.addItem(LWI_OBJECT, "n", parent);
    for (int ch : {CH_H, CH_P, CH_B}) host.setValue(id, ch, angle(rng));
    for (int ch : {CH_SX, CH_SY, CH_SZ}) host.setValue(id, ch, sc(rng));
    chain.push_back(id);
    parent = id;
  }
  auto m = std::array<std::array<double, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // Walking from the leaf up to the root multiplies the leaf's R(b,Z)R(p,X)R(h,Y) first, then each
  // parent's on the right.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Vec3 hpb = host.param(*it, LWIP_ROTATION, 0);
    m = times(m, times(times(elementary(hpb[2], 'Z'), elementary(hpb[1], 'X')), elementary(hpb[0], 'Y')));
  }
  const LWItemID leaf = chain.back();
  for (int row = 0; row < 3; ++row) {
    // Adding row to LWIP_W_RIGHT relies on the right, up and forward codes being consecutive.
    const Vec3 axis = host.param(leaf, LWIP_W_RIGHT + row, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(axis[static_cast<std::size_t>(k)], m[row][k], 1e-12);
  }
}

TEST(Channels, KeysInterpolateLinearlyAndHoldOutsideTheirRange) {
  Channel ch(5.0);
  EXPECT_EQ(ch.value(3.0, 0.0), 5.0);  // no keys: the value
  ch.setKey(1.0, 10.0);
  ch.setKey(3.0, 20.0);
  // Keys are (1,10) and (3,20), so t = 2.5 gives 10 + 10·(1.5/2) = 17.5. Before the first key and
  // after the last, the value holds at the nearest key.
  const struct { double t, v; } cases[] = {{0.0, 10.0}, {1.0, 10.0}, {2.0, 15.0}, {2.5, 17.5}, {3.0, 20.0}, {9.0, 20.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ch.value(c.t, 100.0), c.v) << "t = " << c.t;
}

TEST(Channels, PendingEditLastsUntilTimeChangesUnlessChannelHasNoKeys) {
  Host host;
  LWItemID keyed = host.addItem(LWI_OBJECT, "keyed");
  LWItemID free = host.addItem(LWI_OBJECT, "free");
  host.setKey(keyed, CH_X, 0.0, 1.0);
  host.setKey(keyed, CH_X, 2.0, 3.0);
  host.select({keyed, free});
  ASSERT_EQ(host.runCommand("Position 7.000000 0.000000 0.000000"), 1);
  EXPECT_EQ(host.param(keyed, LWIP_POSITION, 0)[0], 7.0);    // shows at the current time
  // At t = 1 the keys (0,1) and (2,3) interpolate to 2; the pending 7 applies only at the current
  // time.
  EXPECT_EQ(host.param(keyed, LWIP_POSITION, 1.0)[0], 2.0);  // not at other times
  EXPECT_EQ(host.param(free, LWIP_POSITION, 1.0)[0], 7.0);   // unkeyed: it is the value
  host.goToTime(1.0);
  // Moving away and back drops the pending edit on the keyed item. The unkeyed item keeps 7
  // because there the edit set its value.
  host.goToTime(0.0);
  EXPECT_EQ(host.param(keyed, LWIP_POSITION, 0)[0], 1.0);  // the edit is gone
  EXPECT_EQ(host.param(free, LWIP_POSITION, 0)[0], 7.0);
}

TEST(Channels, CreateKeyKeepsThePendingEdit) {
  Host host;
  LWItemID a = host.addItem(LWI_OBJECT, "a");
  host.setKey(a, CH_Y, 0.0, 0.0);
  host.goToTime(0.5);
  host.select({a});
  host.runCommand("Position 0.000000 4.000000 0.000000");
  ASSERT_EQ(host.runCommand("CreateKey 0.500000"), 1);
  host.goToTime(0.0);
  EXPECT_EQ(host.param(a, LWIP_POSITION, 0.5)[1], 4.0);
  // The new key (0.5,4) and the existing key (0,0) interpolate to 2 at t = 0.25.
  EXPECT_EQ(host.param(a, LWIP_POSITION, 0.25)[1], 2.0);
  // Every channel was keyed, including the ones that had no keys.
  EXPECT_EQ(host.item(a)->channels[CH_SX].keys().count(0.5), 1u);
}

TEST(Identifiers, FollowIndexWithinTypeWithTypeInTopBits) {
  Host host;
  LWItemID o0 = host.addItem(LWI_OBJECT, "o0");
  LWItemID o1 = host.addItem(LWI_OBJECT, "o1");
  LWItemID l0 = host.addItem(LWI_LIGHT, "l0");
  LWItemID c0 = host.addItem(LWI_CAMERA, "c0");
  LWItemID b0 = host.addItem(LWI_BONE, "b0", nullptr, o0);
  // The item type sits in the top bits and the index within that type in the low bits, so the
  // second object ends in 1 and the first of every type ends in 0.
  EXPECT_EQ(itemIdValue(o0), 0x10000000u);
  EXPECT_EQ(itemIdValue(o1), 0x10000001u);
  EXPECT_EQ(itemIdValue(l0), 0x20000000u);
  EXPECT_EQ(itemIdValue(c0), 0x30000000u);
  EXPECT_EQ(itemIdValue(b0), 0x40000000u);
  EXPECT_EQ(host.item(itemIdFromValue(0x10000002)), nullptr);
  EXPECT_EQ(host.item(nullptr), nullptr);
}

TEST(Identifiers, BonesAreListedPerObjectAndParentedToIt) {
  Host host;
  LWItemID a = host.addItem(LWI_OBJECT, "A");
  LWItemID b = host.addItem(LWI_OBJECT, "B");
  host.addItem(LWI_BONE, "a1", nullptr, a);
  host.addItem(LWI_BONE, "b1", nullptr, b);
  host.addItem(LWI_BONE, "a2", nullptr, a);
  const auto* info = static_cast<const LWItemInfo*>(Host::global(LWITEMINFO_GLOBAL, 0));
  ASSERT_NE(info, nullptr);
  // Bones are listed per object in the order they were added, so a's list skips b1. Each bone's
  // parent is the object it was added with.
  EXPECT_STREQ(info->name(info->first(LWI_BONE, a)), "a1");
  EXPECT_STREQ(info->name(info->next(info->first(LWI_BONE, a))), "a2");
  EXPECT_EQ(info->next(info->next(info->first(LWI_BONE, a))), nullptr);
  EXPECT_STREQ(info->name(info->first(LWI_BONE, b)), "b1");
  EXPECT_EQ(host.item(info->first(LWI_BONE, b))->parent, host.item(b));
}

}  // namespace
