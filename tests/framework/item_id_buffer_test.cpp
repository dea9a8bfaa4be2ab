/*
 * Tests ItemIdBuffer, a list of item IDs ended by a null entry. fill copies a list and adds the
 * terminator, clear sets a size of null entries, and append adds an entry only while a null slot
 * stays at the end. The storage grows to what is asked but never shrinks.
 */
#include "host/item_id_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LWItemID id(std::uint32_t value) { return itemIdFromValue(value); }

// Copies every slot up to capacity, unused nulls included, so the checks see the whole storage.
std::vector<LWItemID> entries(const ItemIdBuffer& buffer) {
  return std::vector<LWItemID>(buffer.list(), buffer.list() + buffer.capacity());
}

// clear(2) gives capacity 2. Filling three then needs 3 + 1 = 4 slots, and a later fill of one
// keeps 4 slots with the rest set to null.
TEST(ItemIdBuffer, GrowsToCountPlusOneAndKeepsItsSize) {
  ItemIdBuffer buffer;
  const LWItemID two[] = {id(7), id(8)};
  ASSERT_TRUE(buffer.fill(two, 1));
  ASSERT_TRUE(buffer.clear(2));
  ASSERT_EQ(buffer.capacity(), 2);

  const LWItemID three[] = {id(1), id(2), id(3)};
  ASSERT_TRUE(buffer.fill(three, 3));
  EXPECT_EQ(buffer.capacity(), 4);
  EXPECT_EQ(buffer.count(), 3);
  EXPECT_EQ(entries(buffer), (std::vector<LWItemID>{id(1), id(2), id(3), nullptr}));

  const LWItemID one[] = {id(9)};
  ASSERT_TRUE(buffer.fill(one, 1));
  EXPECT_EQ(buffer.capacity(), 4);
  EXPECT_EQ(buffer.count(), 1);
  EXPECT_EQ(entries(buffer), (std::vector<LWItemID>{id(9), nullptr, nullptr, nullptr}));
}

// Before any fill there is no list; a fill of zero still makes the single terminator slot.
TEST(ItemIdBuffer, EmptyListIsJustTheTerminator) {
  ItemIdBuffer buffer;
  EXPECT_EQ(buffer.list(), nullptr);
  ASSERT_TRUE(buffer.fill(nullptr, 0));
  ASSERT_NE(buffer.list(), nullptr);
  EXPECT_EQ(buffer.list()[0], nullptr);
  EXPECT_EQ(buffer.count(), 0);
}

// With capacity 3, two appends fill the slots before the terminator, and the third is refused.
TEST(ItemIdBuffer, AppendAlwaysLeavesTheTerminator) {
  ItemIdBuffer buffer;
  ASSERT_TRUE(buffer.clear(3));
  EXPECT_TRUE(buffer.append(id(1)));
  EXPECT_TRUE(buffer.append(id(2)));
  EXPECT_FALSE(buffer.append(id(3)));
  EXPECT_EQ(entries(buffer), (std::vector<LWItemID>{id(1), id(2), nullptr}));
  ASSERT_TRUE(buffer.clear(2));
  EXPECT_EQ(buffer.capacity(), 3) << "never shrinks";
  EXPECT_EQ(entries(buffer), (std::vector<LWItemID>{nullptr, nullptr, nullptr}));
}

}  // namespace
