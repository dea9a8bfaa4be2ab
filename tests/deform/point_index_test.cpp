// Finding a point's place in the scan order from the identifier the host hands
// each evaluation, whatever the order, for identifiers that step evenly (kept
// as a first identifier and a step) and for any others (kept in a table).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "deform/point_index.h"

namespace {

using Id = PointIndex::PointId;

Id idOf(std::uintptr_t bits) { return reinterpret_cast<Id>(bits); }

struct Layout {
  const char* name;
  std::vector<Id> ids;
  bool even;
};

std::vector<Layout> layouts() {
  std::vector<Id> counters, structs, scattered;
  for (std::uintptr_t i = 0; i < 200; ++i) {
    counters.push_back(idOf(i + 1));
    structs.push_back(idOf(0x10000 + 48 * i));
  }
  std::mt19937_64 rng(5);
  for (std::uintptr_t i = 0; i < 200; ++i) scattered.push_back(idOf((rng() | 1) & 0xFFFFFFFFFFF0u));
  return {{"counters", counters, true}, {"array of 48-byte points", structs, true}, {"scattered", scattered, false}};
}

TEST(PointIndex, EveryPlaceIsFoundInAnyOrderAndUnknownIdentifiersAreNot) {
  for (const Layout& layout : layouts()) {
    SCOPED_TRACE(layout.name);
    PointIndex index;
    ASSERT_TRUE(index.assign(layout.ids));
    EXPECT_EQ(index.size(), layout.ids.size());
    EXPECT_EQ(index.bytesPerPoint(), layout.even ? 0u : sizeof(Id));
    std::vector<std::size_t> order(layout.ids.size());
    std::iota(order.begin(), order.end(), 0u);
    for (int pass = 0; pass < 3; ++pass) {
      if (pass == 1) std::reverse(order.begin(), order.end());
      if (pass == 2) std::shuffle(order.begin(), order.end(), std::mt19937_64(9));
      for (std::size_t place : order) ASSERT_EQ(index.find(layout.ids[place]), place) << "pass " << pass;
    }
    // In order again after a jump: the comparison with the next place finds it.
    EXPECT_EQ(index.find(layout.ids[10]), 10u);
    EXPECT_EQ(index.find(layout.ids[11]), 11u);
    // Not in the scan: below, between and beyond the identifiers.
    EXPECT_EQ(index.find(nullptr), PointIndex::kNone);
    EXPECT_EQ(index.find(idOf(reinterpret_cast<std::uintptr_t>(layout.ids.back()) + 8)), PointIndex::kNone);
    const Id between = idOf(reinterpret_cast<std::uintptr_t>(layout.ids[3]) + 1);
    const auto at = std::find(layout.ids.begin(), layout.ids.end(), between);
    EXPECT_EQ(index.find(between), at == layout.ids.end() ? PointIndex::kNone
                                                          : static_cast<std::size_t>(at - layout.ids.begin()));
  }
}

TEST(PointIndex, ARepeatedIdentifierKeepsItsFirstPlaceAndAnEmptyScanFindsNothing) {
  PointIndex index;
  ASSERT_TRUE(index.assign({idOf(0x40), idOf(0x90), idOf(0x40), idOf(0x10)}));
  EXPECT_EQ(index.find(idOf(0x10)), 3u);  // out of order: through the table
  EXPECT_EQ(index.find(idOf(0x40)), 0u);
  index.clear();
  EXPECT_EQ(index.find(idOf(0x40)), PointIndex::kNone);
  ASSERT_TRUE(index.assign({}));
  EXPECT_EQ(index.find(idOf(1)), PointIndex::kNone);
}

}  // namespace
