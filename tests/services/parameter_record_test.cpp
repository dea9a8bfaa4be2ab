/*
 * Tests ParameterRecord, which looks up three host services and creates one host parameter,
 * optionally inside a channel sub-group made under the item's group. It forwards host events first
 * to an owner and otherwise to a control callback. Value, load, save and destroy reach the host
 * only while the record has both a handle and the parameter functions. Otherwise the value is kept
 * locally, so valueAt still returns what was last set. The tests also check how a type code is
 * split into the record's value type and flags, and that destroy, the destructor and bind leave
 * the record in the right state.
 */
#include "host/parameter_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "negotiated_names.h"

namespace {

// The fake only compares this handle and never dereferences it.
const LWChanGroupID kItemGroup = reinterpret_cast<LWChanGroupID>(static_cast<std::uintptr_t>(0x777));

class ParameterRecordTest : public ::testing::Test {
 protected:
  // All three services are offered, so every record here finds them.
  ParameterRecordTest() { host.offerAll(); }

  // The spline object's way of making "Position".
  LWVParmID createPosition(ParameterRecord& record) {
    // Distance type in the item group, channel "Position", a sub-group name, texture type -1, and
    // no texture context, callbacks, plug-in name or data.
    return record.create(LWVP_DIST, kItemGroup, "Position", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr);
  }

