/*
 * Tests InstanceDirectory, which keeps the link from an item id to an instance pointer in host
 * global memory. Each item gets a block named by a fixed prefix and the id in lowercase hex, and
 * that block holds exactly one pointer. publish writes into the block, creating it if needed;
 * lookup only reads; clearIfHolds nulls the block only when it holds the given instance. Each call
 * fetches the global-memory service again. The fixture offers every fake service, and Instances
 * gives three distinct addresses that the directory never dereferences.
 */
#include "host/instance_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_host.h"

namespace {

LWItemID id(std::uint32_t value) { return itemIdFromValue(value); }

// Stand-ins for live instances: the directory only stores their addresses.
struct Instances {
  // storage is declared first so it is built before a, b and c take its addresses.
  int storage[3] = {};
  CurveObject* a = reinterpret_cast<CurveObject*>(&storage[0]);
  CurveObject* b = reinterpret_cast<CurveObject*>(&storage[1]);
  CurveObject* c = reinterpret_cast<CurveObject*>(&storage[2]);
};

class InstanceDirectoryTest : public ::testing::Test {
 protected:
  // offerAll makes global memory available; individual tests withdraw it where they need to.
  InstanceDirectoryTest() { host.offerAll(); }

  FakeHost host;
  Instances instances;
  GlobalFunc global = &FakeHost::global;
};

// 47 gives "2f"; 0 gives "0" and not an empty suffix; inner zeros stay, as in 10000000; the
// largest id fills eight digits.
TEST(InstanceDirectoryName, ServerNameThenLowercaseHexWithoutLeadingZeros) {
  const struct {
    std::uint32_t id;
    const char* name;
  } cases[] = {
      {47, "Tavik_Bendrail2f"},
      {0, "Tavik_Bendrail0"},
      {0x10000000, "Tavik_Bendrail10000000"},
      {0xFFFFFFFFu, "Tavik_Bendrailffffffff"},
  };
  for (const auto& testCase : cases) {
    // kNameCapacity must hold the prefix, eight hex digits and the terminator.
    char name[InstanceDirectory::kNameCapacity];
    InstanceDirectory::blockName(id(testCase.id), name);
    EXPECT_STREQ(name, testCase.name);
  }
}

TEST_F(InstanceDirectoryTest, PublishStoresOnePointerInANamedBlock) {
  InstanceDirectory::publish(global, instances.a, id(47));
  ASSERT_EQ(host.blocks.count("Tavik_Bendrail2f"), 1u);
  const auto& block = host.blocks.at("Tavik_Bendrail2f");
  // The block is exactly one pointer wide; memcpy reads it back because the bytes carry no pointer
  // alignment.
  ASSERT_EQ(block.size(), sizeof(CurveObject*));
  CurveObject* stored = nullptr;
  std::memcpy(&stored, block.data(), sizeof stored);
  EXPECT_EQ(stored, instances.a);
  EXPECT_EQ(InstanceDirectory::lookup(global, id(47)), instances.a);

  // Publishing again reuses the block.
  InstanceDirectory::publish(global, instances.b, id(47));
  // Still one block, so the second publish overwrote the pointer in place.
  EXPECT_EQ(host.blocksCreated, 1);
  EXPECT_EQ(InstanceDirectory::lookup(global, id(47)), instances.b);
}

// Reading id 2 must not create its block: both counts stay at 1.
TEST_F(InstanceDirectoryTest, LookupOfANeverPublishedItemIsNullAndCreatesNoBlock) {
  InstanceDirectory::publish(global, instances.a, id(1));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(2)), nullptr);
  EXPECT_EQ(host.blocks.size(), 1u);
  EXPECT_EQ(host.blocksCreated, 1);
}

// Publishing null keeps the block but empties it.
TEST_F(InstanceDirectoryTest, RemovedInstanceLeavesANullBlock) {
  InstanceDirectory::publish(global, instances.a, id(5));
  InstanceDirectory::publish(global, nullptr, id(5));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(5)), nullptr);
  EXPECT_EQ(host.blocks.count("Tavik_Bendrail5"), 1u);
}

TEST_F(InstanceDirectoryTest, RenumberedItemMovesTheEntry) {
  InstanceDirectory::publish(global, instances.a, id(0x10));
  // The old entry is cleared before the new one is written, so the old id no longer answers.
  InstanceDirectory::clearIfHolds(global, instances.a, id(0x10));
  InstanceDirectory::publish(global, instances.a, id(0x11));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(0x10)), nullptr);
  EXPECT_EQ(InstanceDirectory::lookup(global, id(0x11)), instances.a);
}

