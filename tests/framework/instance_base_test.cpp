/*
 * Tests the glue between the host's C entry points and InstanceBase<Server> for both the
 * custom-object and the displacement server, with each typed test run once per server. Recorder
 * overrides every operation to log its name and argument and can throw. Its tests show that each
 * EntryPoints function reaches its own virtual, ignores a null instance and stops exceptions.
 * Probe keeps the base's defaults so their results can be checked. A FakeHost supplies the
 * globals, and its Instance Update service sends notices to UpdateNotices. The handle passed to
 * entry points is made by converting through InstanceBase<Server>.
 */
#include "host/instance_base.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../settings/line_host.h"
#include "fake_host.h"
#include "host/entry_points.h"

namespace {

// Lets cases name items by plain integers; itemIdValue turns an ID back into its number for the
// checks.
LWItemID id(std::uint32_t value) { return itemIdFromValue(value); }

// "Instance Update" that records its notices.
struct UpdateNotices {
  // Static because the host calls the service as a plain function with no context; Defaults::SetUp
  // clears it before each test, and the ChangeID cases clear it before each case.
  static inline std::vector<std::pair<std::string, LWInstance>> sent;
  // Its address is offered as the Instance Update global, so each notice the base sends appends
  // one pair of handler class and instance.
  static void notify(const char* handlerClass, LWInstance instance) { sent.emplace_back(handlerClass, instance); }
};

// Replaces every operation and records what reached it.
template <class Server>
class Recorder : public InstanceBase<Server> {
 public:
  using Base = InstanceBase<Server>;
  using Base::Base;
  // Counts destructions per server type so the destroy test can show that the entry point deleted
  // the object.
  ~Recorder() override { ++destroyed; }

  // Operations with a result return the recorder's answer, so a test can see that the entry point
  // passed that value back unchanged.
  LWError load(const LWLoadState* state) override { return note("load", state); }
  LWError save(const LWSaveState* state) override { return note("save", state); }
  const char* descln() override { return note("descln", nullptr); }
  // Returns the list set by the test without going through note, so it records no argument and
  // never throws.
  const LWItemID* useItems() override {
    calls.push_back("useItems");
    return items;
  }
  void changeID(const LWItemID* pairs) override { note("changeID", pairs); }
  // The mode is folded into the logged name, so the call list also shows which argument arrived.
  LWError init(int mode) override { return note("init " + std::to_string(mode), nullptr); }
  void cleanup() override { note("cleanup", nullptr); }
  // std::to_string of a double prints six decimals, so newTime(12, 0.5) is logged as "newTime 12
  // 0.500000".
  LWError newTime(LWFrame frame, LWTime time) override {
    return note("newTime " + std::to_string(frame) + " " + std::to_string(time), nullptr);
  }
  void options() override { note("options", nullptr); }
  void evaluate(typename Base::Access* access) override { note("evaluate", access); }
  // Skips note as well and returns a fixed value, so the test can tell that the entry point
  // returned this override's result.
  unsigned int flags() override {
    calls.push_back("flags");
    return 0xBEEF;
  }

  // Logs the call and keeps the argument pointer for identity checks, then throws when throwing is
  // set. Every operation routed through here can therefore test the entry points' exception
  // handling. Otherwise it returns answer, which void callers ignore.
  const char* note(const std::string& call, const void* argument) {
    calls.push_back(call);
    lastArgument = argument;
    if (throwing) {
      throw std::runtime_error("operation failed");
    }
    return answer;
  }