  FakeHost host;
};

// The lookups are exactly the negotiated names of the three services, in order and with mode 0. A
// fresh record has no handle, no sub-group and no notifications.
TEST_F(ParameterRecordTest, ConstructLooksUpItsThreeServicesInOrder) {
  ParameterRecord record(&FakeHost::global);
  std::vector<std::pair<std::string, int>> expected;
  for (const char* service : {"LWVParmFuncs 2", "LW Item Info 3", "Animation Envelopes"}) {
    for (const std::string& name : namesAsked(service)) expected.emplace_back(name, 0);
  }
  EXPECT_EQ(host.lookups, expected);
  EXPECT_EQ(record.globalFunction(), &FakeHost::global);
  EXPECT_EQ(record.parameterFunctions(), &host.vparmFuncs);
  EXPECT_EQ(record.itemInfo(), &host.itemInfo);
  EXPECT_EQ(record.envelopeFunctions(), &host.envelopeFuncs);
  EXPECT_EQ(record.handle(), nullptr);
  EXPECT_EQ(record.subGroup(), nullptr);
  EXPECT_EQ(record.ownerNotification().func, nullptr);
  EXPECT_EQ(record.controlNotification().func, nullptr);
}

TEST_F(ParameterRecordTest, TypeCodeGivesValueTypeAndVectorFlag) {
  const struct {
    int code;
    int valueType;
    bool vector;
  } cases[] = {{0x31, 0x30, true}, {0x30, 0x30, false}, {0x10, 0x10, false},
               {0x51, 0x50, true}, {0x4F, 0x40, true},  {0x20, 0x20, false}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.code);
    // A new record for each case, so no earlier create affects the result.
    ParameterRecord record(&FakeHost::global);
    ASSERT_NE(record.create(testCase.code, kItemGroup, "Position", nullptr, -1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(record.types().valueType, testCase.valueType);
    EXPECT_EQ(record.types().vectorFlag, testCase.vector);
    // The host gets the full code.
    EXPECT_EQ(FakeHost::parameter(record.handle()).type, testCase.code);
  }
}

TEST_F(ParameterRecordTest, TextureAndEnvelopeFlags) {
  const struct {
    int textureType;
    const char* channelName;
    bool texture;
    bool envelope;
  } cases[] = {{-1, "Size", false, true}, {0, "Size", true, true}, {3, nullptr, true, false},
               {-1, nullptr, false, false}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.textureType);
    ParameterRecord record(&FakeHost::global);
    record.create(LWVP_FLOAT, kItemGroup, testCase.channelName, "Flexmorph", testCase.textureType, nullptr, nullptr,
                  nullptr, nullptr);
    EXPECT_EQ(record.types().textureType, testCase.textureType);
    EXPECT_EQ(record.types().textureFlag, testCase.texture);
    EXPECT_EQ(record.types().envelopeFlag, testCase.envelope);
    EXPECT_EQ(FakeHost::parameter(record.handle()).textureType, testCase.textureType);
    // The host sees a null channel name as null, not as empty text.
    EXPECT_EQ(FakeHost::parameter(record.handle()).hasChannelName, testCase.channelName != nullptr);
  }
}

TEST_F(ParameterRecordTest, SubGroupHoldsTheChannel) {
  ParameterRecord record(&FakeHost::global);
  int context = 0;
  LWVParmID handle = record.create(LWVP_DIST, kItemGroup, "Position", "Flexmorph", -1, &context, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(handle, nullptr);
  // The record created exactly one group, named by the sub-group name under the item group; being
  // the fake's first group, its handle is groupHandle(0).
  ASSERT_EQ(host.groups.size(), 1u);
  EXPECT_EQ(host.groups[0], std::make_pair(kItemGroup, std::string("Flexmorph")));
  EXPECT_EQ(record.channelGroup(), kItemGroup);
  EXPECT_EQ(record.subGroup(), FakeHost::groupHandle(0));

  const FakeHost::Parameter& p = FakeHost::parameter(handle);
  EXPECT_TRUE(p.setUp);
  EXPECT_EQ(p.channelName, "Position");
  // The parameter is set up inside the sub-group and not the item group.
  EXPECT_EQ(p.group, FakeHost::groupHandle(0));
  EXPECT_EQ(p.textureContext, &context);
  // The forwarder with the record as its data is what routes host events back into this record.
  EXPECT_EQ(p.eventFunc, &ParameterRecord::eventForwarder);
  EXPECT_EQ(p.eventData, &record);
  EXPECT_TRUE(p.hasPluginName);  // null plug-in name goes out as empty text
  EXPECT_EQ(p.pluginName, "");
}

TEST_F(ParameterRecordTest, WithoutSubGroupNameTheChannelGoesIntoTheGroup) {
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle =
      record.create(LWVP_FLOAT, kItemGroup, "Size", nullptr, -1, nullptr, nullptr, "Tavik_Bendrail", nullptr);
  // A null sub-group name means no group is made, and the plug-in name is passed through.
  EXPECT_TRUE(host.groups.empty());
  EXPECT_EQ(record.subGroup(), nullptr);
  EXPECT_EQ(FakeHost::parameter(handle).group, kItemGroup);
  EXPECT_EQ(FakeHost::parameter(handle).pluginName, "Tavik_Bendrail");
}

// Without envelope functions no sub-group can be made, yet create still succeeds and uses the item
// group.
TEST_F(ParameterRecordTest, WithoutEnvelopeServicesTheChannelGoesIntoTheGroup) {
  host.withdraw(LWENVELOPEFUNCS_GLOBAL);
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(record.subGroup(), nullptr);
  EXPECT_EQ(FakeHost::parameter(handle).group, kItemGroup);
}

// Event receivers that note who was called with what.
struct Heard {
  // `who` builds up over calls within a case; the other fields describe only the latest call.
  std::vector<std::string> who;
  void* data = nullptr;
  int event = -1;
  void* value = nullptr;
  LWVParmID param = nullptr;
};
// Global because the receivers are plain function pointers and cannot capture anything.
Heard heard;
int ownerHears(LWVParmID param, void* data, int event, void* value) {
  heard.who.push_back("owner");
  // heard.who is copied into the new value first, so the names are kept while the other fields are
  // replaced.
  heard = {heard.who, data, event, value, param};
  // Different answers, 11 and 22, show whose result the forwarder passed back.
  return 11;
}
int controlHears(LWVParmID param, void* data, int event, void* value) {
  heard.who.push_back("control");
  heard = {heard.who, data, event, value, param};
  return 22;
}

TEST_F(ParameterRecordTest, EventsGoToTheOwnerFirstThenTheControl) {
  int ownerData = 0;
  int controlData = 0;
  int eventValue = 0;
  const struct {
    bool owner;
    bool control;
    const char* called;
    int result;
    void* data;
  } cases[] = {{true, true, "owner", 11, &ownerData},
               {true, false, "owner", 11, &ownerData},
               {false, true, "control", 22, &controlData},
               {false, false, nullptr, 0, nullptr}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.owner ? "owner " : "") + (testCase.control ? "control" : ""));
    // Reset between cases so that `who` holds only this case's calls.
    heard = {};
    ParameterRecord record(&FakeHost::global);
    LWVParmID handle = record.create(LWVP_DIST, kItemGroup, "Position", "Flexmorph", -1, nullptr,
                                     testCase.owner ? &ownerHears : nullptr, nullptr, &ownerData);
    if (testCase.control) {
      record.setControlNotification(&controlHears, &controlData);
    }
    // As the host does it: the callback and data given at set-up.
    const FakeHost::Parameter& p = FakeHost::parameter(handle);
    // Calls the stored function with the stored data, with event 3, as the host would.
    EXPECT_EQ(p.eventFunc(handle, p.eventData, 3, &eventValue), testCase.result);
    if (testCase.called == nullptr) {
      EXPECT_TRUE(heard.who.empty());
      continue;
    }
    EXPECT_EQ(heard.who, std::vector<std::string>{testCase.called});
    EXPECT_EQ(heard.param, handle);
    EXPECT_EQ(heard.data, testCase.data);
    EXPECT_EQ(heard.event, 3);
    EXPECT_EQ(heard.value, &eventValue);
  }
}

