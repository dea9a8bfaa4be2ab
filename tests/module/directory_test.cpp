// The instance directory in the simulated host's "Global Memory", and the
// spline object's entries following the host's renumbering.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/instance_directory.h"
#include "lwsdk/lw_custom_obj.h"
#include "module_support.h"
#include "simhost/global_memory_service.h"

namespace {

using moduletest::RealModuleTest;

GlobalFunc global() { return &simhost::Host::global; }

std::string blockName(LWItemID item) {
  char name[InstanceDirectory::kNameCapacity];
  InstanceDirectory::blockName(item, name);
  return name;
}

TEST_F(RealModuleTest, DirectoryBlocksLiveInTheHostPoolUnderServerNameAndHex) {
  int instanceStandIn = 0;
  auto* instance = reinterpret_cast<CurveObject*>(&instanceStandIn);
  simhost::GlobalMemoryService& pool = host.globalMemory();
  const std::size_t blocksBefore = pool.blockCount();

  InstanceDirectory::publish(global(), instance, itemIdFromValue(47));
  ASSERT_NE(pool.find("Tavik_Bendrail2f"), nullptr);
  EXPECT_EQ(pool.blockSize("Tavik_Bendrail2f"), sizeof(CurveObject*));
  EXPECT_EQ(InstanceDirectory::lookup(global(), itemIdFromValue(47)), instance);

  // A real object identifier: type in the top bits, lowercase letters.
  const LWItemID object = host.addItem(LWI_OBJECT, "Spline");
  InstanceDirectory::publish(global(), instance, object);
  EXPECT_EQ(blockName(object), "Tavik_Bendrail10000000");
  EXPECT_NE(pool.find("Tavik_Bendrail10000000"), nullptr);

  // Lookups of items never published create nothing.
  EXPECT_EQ(InstanceDirectory::lookup(global(), itemIdFromValue(0xabc)), nullptr);
  EXPECT_EQ(pool.find("Tavik_Bendrailabc"), nullptr);
  EXPECT_EQ(pool.blockCount(), blocksBefore + 2);

  // Removal stores null and keeps the block.
  InstanceDirectory::publish(global(), nullptr, itemIdFromValue(47));
  EXPECT_EQ(InstanceDirectory::lookup(global(), itemIdFromValue(47)), nullptr);
  EXPECT_NE(pool.find("Tavik_Bendrail2f"), nullptr);

  // Without the service the directory neither stores nor answers.
  host.withhold(LWGLOBALPOOL_GLOBAL);
  InstanceDirectory::publish(global(), instance, itemIdFromValue(48));
  EXPECT_EQ(InstanceDirectory::lookup(global(), object), nullptr);
  host.restore(LWGLOBALPOOL_GLOBAL);
  EXPECT_EQ(pool.find("Tavik_Bendrail30"), nullptr);
}

// Spline objects applied through the host publish themselves; deleting an
// earlier item shifts two of them down at once, and each entry must follow
// its instance without one erasing the other.
TEST_F(RealModuleTest, SplineObjectEntriesFollowRenumbering) {
  const LWItemID a = host.addItem(LWI_OBJECT, "A");
  const LWItemID b = host.addItem(LWI_OBJECT, "B");
  const LWItemID c = host.addItem(LWI_OBJECT, "C");
  LWInstance onB = host.applyServer(b, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
  LWInstance onC = host.applyServer(c, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
  ASSERT_NE(onB, nullptr);
  ASSERT_NE(onC, nullptr);
  ASSERT_EQ(static_cast<void*>(InstanceDirectory::lookup(global(), b)), onB);
  EXPECT_EQ(static_cast<void*>(InstanceDirectory::lookup(global(), c)), onC);

  host.select({a});
  ASSERT_EQ(host.runCommand("ClearSelected"), 1);
  ASSERT_EQ(host.findItem("B"), a);
  ASSERT_EQ(host.findItem("C"), b);
  EXPECT_EQ(static_cast<void*>(InstanceDirectory::lookup(global(), a)), onB);
  EXPECT_EQ(static_cast<void*>(InstanceDirectory::lookup(global(), b)), onC);
  EXPECT_EQ(InstanceDirectory::lookup(global(), c), nullptr);
  EXPECT_NE(host.globalMemory().find(blockName(c)), nullptr);

  // Removing the server leaves a block holding null.
  host.removeServer(onC);
  EXPECT_EQ(InstanceDirectory::lookup(global(), b), nullptr);
  EXPECT_NE(host.globalMemory().find(blockName(b)), nullptr);
  EXPECT_EQ(static_cast<void*>(InstanceDirectory::lookup(global(), a)), onB);
}

}  // namespace
