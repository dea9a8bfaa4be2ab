/*
 * Tests the handler and interface activation functions of both server kinds. Each record is
 * pre-filled with the byte 0xA5, so a refused version must return 1 and leave every byte as it
 * was, while an accepted one returns 0 and points the record's slots at the module's EntryPoints.
 * The host generation is shared state: activating a handler at a version only 2020 hosts offer
 * records that generation, and interface activation then accepts version 5 only. Tests that touch
 * it call forgetHostGeneration before or after, so that no test depends on which ran first.
 */
#include "host/activation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "fake_host.h"
#include "host/entry_points.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "host/host_generation.h"
#include "host/server_kind.h"

namespace {

// A handler record with its three host-owned parts, pre-filled with a
// pattern so that any write shows.
template <class Handler>
struct HandlerRecord {
  // The three parts below are owned by the host; the constructor points the handler's inst, item
  // and rend fields at them.
  LWInstanceFuncs instance;
  LWItemFuncs items;
  LWRenderFuncs render;
  Handler handler;

  // Pattern bytes go in first and the three pointers after, so only those pointers differ from the
  // pattern before activation.
  HandlerRecord() {
    std::memset(&instance, 0xA5, sizeof instance);
    std::memset(&items, 0xA5, sizeof items);
    std::memset(&render, 0xA5, sizeof render);
    std::memset(&handler, 0xA5, sizeof handler);
    handler.inst = &instance;
    handler.item = &items;
    handler.rend = &render;
  }
  // Of the handler itself, only evaluate and flags are compared, because its pointer fields are
  // set by the constructor rather than by activation.
  bool operator==(const HandlerRecord& other) const {
    return std::memcmp(&instance, &other.instance, sizeof instance) == 0 &&
           std::memcmp(&items, &other.items, sizeof items) == 0 &&
           std::memcmp(&render, &other.render, sizeof render) == 0 &&
           std::memcmp(&handler.evaluate, &other.handler.evaluate, sizeof handler.evaluate) == 0 &&
           std::memcmp(&handler.flags, &other.handler.flags, sizeof handler.flags) == 0;
  }
};

template <class T>
class HandlerActivation : public ::testing::Test {};
using Servers = ::testing::Types<CustomObjectServer, DisplacementServer>;
// Each typed test below runs once with CustomObjectServer and once with DisplacementServer.
TYPED_TEST_SUITE(HandlerActivation, Servers);

// The newest handler version of each class whose records the module reads:
// custom objects 8 (2020 on), displacements 6 (2020 on).
template <class Server>
constexpr int kNewestHandler = std::is_same_v<Server, CustomObjectServer> ? 8 : 6;

TYPED_TEST(HandlerActivation, VersionsFrom5ToTheNewestKnownFillTheRecord) {
  using Server = TypeParam;
  using Entries = EntryPoints<Server>;
  const ActivateFunc activate = Server::info.handlerActivate;
  // These versions lie outside 5 to the newest. For displacements (newest 6), 7 and 9 are refused;
  // for custom objects (newest 8), 9 is refused.
  for (int version : {0, 4, kNewestHandler<Server> + 1, 9, -5}) {
    HandlerRecord<typename Server::Handler> record;
    const HandlerRecord<typename Server::Handler> before = record;
    EXPECT_EQ(activate(version, &FakeHost::global, &record.handler, nullptr), 1) << "version " << version;
    EXPECT_TRUE(record == before) << "version " << version << " wrote into the record";
  }
  // Every version from 5 up to one below the newest is accepted; these runs check only that create
  // is filled in.
  for (int version = 5; version < kNewestHandler<Server>; ++version) {
    HandlerRecord<typename Server::Handler> record;
    EXPECT_EQ(activate(version, &FakeHost::global, &record.handler, nullptr), 0) << "version " << version;
    EXPECT_EQ(record.instance.create, &Entries::create) << "version " << version;
  }

  HandlerRecord<typename Server::Handler> record;
  ASSERT_EQ(activate(kNewestHandler<Server>, &FakeHost::global, &record.handler, nullptr), 0);
  // priv carries the host's global function, which globalFromPrivate recovers.
  EXPECT_EQ(globalFromPrivate(record.instance.priv), &FakeHost::global);
  EXPECT_EQ(record.instance.create, &Entries::create);
  EXPECT_EQ(record.instance.destroy, &Entries::destroy);
  EXPECT_EQ(record.instance.copy, &Entries::copy);
  EXPECT_EQ(record.instance.load, &Entries::load);
  EXPECT_EQ(record.instance.save, &Entries::save);
  EXPECT_EQ(record.instance.descln, &Entries::descln);
  EXPECT_EQ(record.items.useItems, &Entries::useItems);
  EXPECT_EQ(record.items.changeID, &Entries::changeID);
  EXPECT_EQ(record.render.init, &Entries::init);
  EXPECT_EQ(record.render.cleanup, &Entries::cleanup);
  EXPECT_EQ(record.render.newTime, &Entries::newTime);
  EXPECT_EQ(record.handler.evaluate, &Entries::evaluate);
  EXPECT_EQ(record.handler.flags, &Entries::flags);
  // The newest version left the 2020 generation in shared state; clearing it keeps the interface
  // tests independent of test order.
  forgetHostGeneration();  // the versions above told of a 2020 host
}

TYPED_TEST(HandlerActivation, NullRecordIsRefused) {
  // A null handler record is refused with 1 rather than written.
  EXPECT_EQ(TypeParam::info.handlerActivate(5, &FakeHost::global, nullptr, nullptr), 1);
}

template <class T>
class InterfaceActivation : public ::testing::Test {};
TYPED_TEST_SUITE(InterfaceActivation, Servers);

// A host that answers no global and offered no handler version: as far as the
// module knows, 4 and 5 are both right.
TYPED_TEST(InterfaceActivation, Versions4And5FillTheRecord) {
  using Server = TypeParam;
  const ActivateFunc activate = Server::info.interfaceActivate;
  forgetHostGeneration();
  // Versions 3 and 6 fall outside 4 to 5, so they are refused without a write.
  for (int version : {3, 6}) {
    LWInterface record;
    std::memset(&record, 0xA5, sizeof record);
    LWInterface before = record;
    EXPECT_EQ(activate(version, &FakeHost::global, &record, nullptr), 1) << "version " << version;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "version " << version;
  }
  int hostInstance = 0;
  LWInterface record;
  std::memset(&record, 0xA5, sizeof record);
  // inst points at a host-owned value, so the test can see that activation leaves this field
  // alone.
  record.inst = &hostInstance;
  ASSERT_EQ(activate(4, &FakeHost::global, &record, nullptr), 0);
  EXPECT_EQ(record.inst, &hostInstance) << "the instance field is the host's";
  EXPECT_EQ(record.panel, nullptr);
  EXPECT_EQ(record.options, &EntryPoints<Server>::options);
  EXPECT_EQ(record.command, nullptr);
  // The record is refilled with the pattern, so version 5 must write options again for the check
  // below to hold.
  std::memset(&record, 0xA5, sizeof record);
  ASSERT_EQ(activate(5, &FakeHost::global, &record, nullptr), 0);
  EXPECT_EQ(record.options, &EntryPoints<Server>::options);
}

// Once a handler was offered a version only 2020 and later have, the host
// would take an interface of version 4 as a first-generation one: declined.
TYPED_TEST(InterfaceActivation, A2020HostGetsVersion5Only) {
  using Server = TypeParam;
  forgetHostGeneration();
  HandlerRecord<LWDisplacementHandler> handler;
  // Both server types use a displacement handler at version 6 here, which marks the host as 2020.
  ASSERT_EQ(DisplacementServer::info.handlerActivate(6, &FakeHost::global, &handler.handler, nullptr), 0);
  EXPECT_EQ(hostGeneration(), LWGEN_2020);
  LWInterface record;
  std::memset(&record, 0xA5, sizeof record);
  const LWInterface before = record;
  // After that, version 4 is refused with the record untouched, while version 5 is still accepted.
  EXPECT_EQ(Server::info.interfaceActivate(4, &FakeHost::global, &record, nullptr), 1);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  EXPECT_EQ(Server::info.interfaceActivate(5, &FakeHost::global, &record, nullptr), 0);
  forgetHostGeneration();
}

}  // namespace