  std::vector<std::string> calls;
  const void* lastArgument = nullptr;
  // The same text serves as a description and as an LWError, so a non-null answer reads as an
  // error from load, save, init and newTime.
  const char* answer = "answer";
  const LWItemID* items = nullptr;
  bool throwing = false;
  static inline int destroyed = 0;
};

// Empty fixture; TYPED_TEST_SUITE runs each Dispatch test once for every server in Servers.
template <class T>
class Dispatch : public ::testing::Test {};
using Servers = ::testing::Types<CustomObjectServer, DisplacementServer>;
TYPED_TEST_SUITE(Dispatch, Servers);

// Drives one recorder through every entry point in a fixed order. The final call log shows that
// each entry reached exactly its own operation, once.
TYPED_TEST(Dispatch, EveryEntryPointReachesItsOperation) {
  using Entries = EntryPoints<TypeParam>;
  // Made with new because destroy is expected to delete it; the null global function means the
  // base looks up no services.
  auto* recorder = new Recorder<TypeParam>(nullptr, id(1));
  const LWInstance instance = static_cast<InstanceBase<TypeParam>*>(recorder);
  const LWLoadState loadState{};
  const LWSaveState saveState{};
  // Old and new IDs in pairs, ended by two nulls; only the pointer's identity is checked here, not
  // its contents.
  const LWItemID pairs[] = {id(1), id(2), nullptr, nullptr};
  const LWItemID items[] = {id(5), nullptr};
  recorder->items = items;
  typename TypeParam::Access* access = nullptr;

  EXPECT_STREQ(Entries::load(instance, &loadState), "answer");
  EXPECT_EQ(recorder->lastArgument, &loadState);
  EXPECT_STREQ(Entries::save(instance, &saveState), "answer");
  EXPECT_EQ(recorder->lastArgument, &saveState);
  EXPECT_STREQ(Entries::descln(instance), "answer");
  EXPECT_EQ(Entries::useItems(instance), items);
  Entries::changeID(instance, pairs);
  EXPECT_EQ(recorder->lastArgument, pairs);
  EXPECT_STREQ(Entries::init(instance, 1), "answer");
  Entries::cleanup(instance);
  EXPECT_STREQ(Entries::newTime(instance, 12, 0.5), "answer");
  Entries::evaluate(instance, access);
  EXPECT_EQ(Entries::flags(instance), 0xBEEFu);
  // The recorder's options is void, so this null result comes from the entry point itself.
  EXPECT_EQ(Entries::options(instance), nullptr) << "options always reports success";

  const std::vector<std::string> expected = {"load",    "save", "descln",  "useItems", "changeID",
                                             "init 1",  "cleanup", "newTime 12 0.500000", "evaluate", "flags",
                                             "options"};
  EXPECT_EQ(recorder->calls, expected);

  // Read just before destroy, because the counter is shared by every Recorder of this server type.
  const int destroyedBefore = Recorder<TypeParam>::destroyed;
  Entries::destroy(instance);
  EXPECT_EQ(Recorder<TypeParam>::destroyed, destroyedBefore + 1);
}

// Entry points with an instance argument must tolerate null: the void ones do nothing and the rest
// return null or zero.
TYPED_TEST(Dispatch, NullInstanceIsIgnored) {
  using Entries = EntryPoints<TypeParam>;
  Entries::destroy(nullptr);
  Entries::changeID(nullptr, nullptr);
  Entries::cleanup(nullptr);
  Entries::evaluate(nullptr, nullptr);
  EXPECT_EQ(Entries::useItems(nullptr), nullptr);
  EXPECT_EQ(Entries::flags(nullptr), 0u);
  EXPECT_EQ(Entries::options(nullptr), nullptr);
  EXPECT_EQ(Entries::copy(nullptr, nullptr), nullptr);
}

// With every routed operation throwing, each entry point must still return normally. Load is
// expected to give the fixed allocation-error text rather than the recorder's answer, and newTime
// some non-null error.
TYPED_TEST(Dispatch, ExceptionsStopAtTheEntryPoint) {
  using Entries = EntryPoints<TypeParam>;
  // On the stack, so it is destroyed at scope end and not through the destroy entry point.
  Recorder<TypeParam> recorder(nullptr, id(1));
  recorder.throwing = true;
  const LWInstance instance = static_cast<InstanceBase<TypeParam>*>(&recorder);
  const LWLoadState loadState{};
  LWError error = nullptr;
  EXPECT_NO_THROW(error = Entries::load(instance, &loadState));
  EXPECT_STREQ(error, "memory allocation error.") << "a failed load is not reported as success";
  EXPECT_NO_THROW(error = Entries::newTime(instance, 1, 0.0));
  EXPECT_NE(error, nullptr);
  EXPECT_NO_THROW(Entries::cleanup(instance));
  EXPECT_NO_THROW(Entries::options(instance));
}

// The base's own operations, reached through the entry points.
template <class Server>
class Probe : public InstanceBase<Server> {
 public:
  using Base = InstanceBase<Server>;
  using Base::Base;
  // Captures frame() and time() as seen inside the hook, so the test can tell whether the base
  // stored them before calling it.
  void timeChanged(LWFrame frame, LWTime time) override {
    seenFrame = this->frame();
    seenTime = this->time();
    argumentFrame = frame;
    argumentTime = time;
  }
  // Records each opening, so the load test can see whether a saved open panel was reopened, and at
  // which position.
  void openPanel(int x, int y) override { opened.push_back({x, y}); }
  // Writes x and y only when open, like the base default that FreshInstance checks: a closed panel
  // leaves the caller's values alone.
  bool panelState(int& x, int& y) override {
    if (panelOpen) {
      x = panelX;
      y = panelY;
    }
    return panelOpen;
  }
  // Exposes the protected draw context only where Server::hasDrawContext holds, which is why the
  // DrawContext tests use CustomObjectServer.
  const DrawContext& drawContext() const
    requires Server::hasDrawContext
  {
    return this->drawContext_;
  }
  using Base::setDescription;

