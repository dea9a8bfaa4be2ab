#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "fake_host.h"
#include "host/entry_points.h"
#include "lwsdk/lw_item_info.h"
#include "host/messages.h"

namespace {

// "LW Item Info 3" that knows which servers of which class each item carries.
struct AppliedServers {
  static inline std::vector<std::string> names;  // servers of the asked class on the item
  static inline std::string askedClass;
  static inline std::vector<int> askedIndexes;

  static const char* server(LWItemID /*item*/, const char* cls, int index) {
    askedClass = cls;
    askedIndexes.push_back(index);
    if (index < 1 || index > static_cast<int>(names.size())) {
      return nullptr;
    }
    return names[static_cast<std::size_t>(index - 1)].c_str();
  }
};

template <class T>
class Create : public ::testing::Test {
 protected:
  void SetUp() override {
    AppliedServers::names.clear();
    AppliedServers::askedIndexes.clear();
    AppliedServers::askedClass.clear();
    itemInfo_.server = &AppliedServers::server;
    host_.offer(LWITEMINFO_GLOBAL, &itemInfo_);
  }

  LWInstance create(LWError* error) {
    return EntryPoints<T>::create(privateFromGlobal(&FakeHost::global), item_, error);
  }

  FakeHost host_;
  LWItemInfo itemInfo_{};
  LWItemID item_ = itemIdFromValue(0x10000003u);
};

using Servers = ::testing::Types<CustomObjectServer, DisplacementServer>;
TYPED_TEST_SUITE(Create, Servers);

TYPED_TEST(Create, SecondCopyOnOneItemIsRefused) {
  AppliedServers::names = {"Other_Server", TypeParam::info.serverName};
  forgetHostGeneration();  // a host that answers no global reads as 7.5
  LWError error = nullptr;
  EXPECT_EQ(this->create(&error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, kMessageOneCopyOnly.cp932);  // a 7.5 host reads code page 932
  EXPECT_EQ(cp932ToUtf8(error), "このプラグインは複数設定できません.");
  EXPECT_EQ(AppliedServers::askedClass, TypeParam::info.handlerClass);
  EXPECT_EQ(AppliedServers::askedIndexes, (std::vector<int>{1, 2}));
}

TYPED_TEST(Create, OtherNamesOfTheSameClassDoNotBlock) {
  // Byte-for-byte comparison: case and a longer name differ.
  const std::string name = TypeParam::info.serverName;
  std::string lower = name;
  lower[0] = 't';
  AppliedServers::names = {"Other_Server", lower, name + "2"};
  LWError error = reinterpret_cast<LWError>(0x1);  // must stay untouched on success
  LWInstance instance = this->create(&error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(error, reinterpret_cast<LWError>(0x1));
  EXPECT_EQ(AppliedServers::askedIndexes, (std::vector<int>{1, 2, 3, 4}));
  auto* base = static_cast<InstanceBase<TypeParam>*>(instance);
  EXPECT_EQ(base->item(), this->item_);
  EXPECT_EQ(base->globalFunction(), &FakeHost::global);
  EntryPoints<TypeParam>::destroy(instance);
}

TYPED_TEST(Create, WithoutItemInfoTheCheckIsSkipped) {
  FakeHost bare;  // offers nothing
  LWError error = nullptr;
  LWInstance instance = this->create(&error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(error, nullptr);
  EntryPoints<TypeParam>::destroy(instance);
}

TYPED_TEST(Create, WithoutGlobalFunctionAnInstanceIsStillMade) {
  LWError error = nullptr;
  LWInstance instance = EntryPoints<TypeParam>::create(nullptr, this->item_, &error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(static_cast<InstanceBase<TypeParam>*>(instance)->globalFunction(), nullptr);
  EntryPoints<TypeParam>::destroy(instance);
}

// A host whose lookups fail the way an exhausted allocator does: the failure
// must come back as the allocation message, not as an exception.
void* exhaustedGlobal(const char* name, int) {
  if (std::string(name) == LWITEMINFO_GLOBAL) {
    return nullptr;
  }
  throw std::bad_alloc();
}

TYPED_TEST(Create, FailedConstructionReportsTheAllocationMessage) {
  LWError error = nullptr;
  LWInstance instance = nullptr;
  EXPECT_NO_THROW(instance = EntryPoints<TypeParam>::create(privateFromGlobal(&exhaustedGlobal), this->item_, &error));
  EXPECT_EQ(instance, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, "memory allocation error.");
}

TYPED_TEST(Create, NullErrorPointerIsNotWritten) {
  AppliedServers::names = {TypeParam::info.serverName};
  EXPECT_EQ(this->create(nullptr), nullptr);
}

}  // namespace