TEST_F(ParameterRecordTest, DetachedControlHearsNothing) {
  heard = {};
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  int controlData = 0;
  record.setControlNotification(&controlHears, &controlData);
  // Setting a null control detaches it, so the forwarder finds no receiver and answers 0.
  record.setControlNotification(nullptr, nullptr);
  EXPECT_EQ(ParameterRecord::eventForwarder(handle, &record, 0, nullptr), 0);
  EXPECT_TRUE(heard.who.empty());
}

TEST_F(ParameterRecordTest, SetValueAndValueAtGoThroughTheHost) {
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  const FakeHost::Parameter& p = FakeHost::parameter(handle);

  // One value is sent as three components: {2.5, 0, 0}.
  record.setValue(2.5);
  EXPECT_EQ(p.setValCalls, 1);
  EXPECT_EQ(p.value[0], 2.5);
  EXPECT_EQ(p.value[1], 0.0);
  EXPECT_EQ(p.value[2], 0.0);

  // The fake's value grows with time, so the time must reach it.
  EXPECT_EQ(record.valueAt(0.75), 3.25);
  EXPECT_EQ(p.getValCalls, 1);
  EXPECT_EQ(p.lastGetTime, 0.75);
  // The fake starts this at 1, so null proves the record passed a null micropolygon.
  EXPECT_EQ(p.lastMicropolygon, nullptr);
}

