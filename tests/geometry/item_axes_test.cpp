/*
 * Tests for turning item rotations into world axes and back. elementaryRotation is checked entry
 * by entry for each axis letter. itemWorldAxes is checked against fake items whose rotation array
 * holds heading, pitch and bank in that order, and whose parent links chain rotations upward.
 * headingPitchFromDirection is checked on axis directions and as the inverse of itemWorldAxes'
 * forward axis. FakeItemInfo stores the items, and record() hands the functions their lookup
 * service.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/item_axes.h"
#include "fake_item_info.h"

namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(const Vector3& a, const Vector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ElementaryRotation, LettersNameTheAxes) {
  const double a = 0.3;
  const double c = std::cos(a);
  const double s = std::sin(a);
  struct Case {
    char letter;
    double block[3][3];
  };
  const Case z{'Z', {{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
  const Case y{'Y', {{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
  const Case x{'X', {{1, 0, 0}, {0, c, s}, {0, -s, c}}};
  const Case none{'Q', {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // Every letter in a string must yield the same 3x3 block; 'Q' and '?' lie outside the three
  // groups and must give the identity.
  for (const auto& [letters, expected] : {std::pair{"BZbz", z}, std::pair{"HYhy", y}, std::pair{"PXpx", x},
                                          std::pair{"Q?", none}}) {
    for (const char* l = letters; *l != '\0'; ++l) {
      const Matrix4 m = elementaryRotation(a, *l);
      for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
          // Entries outside the upper-left 3x3 block must match the identity, so the fourth row
          // and column never change.
          const double want = i < 3 && j < 3 ? expected.block[i][j] : (i == j ? 1.0 : 0.0);
          EXPECT_EQ(m.m[i][j], want) << *l << " " << i << j;
        }
      }
    }
  }
}

TEST(ItemWorldAxes, HeadingTurnsForwardToX) {
  FakeItemInfo info;
  FakeItem item;
  item.rotation[0] = kPi / 2.0;
  const LWItemID id = info.add(item);
  const WorldAxes axes = itemWorldAxes(id, 0.0, info.record());
  // Heading pi/2 turns the default forward +Z onto +X and right +X onto -Z, leaving up on +Y.
  expectNear(axes.forward, {1, 0, 0}, 1e-15);
  expectNear(axes.up, {0, 1, 0}, 1e-15);
  expectNear(axes.right, {0, 0, -1}, 1e-15);
}

TEST(ItemWorldAxes, ParentsComposeAfterTheItem) {
  FakeItemInfo info;
  FakeItem parent;
  parent.rotation[1] = kPi / 2.0;  // pitch 90 degrees
  FakeItem child;
  child.rotation[0] = kPi / 2.0;   // heading 90 degrees
  child.parent = info.add(parent);
  // The child's heading first takes forward to +X, which the parent's pitch leaves in place while
  // it tips up from +Y to +Z; applying the parent first would put up on the X axis instead.
  const WorldAxes axes = itemWorldAxes(info.add(child), 0.0, info.record());
  expectNear(axes.forward, {1, 0, 0}, 1e-15);
  expectNear(axes.up, {0, 0, 1}, 1e-15);
}

TEST(ItemWorldAxes, GrandparentsCountToo) {
  FakeItemInfo info;
  FakeItem top;
  top.rotation[0] = kPi;  // heading 180 degrees flips forward
  FakeItem middle;
  // middle has no rotation, so the flip of forward to -Z can only come from top, showing that the
  // walk continues past an unrotated parent.
  middle.parent = info.add(top);
  FakeItem item;
  item.parent = info.add(middle);
  const WorldAxes axes = itemWorldAxes(info.add(item), 0.0, info.record());
  expectNear(axes.forward, {0, 0, -1}, 1e-15);
}

TEST(ItemWorldAxes, WithoutServiceOrItemTheWorldAxes) {
  FakeItemInfo info;
  FakeItem item;
  item.rotation[0] = 1.0;
  const LWItemID id = info.add(item);
  // A null record and a null item ID each yield the unrotated axes exactly, even though the item
  // has a heading of 1.
  for (const WorldAxes& axes : {itemWorldAxes(id, 0.0, nullptr), itemWorldAxes(nullptr, 0.0, info.record())}) {
    EXPECT_EQ(axes.right, (Vector3{1, 0, 0}));
    EXPECT_EQ(axes.up, (Vector3{0, 1, 0}));
    EXPECT_EQ(axes.forward, (Vector3{0, 0, 1}));
  }
}

TEST(HeadingPitch, AxisDirections) {
  struct Case {
    Vector3 direction;
    double heading;
    double pitch;
  };
  // The zero vector gets the same answer as straight up, and {0, -3, 0} shows that the direction's
  // length plays no part; pitch is negative upward.
  for (const Case c : {Case{{0, 0, 1}, 0.0, 0.0}, Case{{1, 0, 0}, kPi / 2.0, 0.0},
                       Case{{0, 1, 0}, 0.0, -kPi / 2.0}, Case{{0, 0, -1}, kPi, 0.0},
                       Case{{-1, 0, 0}, -kPi / 2.0, 0.0}, Case{{0, -3, 0}, 0.0, kPi / 2.0},
                       Case{{0, 0, 0}, 0.0, -kPi / 2.0}}) {
    const HeadingPitch hp = headingPitchFromDirection(c.direction);
    EXPECT_NEAR(hp.heading, c.heading, 1e-15) << c.direction.x << c.direction.y << c.direction.z;
    EXPECT_NEAR(hp.pitch, c.pitch, 1e-15);
  }
}

TEST(HeadingPitch, InvertsItemWorldAxes) {
  std::mt19937_64 rng(51);
  std::normal_distribution<double> gauss;
  std::uniform_real_distribution<double> bank(-kPi, kPi);
  FakeItemInfo info;
  // One item is added once and rewritten in place through info.item on every pass.
  const LWItemID id = info.add(FakeItem{});
  for (int i = 0; i < 1000; ++i) {
    const double gx = gauss(rng);
    const double gy = gauss(rng);
    const double gz = gauss(rng);
    // Normalizing three Gaussian draws spreads directions evenly over the sphere; scaling by 7
    // below checks that length is ignored.
    const Vector3 direction = normalized({gx, gy, gz});
    const HeadingPitch hp = headingPitchFromDirection(direction * 7.0);
    FakeItem& item = info.item(id);
    item.rotation[0] = hp.heading;
    item.rotation[1] = hp.pitch;
    item.rotation[2] = bank(rng);  // any bank keeps the forward axis
    // acos loses digits for nearly vertical directions, hence the tolerance.
    expectNear(itemWorldAxes(id, 0.0, info.record()).forward, direction, 1e-9);
  }
}

}  // namespace
