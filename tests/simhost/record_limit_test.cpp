// The host's records under a limit: only the newest entries are kept, so a
// host that stays up (fuzzing, long tool runs) keeps the same size.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simhost/bounded_record.h"
#include "simhost/envelope_service.h"
#include "simhost/host.h"
#include "simhost/instance_update_service.h"
#include "simhost/vparm_service.h"

using namespace simhost;

namespace {

std::vector<int> appended(int count, std::size_t limit) {
  std::vector<int> record;
  for (int i = 0; i < count; ++i) appendRecord(record, i, limit);
  return record;
}

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

TEST(BoundedRecord, KeepsTheNewestEntriesInOrder) {
  const struct {
    int count;
    std::size_t limit;
    std::vector<int> kept;
  } cases[] = {
      {10, 0, range(0, 10)},  // no limit
      {3, 4, range(0, 3)},    // not yet full
      {10, 1, {9}},
      {10, 4, range(6, 10)},  // a quarter of 4 is one entry: an exact window
      {9, 8, range(2, 9)},    // full at 8: the oldest two went at once
      {10, 8, range(2, 10)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(appended(c.count, c.limit), c.kept) << c.count << " entries, limit " << c.limit;
}

TEST(BoundedRecord, IsAlwaysTheNewestSuffixWithinItsLimit) {
  std::mt19937 rng(20);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t limit = std::uniform_int_distribution<std::size_t>(1, 64)(rng);
    const int count = std::uniform_int_distribution<int>(0, 500)(rng);
    const std::vector<int> record = appended(count, limit);
    ASSERT_LE(record.size(), limit);
    // Never less than three quarters of the limit once that many were appended.
    ASSERT_GE(record.size(), std::min<std::size_t>(static_cast<std::size_t>(count), limit - limit / 4));
    ASSERT_EQ(record, range(count - static_cast<int>(record.size()), count)) << "limit " << limit;
  }
}

TEST(RecordLimit, TrimsEveryRecordAtOnceKeepsItBoundedAndClearsIt) {
  Host host;
  auto* update = reinterpret_cast<LWInstUpdate*>(Host::global(LWINSTUPDATE_GLOBAL, 0));
  int instances[40];
  auto fill = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      Host::global(("Service " + std::to_string(i)).c_str(), 0);
      host.runCommand("NoSuchCommand " + std::to_string(i));  // logged as "command" and "rejected"
      host.log("module", "fault " + std::to_string(i));
      update(LWDISPLACEMENT_HCLASS, &instances[i]);
    }
  };
  fill(0, 20);
  // The default keeps everything.
  EXPECT_EQ(host.recordLimit(), 0u);
  EXPECT_EQ(host.lookups().size(), 21u);  // the update record's own lookup too
  EXPECT_EQ(host.commandsRun().size(), 20u);
  EXPECT_EQ(host.logEntries().size(), 60u);
  EXPECT_EQ(host.updates().notices().size(), 20u);

  host.limitRecords(8);
  EXPECT_EQ(host.lookups().front(), "Service 12");
  EXPECT_EQ(host.commandsRun().front(), "NoSuchCommand 12");
  EXPECT_EQ(host.logEntries().size(), 8u);
  EXPECT_EQ(host.logged("module"), (std::vector<std::string>{"fault 17", "fault 18", "fault 19"}));
  ASSERT_EQ(host.updates().notices().size(), 8u);
  EXPECT_EQ(host.updates().notices().front().second, &instances[12]);

  fill(20, 40);
  for (std::size_t size : {host.lookups().size(), host.commandsRun().size(), host.logEntries().size(),
                           host.updates().notices().size()})
    EXPECT_LE(size, 8u);
  EXPECT_EQ(host.lookups().back(), "Service 39");
  EXPECT_EQ(host.commandsRun().back(), "NoSuchCommand 39");
  EXPECT_EQ(host.logEntries().back().text, "fault 39");
  EXPECT_EQ(host.updates().notices().back().second, &instances[39]);
  EXPECT_TRUE(host.updates().isMarked(&instances[0]));  // the limit drops notices, not marks

  // Lifting the limit keeps what is there and drops nothing more.
  host.limitRecords(0);
  const std::size_t kept = host.commandsRun().size();
  host.runCommand("NoSuchCommand 40");
  EXPECT_EQ(host.commandsRun().size(), kept + 1);

  // A caller that has read the records may empty them all at once.
  host.clearRecords();
  EXPECT_TRUE(host.lookups().empty());
  EXPECT_TRUE(host.commandsRun().empty());
  EXPECT_TRUE(host.logEntries().empty());
  EXPECT_TRUE(host.updates().notices().empty());
}

// What a fuzz target or a long tool run does through one host: instances of
// both servers made, loaded, played and ended, again and again. Each cycle
// adds dozens of entries, so the records are cut hundreds of times over.
TEST(RecordLimit, TwentyThousandCyclesThroughOneHostStayWithinTheBound) {
  constexpr std::size_t kLimit = 256;
  constexpr int kCycles = 20000;
  Host host;
  host.limitRecords(kLimit);
  ASSERT_TRUE(host.loadModule()) << host.error();
  const LWItemID spline = host.addItem(LWI_OBJECT, "Spline");
  const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint");
  host.setKey(anchor, CH_Z, 1.0, 3.0);
  const LWItemID other = host.addItem(LWI_OBJECT, "Other");
  const LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh");
  host.setMesh(mesh, {{0, 0, 0}, {0.1f, 0, 1}, {0, 0.2f, 2}, {0, 0, 4}});
  ASSERT_NE(host.applyServer(spline, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail"), nullptr);
  const std::vector<std::string> link = {"{ Spline List : ", "  itemID : " + std::to_string(itemIdValue(spline)),
                                         "}    ", "End All"};
  std::vector<std::string> splineText;
  {
    LWInstance first = host.applyServer(other, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
    ASSERT_NE(first, nullptr);
    splineText = host.saveInstance(first);
    host.removeServer(first);
  }
  const std::size_t groups = host.envelopes().groups().size();
  const std::size_t envelopes = host.envelopes().all().size();
  const std::size_t parameters = host.vparms().all().size();

  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const bool deformer = cycle % 2 == 1;
    LWInstance instance = deformer ? host.applyServer(mesh, LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp")
                                   : host.applyServer(other, LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail");
    ASSERT_NE(instance, nullptr) << "cycle " << cycle;
    host.loadInstance(instance, deformer ? link : splineText);
    host.goToFrame(cycle % 7);
    host.removeServer(instance);
    ASSERT_LE(host.lookups().size(), kLimit) << "cycle " << cycle;
    ASSERT_LE(host.commandsRun().size(), kLimit) << "cycle " << cycle;
    ASSERT_LE(host.logEntries().size(), kLimit) << "cycle " << cycle;
    ASSERT_LE(host.updates().notices().size(), kLimit) << "cycle " << cycle;
  }
  // The cycles did reach the records, and the newest entries are the ones kept.
  EXPECT_GE(host.commandsRun().size(), kLimit * 3 / 4);
  Host::global("Last Lookup", 0);
  EXPECT_EQ(host.lookups().back(), "Last Lookup");
  EXPECT_TRUE(host.logged("module").empty());
  // What the instances asked of the host went with them.
  EXPECT_EQ(host.envelopes().groups().size(), groups);
  EXPECT_EQ(host.envelopes().all().size(), envelopes);
  EXPECT_EQ(host.vparms().all().size(), parameters);
  EXPECT_EQ(host.instances().size(), 1u);
}

}  // namespace
