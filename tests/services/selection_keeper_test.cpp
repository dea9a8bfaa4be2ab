/*
 * Checks that SelectionKeeper remembers the host's selection when it is built and gives it back
 * when it goes out of scope or when restore() is called. FakeHost logs each command as a text line
 * and keeps its own selection list, so each test can compare the commands and the final selection.
 * A restore issues SelectItem for the first remembered item, which replaces whatever the operation
 * selected, then AddToSelection for each further item in the remembered order. Without the host's
 * interface info record nothing is remembered, but the operation's own commands still run.
 */
#include "host/selection_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_host.h"

namespace {

// Lets tests write item ids as plain numbers; the fake host logs them in lowercase hex without
// leading zeros, as in "SelectItem 2f".
LWItemID id(std::uint32_t value) { return itemIdFromValue(value); }

class SelectionKeeperTest : public ::testing::Test {
 protected:
  SelectionKeeperTest() {
    // Every record is offered before the table is filled, so each lookup made by fill finds its
    // record.
    host.offerAll();
    services.fill(&FakeHost::global);
  }

  FakeHost host;
  HostServices services;
};

TEST_F(SelectionKeeperTest, RestoresTheRememberedSelectionInOrder) {
  host.selection = {id(0x10000005), id(0x10000003), id(0x10000009)};
  {
    SelectionKeeper keeper(services);
    // The remembered list keeps the host's order, not a sorted one.
    EXPECT_EQ(keeper.remembered(), host.selection);
    services.command.selectItem(id(0x100000aa));
    services.command.itemColor(13);
  }
  // The operation's two commands come first; the restore follows only when the keeper is destroyed
  // at the closing brace.
  const std::vector<std::string> expected = {
      "SelectItem 100000aa", "ItemColor 13",
      "SelectItem 10000005", "AddToSelection 10000003", "AddToSelection 10000009",
  };
  EXPECT_EQ(host.commands, expected);
  EXPECT_EQ(host.selection, (std::vector<LWItemID>{id(0x10000005), id(0x10000003), id(0x10000009)}));
}

TEST_F(SelectionKeeperTest, OneSelectedItemIsRestoredWithSelectItemOnly) {
  host.selection = {id(0x2f)};
  {
    SelectionKeeper keeper(services);
    services.command.selectItem(id(1));
  }
  // With a single remembered item the restore is one SelectItem and no AddToSelection.
  EXPECT_EQ(host.commands, (std::vector<std::string>{"SelectItem 1", "SelectItem 2f"}));
}

TEST_F(SelectionKeeperTest, NothingSelectedRestoresNothing) {
  {
    SelectionKeeper keeper(services);
    EXPECT_TRUE(keeper.remembered().empty());
    services.command.selectItem(id(7));
    services.command.addToSelection(id(8));
  }
  // An empty remembered list restores nothing, so the operation's last selection stays in force.
  EXPECT_EQ(host.commands, (std::vector<std::string>{"SelectItem 7", "AddToSelection 8"}));
  EXPECT_EQ(host.selection, (std::vector<LWItemID>{id(7), id(8)}));  // the operation's last selection stays
}

TEST_F(SelectionKeeperTest, RemembersThroughAFreshLookup) {
  // The table was filled while the host had no interface info; the keeper
  // asks again and sees the record offered since.
  host.withdraw(LWINTERFACEINFO_GLOBAL);
  // Filling while the record is withdrawn leaves the table's interfaceInfo null, as the next line
  // asserts.
  services.fill(&FakeHost::global);
  ASSERT_EQ(services.interfaceInfo, nullptr);
  // The record is offered only after the table was filled, so the keeper finds it only by doing a
  // lookup of its own.
  host.offer(LWINTERFACEINFO_GLOBAL, &host.interfaceInfo);
  host.selection = {id(3)};
  // Cleared so that only the lookups made by the keeper are checked below.
  host.lookups.clear();
  {
    SelectionKeeper keeper(services);
    EXPECT_EQ(keeper.remembered(), std::vector<LWItemID>{id(3)});
  }
  // Asked again, newer names first, down to the one this host answers.
  ASSERT_FALSE(host.lookups.empty());
  EXPECT_EQ(host.lookups[0].first, "LW Interface Info 8");
  const auto answered = std::find(host.lookups.begin(), host.lookups.end(),
                                  std::make_pair(std::string("LW Interface Info 3"), 0));
  EXPECT_NE(answered, host.lookups.end());
  EXPECT_EQ(host.commands, std::vector<std::string>{"SelectItem 3"});
}

TEST_F(SelectionKeeperTest, WithoutInterfaceInfoNothingIsRememberedButCommandsStillRun) {
  host.withdraw(LWINTERFACEINFO_GLOBAL);
  host.selection = {id(3), id(4)};
  {
    SelectionKeeper keeper(services);
    EXPECT_TRUE(keeper.remembered().empty());
    services.command.selectItem(id(9));
  }
  // Nothing was remembered, so destruction adds no command after the operation's SelectItem.
  EXPECT_EQ(host.commands, std::vector<std::string>{"SelectItem 9"});
}

TEST_F(SelectionKeeperTest, ExplicitRestoreRunsOnce) {
  host.selection = {id(3), id(4)};
  {
    SelectionKeeper keeper(services);
    services.command.selectItem(id(9));
    // Restoring early puts back 3 and 4 at once, before the scope ends.
    keeper.restore();
    EXPECT_EQ(host.selection, (std::vector<LWItemID>{id(3), id(4)}));
    services.command.selectItem(id(10));  // after restoring, the operation goes on
  }
  // The restore appears once; the destructor adds none after "SelectItem a", which is id 10 in
  // hex.
  EXPECT_EQ(host.commands,
            (std::vector<std::string>{"SelectItem 9", "SelectItem 3", "AddToSelection 4", "SelectItem a"}));
}

}  // namespace