  // The -1 values show that timeChanged has not run; a fresh base reports frame 0 and time 0.0.
  LWFrame seenFrame = -1;
  LWTime seenTime = -1.0;
  LWFrame argumentFrame = -1;
  LWTime argumentTime = -1.0;
  std::vector<std::pair<int, int>> opened;
  bool panelOpen = false;
  int panelX = 0;
  int panelY = 0;
};

template <class T>
class Defaults : public ::testing::Test {
 protected:
  // The notice log is static and outlives each test, so it is emptied first.
  void SetUp() override {
    UpdateNotices::sent.clear();
    // The global is the update function itself.
    host_.offer(LWINSTUPDATE_GLOBAL, reinterpret_cast<void*>(&UpdateNotices::notify));
  }
  LWInstance handle(Probe<T>& probe) { return static_cast<InstanceBase<T>*>(&probe); }

  // Built before the test body, so it is the active host when each probe looks up its services in
  // its constructor.
  FakeHost host_;
};
TYPED_TEST_SUITE(Defaults, Servers);

TYPED_TEST(Defaults, FreshInstance) {
  using Entries = EntryPoints<TypeParam>;
  Probe<TypeParam> probe(&FakeHost::global, id(9));
  const LWInstance instance = this->handle(probe);
  EXPECT_EQ(probe.item(), id(9));
  EXPECT_EQ(probe.frame(), 0);
  EXPECT_EQ(probe.time(), 0.0);
  EXPECT_STREQ(Entries::descln(instance), "");
  EXPECT_EQ(Entries::useItems(instance), nullptr);
  EXPECT_EQ(Entries::init(instance, 0), nullptr);
  // The default flags must equal the server's initialFlags constant.
  EXPECT_EQ(Entries::flags(instance), TypeParam::initialFlags);
  EXPECT_EQ(probe.reserved3(5), 0);
  EXPECT_EQ(probe.reserved16(5), 0);
  EXPECT_EQ(probe.reserved17(5, 6), 1);
  int x = 11;
  int y = 22;
  // The Base:: qualifier skips Probe's override to check the default: it reports closed and leaves
  // x and y untouched.
  EXPECT_FALSE(probe.Base::panelState(x, y));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 22);
  // The host offers no LWXPanel global, so no panel can be made.
  EXPECT_EQ(probe.createXPanel(&FakeHost::global, nullptr, nullptr), nullptr) << "no LWXPanel offered";
}

// Built with no global function and no item, the two concrete bases still give different default
// flags.
TEST(Defaults, FlagsValuesOfTheTwoServers) {
  EXPECT_EQ(CustomObjectBase(nullptr, nullptr).flags(), 7u);
  EXPECT_EQ(DisplacementBase(nullptr, nullptr).flags(), LWDMF_WORLD);
}

