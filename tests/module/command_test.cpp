// The module's command texts as the simulated host receives, parses and
// carries them out, and the remember-and-restore selection convention.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "host/selection_keeper.h"
#include "module_support.h"

namespace {

using simhost::CH_H;
using simhost::CH_SX;
using simhost::CH_X;

class CommandTest : public moduletest::RealModuleTest {
 protected:
  void SetUp() override {
    RealModuleTest::SetUp();
    services.fill(&simhost::Host::global);
    // Enough objects that identifiers carry hexadecimal letters (index 10 and up).
    for (int i = 0; i < 12; ++i) {
      objects.push_back(host.addItem(LWI_OBJECT, "Object" + std::to_string(i)));
    }
  }
  std::string hex(LWItemID item) const {
    char text[16];
    std::snprintf(text, sizeof text, "%x", itemIdValue(item));
    return text;
  }
  // The texts the host received since the mark.
  std::vector<std::string> commandsSince(std::size_t mark) const {
    const auto& all = host.commandsRun();
    return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
  }
  double channel(LWItemID item, int index, double time) const {
    return host.item(item)->channels.at(static_cast<std::size_t>(index)).value(time, host.time());
  }

  HostServices services;
  std::vector<LWItemID> objects;
};

// An anchor made the way the module makes one: every text is taken by the
// host and has its effect on the scene, and the user's selection comes back.
TEST_F(CommandTest, AnchorSequenceIsCarriedOutAndSelectionRestored) {
  const LWItemID spline = objects[10];
  host.select({objects[11], objects[2], objects[10]});
  const std::size_t mark = host.commandsRun().size();
  HostCommand& command = services.command;
  LWItemID anchor = nullptr;
  {
    SelectionKeeper keeper(services);
    EXPECT_EQ(command.addNull("AnchorPoint"), 1);
    anchor = services.lastObject();
    ASSERT_EQ(anchor, host.findItem("AnchorPoint"));
    EXPECT_EQ(command.selectItem(anchor), 1);
    EXPECT_EQ(command.parentItem(spline), 1);
    EXPECT_EQ(command.position(1.5, -2.0, 0.25), 1);
    EXPECT_EQ(command.rotation(std::numbers::pi / 2, 0.0, -std::numbers::pi / 4), 1);
    EXPECT_EQ(command.scale(2.0, 1.0, 0.5), 1);
    EXPECT_EQ(command.createKey(0.5), 1);
    EXPECT_EQ(command.itemColor(13), 1);
  }
  const std::vector<std::string> expected = {"AddNull AnchorPoint",
                                             "SelectItem " + hex(anchor),
                                             "ParentItem " + hex(spline),
                                             "Position 1.500000 -2.000000 0.250000",
                                             "Rotation 90.000000 0.000000 -45.000000",
                                             "Scale 2.000000 1.000000 0.500000",
                                             "CreateKey 0.500000",
                                             "ItemColor 13",
                                             "SelectItem " + hex(objects[11]),
                                             "AddToSelection " + hex(objects[2]),
                                             "AddToSelection " + hex(objects[10])};
  EXPECT_EQ(commandsSince(mark), expected);
  EXPECT_TRUE(host.logged("rejected").empty());
  EXPECT_EQ(host.selection(), (std::vector<LWItemID>{objects[11], objects[2], objects[10]}));

  const simhost::Item& made = *host.item(anchor);
  EXPECT_EQ(made.parent, host.item(spline));
  EXPECT_EQ(made.color, 13);
  // The key holds at 0.5 after the time has moved on.
  host.goToTime(2.0);
  EXPECT_EQ(channel(anchor, CH_X, 0.5), 1.5);
  EXPECT_EQ(channel(anchor, CH_X + 1, 0.5), -2.0);
  EXPECT_NEAR(channel(anchor, CH_H, 0.5), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(channel(anchor, CH_H + 2, 0.5), -std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(channel(anchor, CH_SX + 2, 0.5), 0.5);
}

TEST_F(CommandTest, WithNothingSelectedTheOperationsSelectionStays) {
  host.select({});
  const std::size_t mark = host.commandsRun().size();
  {
    SelectionKeeper keeper(services);
    services.command.selectItem(objects[3]);
  }
  EXPECT_EQ(commandsSince(mark), std::vector<std::string>{"SelectItem " + hex(objects[3])});
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{objects[3]});
}

// Without "LW Interface Info 3" the selection can be neither read nor given back.
TEST_F(CommandTest, WithoutInterfaceInfoNothingIsRestored) {
  host.select({objects[1]});
  host.withhold(LWINTERFACEINFO_GLOBAL);
  const std::size_t mark = host.commandsRun().size();
  {
    SelectionKeeper keeper(services);
    EXPECT_TRUE(keeper.remembered().empty());
    services.command.selectItem(objects[4]);
  }
  EXPECT_EQ(commandsSince(mark).size(), 1u);
  EXPECT_EQ(host.selection(), std::vector<LWItemID>{objects[4]});
}

// Names from users and scenes: a line break cannot start a second command.
TEST_F(CommandTest, NameWithControlBytesAddsOneNullAndDeletesNothing) {
  const std::size_t itemsBefore = host.scene().allItems().size();
  host.select({objects[0]});
  EXPECT_EQ(services.command.addNull("Anchor\nClearSelected\r\x7f"), 1);
  EXPECT_EQ(host.scene().allItems().size(), itemsBefore + 1);
  EXPECT_EQ(host.findItem("Anchor ClearSelected"), services.lastObject());
  EXPECT_EQ(host.commandsRun().size(), 1u);
  EXPECT_TRUE(host.logged("rejected").empty());
}

// A value far beyond any fixed buffer still reaches the host whole.
TEST_F(CommandTest, HugeValuesAreSentWhole) {
  host.select({objects[5]});
  ASSERT_EQ(services.command.position(1e300, -1e300, 0.0), 1);
  EXPECT_GT(host.commandsRun().back().size(), 600u);
  EXPECT_EQ(channel(objects[5], CH_X, host.time()), 1e300);
  EXPECT_EQ(channel(objects[5], CH_X + 1, host.time()), -1e300);
}

TEST_F(CommandTest, CloneApplyAndFrameCommandsActOnTheScene) {
  host.select({objects[7]});
  ASSERT_EQ(services.command.applyServer("CustomObjHandler", "Tavik_Bendrail"), 1);
  EXPECT_EQ(host.instancesOn(objects[7], "CustomObjHandler").size(), 1u);

  ASSERT_EQ(services.command.clone(1), 1);
  const LWItemID copy = services.lastObject();
  EXPECT_NE(copy, objects[7]);
  EXPECT_EQ(host.item(copy)->name, "Object7");
  EXPECT_EQ(host.instancesOn(copy, "CustomObjHandler").size(), 1u);  // the server came along

  ASSERT_EQ(services.command.clearSelected(), 1);  // the clone is selected now
  EXPECT_EQ(host.findItem("Object7"), objects[7]);
  EXPECT_EQ(host.scene().allItems().size(), objects.size());

  const std::size_t mark = host.commandsRun().size();
  ASSERT_EQ(services.command.goToFrame(12), 1);
  EXPECT_EQ(host.frame(), 12);
  // The frame pass that follows may send the spline object's own commands.
  ASSERT_FALSE(commandsSince(mark).empty());
  EXPECT_EQ(commandsSince(mark).front(), "GoToFrame 12");
  EXPECT_TRUE(host.logged("rejected").empty());
  EXPECT_TRUE(host.logged("module").empty());
}

// The host's "LW Command Interface" can be missing: nothing is sent, the
// scene stays as it was.
TEST_F(CommandTest, WithoutCommandInterfaceNothingIsSent) {
  host.withhold(LWCOMMANDINTERFACE_GLOBAL);
  HostServices bare(&simhost::Host::global);
  host.select({objects[0]});
  EXPECT_EQ(bare.command.addNull("AnchorPoint"), 0);
  EXPECT_EQ(bare.command.clearSelected(), 0);
  EXPECT_TRUE(host.commandsRun().empty());
  EXPECT_EQ(host.scene().allItems().size(), objects.size());
}

}  // namespace