TEST_F(ParameterRecordTest, WithoutAHandleTheHostIsNeverCalled) {
  // With the host refusing, create fails; the checks below show that no handle-taking function was
  // then called with null.
  host.refuseParameter = true;
  ParameterRecord record(&FakeHost::global);
  // Before any value is set, the local value is 0.0.
  EXPECT_EQ(record.valueAt(0.0), 0.0);  // nothing set yet
  EXPECT_EQ(record.create(LWVP_FLOAT, kItemGroup, "Size", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(record.handle(), nullptr);
  // LWVP_FLOAT keeps the value type 0x10 that the record was asked for, even without a handle.
  EXPECT_EQ(record.types().valueType, 0x10);  // the record keeps what create was asked for

  record.setValue(1.0);
  EXPECT_EQ(record.valueAt(4.0), 1.0);  // "Size" stays 1, so Fix Length does not collapse
  LWLoadState load{};
  LWSaveState save{};
  EXPECT_EQ(record.hostLoad(&load), nullptr);
  EXPECT_EQ(record.hostSave(&save), nullptr);
  record.destroy();
  EXPECT_EQ(host.parameterCallsWithNull, 0);
  // No parameter was ever created on the host.
  EXPECT_TRUE(host.parameters.empty());
}

TEST(ParameterRecordWithoutHost, NullGlobalFunctionHasNoServices) {
  // With no global function the record has no services, create gives null, and the value set
  // locally is what valueAt returns.
  ParameterRecord record;
  EXPECT_EQ(record.parameterFunctions(), nullptr);
  EXPECT_EQ(record.envelopeFunctions(), nullptr);
  EXPECT_EQ(record.create(LWVP_DIST, nullptr, "Position", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  record.setValue(-3.5);
  EXPECT_EQ(record.valueAt(1.0), -3.5);
  record.destroy();
}

TEST_F(ParameterRecordTest, LoadAndSaveUseTheHostsOwnOperations) {
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  LWLoadState load{};
  LWSaveState save{};
  // Each operation reaches the host once and passes on its null error answer.
  EXPECT_EQ(record.hostSave(&save), nullptr);
  EXPECT_EQ(record.hostLoad(&load), nullptr);
  EXPECT_EQ(FakeHost::parameter(handle).saves, 1);
  EXPECT_EQ(FakeHost::parameter(handle).loads, 1);
}

TEST_F(ParameterRecordTest, DestroyClearsEverythingButTheServices) {
  ParameterRecord record(&FakeHost::global);
  int data = 0;
  // Code 0x31 with texture type 2 and both notifications, so destroy has every field to reset.
  LWVParmID handle =
      record.create(0x31, kItemGroup, "Position", "Flexmorph", 2, nullptr, &ownerHears, nullptr, &data);
  record.setControlNotification(&controlHears, &data);
  record.destroy();

  // The host's destroy is called once; the types, groups and notifications go back to their
  // defaults, while the services stay bound.
  EXPECT_EQ(FakeHost::parameter(handle).destroyed, 1);
  EXPECT_EQ(record.handle(), nullptr);
  EXPECT_EQ(record.types().valueType, 0);
  EXPECT_FALSE(record.types().vectorFlag);
  EXPECT_FALSE(record.types().textureFlag);
  EXPECT_FALSE(record.types().envelopeFlag);
  EXPECT_EQ(record.channelGroup(), nullptr);
  EXPECT_EQ(record.subGroup(), nullptr);
  EXPECT_EQ(record.ownerNotification().func, nullptr);
  EXPECT_EQ(record.controlNotification().func, nullptr);
  EXPECT_EQ(record.parameterFunctions(), &host.vparmFuncs);

  record.destroy();  // a second destroy does not reach the host
  EXPECT_EQ(FakeHost::parameter(handle).destroyed, 1);
  // The second destroy reached no host function at all, not even with a null handle.
  EXPECT_EQ(host.parameterCallsWithNull, 0);
}

TEST_F(ParameterRecordTest, DestructorReleasesALeftoverParameterOnce) {
  LWVParmID kept = nullptr;
  LWVParmID released = nullptr;
  {
    ParameterRecord leftover(&FakeHost::global);
    kept = createPosition(leftover);
    ParameterRecord destroyed(&FakeHost::global);
    released = createPosition(destroyed);
    destroyed.destroy();
  }
  EXPECT_EQ(FakeHost::parameter(kept).destroyed, 1);
  EXPECT_EQ(FakeHost::parameter(released).destroyed, 1);
}

TEST_F(ParameterRecordTest, BindLooksUpTheServicesAgainAndKeepsTheRest) {
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  host.withdraw(LWITEMINFO_GLOBAL);
  host.lookups.clear();
  // Binding again looks up all three services. Item info is now missing and becomes null, while
  // the handle and types are kept.
  record.bind(&FakeHost::global);
  // Item Info withdrawn: asked down to the 7.0 name, which is the 7.5 one.
  EXPECT_EQ(host.lookups.size(), namesAsked(LWVPARMFUNCS_GLOBAL).size() + namesAsked(LWITEMINFO_GLOBAL).size() +
                                     namesAsked(LWENVELOPEFUNCS_GLOBAL).size());
  EXPECT_EQ(record.itemInfo(), nullptr);
  EXPECT_EQ(record.parameterFunctions(), &host.vparmFuncs);
  EXPECT_EQ(record.handle(), handle);
  EXPECT_EQ(record.types().valueType, 0x30);
}

}  // namespace

namespace {

TEST_F(ParameterRecordTest, RecordThatLostItsServicesDoesNotCallTheHost) {
  ParameterRecord record(&FakeHost::global);
  LWVParmID handle = createPosition(record);
  record.setValue(4.0);
  // bind(nullptr) drops the services but keeps the handle.
  record.bind(nullptr);
  EXPECT_EQ(record.parameterFunctions(), nullptr);
  record.setValue(6.0);
  EXPECT_EQ(record.valueAt(1.0), 6.0);
  LWSaveState save{};
  EXPECT_EQ(record.hostSave(&save), nullptr);
  record.destroy();
  // Only the first setValue reached the host; after the services were dropped, setValue, save and
  // destroy stayed local, and valueAt returned the local 6.0.
  EXPECT_EQ(FakeHost::parameter(handle).setValCalls, 1);
  EXPECT_EQ(FakeHost::parameter(handle).saves, 0);
  EXPECT_EQ(FakeHost::parameter(handle).destroyed, 0);
}

}  // namespace