// Items shifting down together: A on 3 becomes 2 while B on 2 becomes 1. Each
// instance moves itself when the host tells it, in either order; the final
// directory must hold both at their new places.
TEST_F(InstanceDirectoryTest, ShiftOfSeveralItemsKeepsEveryNewEntry) {
  // With A first, A clears 3 and writes 2 over B's entry; B then finds A at 2, leaves it, and
  // writes 1. With B first, B clears 2 and writes 1; A then clears 3 and writes 2. Both orders end
  // with 2 holding A and 1 holding B, because clearIfHolds never removes another instance.
  for (bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A renumbered first" : "B renumbered first");
    // Starts each round from an empty memory.
    host.blocks.clear();
    InstanceDirectory::publish(global, instances.a, id(3));
    InstanceDirectory::publish(global, instances.b, id(2));
    auto move = [&](CurveObject* instance, std::uint32_t from, std::uint32_t to) {
      InstanceDirectory::clearIfHolds(global, instance, id(from));
      InstanceDirectory::publish(global, instance, id(to));
    };
    if (aFirst) {
      move(instances.a, 3, 2);
      move(instances.b, 2, 1);
    } else {
      move(instances.b, 2, 1);
      move(instances.a, 3, 2);
    }
    EXPECT_EQ(InstanceDirectory::lookup(global, id(3)), nullptr);
    EXPECT_EQ(InstanceDirectory::lookup(global, id(2)), instances.a);
    EXPECT_EQ(InstanceDirectory::lookup(global, id(1)), instances.b);
  }
}

// A different instance leaves the entry alone; id 10, never published, gets no block; the instance
// that is held does get cleared.
TEST_F(InstanceDirectoryTest, ClearIfHoldsLeavesOtherInstancesAndCreatesNothing) {
  InstanceDirectory::publish(global, instances.b, id(9));
  InstanceDirectory::clearIfHolds(global, instances.a, id(9));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(9)), instances.b);

  InstanceDirectory::clearIfHolds(global, instances.a, id(10));
  EXPECT_EQ(host.blocks.count("Tavik_Bendraila"), 0u);

  InstanceDirectory::clearIfHolds(global, instances.b, id(9));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(9)), nullptr);
}

// Three calls cost three mode-0 lookups of Global Memory, so no call keeps the service from an
// earlier one.
TEST_F(InstanceDirectoryTest, EveryCallLooksGlobalMemoryUpAgain) {
  host.lookups.clear();
  InstanceDirectory::publish(global, instances.a, id(1));
  InstanceDirectory::lookup(global, id(1));
  InstanceDirectory::clearIfHolds(global, instances.a, id(1));
  ASSERT_EQ(host.lookups.size(), 3u);
  for (const auto& [name, mode] : host.lookups) {
    EXPECT_EQ(name, "Global Memory");
    EXPECT_EQ(mode, 0);
  }
}

// When create is refused, publish quietly does nothing. Once the service is withdrawn, publish b
// and clearIfHolds a are both dropped. Offering it again shows that a is still stored. A null
// global function makes publish and lookup do nothing.
TEST_F(InstanceDirectoryTest, MissingServiceOrBlockChangesNothing) {
  host.refuseCreate = true;
  InstanceDirectory::publish(global, instances.a, id(1));
  EXPECT_TRUE(host.blocks.empty());
  EXPECT_EQ(InstanceDirectory::lookup(global, id(1)), nullptr);

  host.refuseCreate = false;
  InstanceDirectory::publish(global, instances.a, id(1));
  host.withdraw(LWGLOBALPOOL_GLOBAL);
  InstanceDirectory::publish(global, instances.b, id(1));
  InstanceDirectory::clearIfHolds(global, instances.a, id(1));
  EXPECT_EQ(InstanceDirectory::lookup(global, id(1)), nullptr);  // no service, no answer
  host.offer(LWGLOBALPOOL_GLOBAL, &host.globalPool);
  EXPECT_EQ(InstanceDirectory::lookup(global, id(1)), instances.a);

  InstanceDirectory::publish(nullptr, instances.b, id(1));
  EXPECT_EQ(InstanceDirectory::lookup(nullptr, id(1)), nullptr);
  EXPECT_EQ(InstanceDirectory::lookup(global, id(1)), instances.a);
}

}  // namespace