TYPED_TEST(Defaults, DescriptionIsBoundedAndKeepsCharactersWhole) {
  Probe<TypeParam> probe(nullptr, id(1));
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "\x95\x5c";
  }
  // 255 bytes would end on a lead byte.
  probe.setDescription(text.c_str());
  // Each repeat adds two bytes, so the text is 400 bytes; the 254 bytes kept are 127 whole pairs.
  EXPECT_EQ(std::string(probe.descln()), text.substr(0, 254));
  // A null description is stored as the empty string.
  probe.setDescription(nullptr);
  EXPECT_STREQ(probe.descln(), "");
}

TYPED_TEST(Defaults, NewTimeStoresFrameAndTimeBeforeTimeChanged) {
  Probe<TypeParam> probe(&FakeHost::global, id(1));
  // newTime succeeds by default, and timeChanged must see frame 12 and time 0.5 already stored.
  EXPECT_EQ(EntryPoints<TypeParam>::newTime(this->handle(probe), 12, 0.5), nullptr);
  EXPECT_EQ(probe.seenFrame, 12);
  EXPECT_EQ(probe.seenTime, 0.5);
  EXPECT_EQ(probe.argumentFrame, 12);
  EXPECT_EQ(probe.argumentTime, 0.5);
}

// Each case lists values as old/new pairs, ended by an old value of 0. The base takes the new
// value of the first pair whose old value is its item, then sends one notice. For example,
// {1,7,1,8} gives 7. If {0,7,...} comes first, the list ends before its later pair naming item 1
// is read.
TYPED_TEST(Defaults, ChangeIdTakesTheFirstPairNamingTheItem) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> pairs;
    std::uint32_t item;
    std::size_t notices;
  };
  const Case cases[] = {
      {"first pair ends the list", {0, 7, 1, 8, 0, 0}, 1, 0},
      {"no pair names the item", {2, 7, 3, 8, 0, 0}, 1, 0},
      {"named once", {2, 7, 1, 8, 0, 0}, 8, 1},
      {"named twice", {1, 7, 1, 8, 0, 0}, 7, 1},
      {"deleted item", {1, 0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateNotices::sent.clear();
    // A new probe per case, so each case starts from item 1.
    Probe<TypeParam> probe(&FakeHost::global, id(1));
    std::vector<LWItemID> pairs;
    for (std::uint32_t value : c.pairs) {
      pairs.push_back(id(value));
    }
    EntryPoints<TypeParam>::changeID(this->handle(probe), pairs.data());
    EXPECT_EQ(itemIdValue(probe.item()), c.item);
    ASSERT_EQ(UpdateNotices::sent.size(), c.notices);
    if (c.notices > 0) {
      // The notice carries the handler class of the server and the handle of the changed instance.
      EXPECT_EQ(UpdateNotices::sent[0].first, TypeParam::info.handlerClass);
      EXPECT_EQ(UpdateNotices::sent[0].second, this->handle(probe));
    }
  }
}

TYPED_TEST(Defaults, UpdateNoticeNeedsTheService) {
  // Becomes the active host and offers nothing, so the probe below finds no update service.
  FakeHost bare;
  Probe<TypeParam> probe(&FakeHost::global, id(1));
  probe.notifyUpdate();
  Probe<TypeParam> withoutHost(nullptr, id(1));
  withoutHost.notifyUpdate();
  EXPECT_TRUE(UpdateNotices::sent.empty());
}

// copy reports success but changes nothing: the target keeps item 5, frame 0 and time 0.0, though
// the source has moved to frame 3.
TYPED_TEST(Defaults, CopyChangesNothing) {
  Probe<TypeParam> from(&FakeHost::global, id(4));
  Probe<TypeParam> to(&FakeHost::global, id(5));
  EntryPoints<TypeParam>::newTime(this->handle(from), 3, 1.5);
  EXPECT_EQ(EntryPoints<TypeParam>::copy(this->handle(to), this->handle(from)), nullptr);
  EXPECT_EQ(to.item(), id(5));
  EXPECT_EQ(to.frame(), 0);
  EXPECT_EQ(to.time(), 0.0);
}

TYPED_TEST(Defaults, SaveWritesItemAndOpenPanel) {
  // 0x10000001 is saved in decimal as 268435457.
  Probe<TypeParam> probe(&FakeHost::global, id(0x10000001u));
  probe.panelOpen = true;
  probe.panelX = 300;
  probe.panelY = 200;
  SavedLines saved;
  EXPECT_EQ(EntryPoints<TypeParam>::save(this->handle(probe), &saved.state), nullptr);
  const std::vector<std::string> expected = {"itemID : 268435457", "{ Panel : ", "  open : 1", "  x : 300",
                                             "  y : 200", "}    ", "End All"};
  EXPECT_EQ(saved.lines, expected);
}

// 268435460 is 0x10000004; an open panel in the saved block is reopened through openPanel at the
// saved position.
TYPED_TEST(Defaults, LoadTakesItemAndReopensPanel) {
  Probe<TypeParam> probe(&FakeHost::global, id(1));
  LinesToLoad host({"itemID : 268435460", "{ Panel : ", "  open : 1", "  x : 300", "  y : 200", "}    ", "End All"});
  EXPECT_EQ(EntryPoints<TypeParam>::load(this->handle(probe), &host.state), nullptr);
  EXPECT_EQ(itemIdValue(probe.item()), 268435460u);
  EXPECT_EQ(probe.opened, (std::vector<std::pair<int, int>>{{300, 200}}));

  Probe<TypeParam> closed(&FakeHost::global, id(1));
  // With no panel block, openPanel is not called, but the item is still read.
  LinesToLoad noPanel({"itemID : 5", "End All"});
  EntryPoints<TypeParam>::load(this->handle(closed), &noPanel.state);
  EXPECT_TRUE(closed.opened.empty());
  EXPECT_EQ(itemIdValue(closed.item()), 5u);
}

// The constructor's lookups are checked in order: viewport names, then image list names, then
// Instance Update.
TEST(DrawContext, LooksUpItsServicesBeforeTheUpdateService) {
  FakeHost host;
  int viewport = 0;
  int images = 0;
  host.offer(LWVIEWPORTINFO_GLOBAL, &viewport);
  host.offer(LWIMAGELIST_GLOBAL, &images);
  Probe<CustomObjectServer> probe(&FakeHost::global, id(1));
  // Each service by its newest name first, down to the one this host answers.
  EXPECT_EQ(host.lookups, (std::vector<std::string>{
                              "LW Viewport Info 9", "LW Viewport Info 8", "LW Viewport Info 7", "LW Viewport Info 5",
                              "LW Viewport Info 4", "LW Viewport Info", "LW Image List 9", "LW Image List 8",
                              "LW Image List 6", "LW Image List 4", "LW Image List 3", "Instance Update"}));
  // Every lookup passes mode 0.
  EXPECT_EQ(host.modes, std::vector<int>(host.lookups.size(), 0));
  EXPECT_EQ(probe.drawContext().global, &FakeHost::global);
  EXPECT_EQ(probe.drawContext().viewportInfo, static_cast<void*>(&viewport));
  EXPECT_EQ(probe.drawContext().imageList, &images);
  // The access stays null until evaluate is called; the evaluate entry point then stores the
  // pointer it was given.
  EXPECT_EQ(probe.drawContext().access, nullptr);

  const LWCustomObjAccess access{};
  EntryPoints<CustomObjectServer>::evaluate(static_cast<CustomObjectBase*>(&probe), &access);
  EXPECT_EQ(probe.drawContext().access, &access);
}

// With no global function, the draw context has no function, no services and no access.
TEST(DrawContext, NullWithoutGlobalFunction) {
  Probe<CustomObjectServer> probe(nullptr, id(1));
  EXPECT_EQ(probe.drawContext().global, nullptr);
  EXPECT_EQ(probe.drawContext().viewportInfo, nullptr);
  EXPECT_EQ(probe.drawContext().imageList, nullptr);
  EXPECT_EQ(probe.drawContext().access, nullptr);
}

// Displacement has no draw context, so its constructor asks for Instance Update alone.
TEST(DrawContext, DisplacementLooksUpOnlyTheUpdateService) {
  FakeHost host;
  DisplacementBase base(&FakeHost::global, id(1));
  EXPECT_EQ(host.lookups, (std::vector<std::string>{"Instance Update"}));
}

}  // namespace
