/*
 * Tests HostServices, which on construction or fill looks up each host service in a fixed order,
 * keeps each record in its own field, and binds its HostCommand to the same global function.
 * kLookupOrder gives that order, and namesAsked expands each name into the newer names that are
 * tried before it. fieldFor maps a name back to its field, so a test can check that every field
 * holds the record offered under its name. Other tests cover missing services, a null global
 * function, looking up interface info again, and lastObject walking the item list.
 */
#include "host/host_services.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "negotiated_names.h"

namespace {

// The host's names in the order the table looks them up.
constexpr std::array<const char*, 28> kLookupOrder = {
    "LW Scene Info 3",     "LW Interface Info 3", "Scene Objects 4",     "LW Object Info 4",
    "LW Item Info 3",      "Surface Functions 2", "LW Bone Info 3",      "LW Light Info 3",
    "LW Camera Info 2",    "LW Image List 3",     "Image Utility",       "Directory Info",
    "Info Messages 2",     "Animation Envelopes", "Channel Info 2",      "Texture Functions 3",
    "Texture Editor 2",    "File IO",             "File Request",        "File Request 2",
    "Global Memory",       "LWVParmFuncs 2",      "Instance Update",     "LWPanelServices",
    "RasterServices",      "LW Viewport Info",    "LW Backdrop Info 2",  "LW Command Interface",
};

// Which field must hold the record of which name.
const void* fieldFor(const HostServices& s, const std::string& name) {
  // The command interface has no entry here because it lives in services.command; asking fieldFor
  // for it ends in ADD_FAILURE. Instance Update is converted so that every entry compares as a
  // plain address.
  const std::vector<std::pair<const char*, const void*>> fields = {
      {"LW Scene Info 3", s.sceneInfo},         {"LW Interface Info 3", s.interfaceInfo},
      {"Scene Objects 4", s.sceneObjects},      {"LW Object Info 4", s.objectInfo},
      {"LW Item Info 3", s.itemInfo},           {"Surface Functions 2", s.surfaceFunctions},
      {"LW Bone Info 3", s.boneInfo},           {"LW Light Info 3", s.lightInfo},
      {"LW Camera Info 2", s.cameraInfo},       {"LW Image List 3", s.imageList},
      {"Image Utility", s.imageUtility},        {"Directory Info", s.directoryInfo},
      {"Info Messages 2", s.messages},          {"Animation Envelopes", s.envelopes},
      {"Channel Info 2", s.channelInfo},        {"Texture Functions 3", s.textureFunctions},
      {"Texture Editor 2", s.textureEditor},    {"File IO", s.fileIO},
      {"File Request", s.fileRequest},          {"File Request 2", s.fileRequest2},
      {"Global Memory", s.globalMemory},        {"LWVParmFuncs 2", s.parameterFunctions},
      {"Instance Update", reinterpret_cast<const void*>(s.instanceUpdate)}, {"LWPanelServices", s.panelServices},
      {"RasterServices", s.rasterServices},     {"LW Viewport Info", s.viewportInfo},
      {"LW Backdrop Info 2", s.backdropInfo},
  };
  // Linear scan over the names; the first match wins.
  for (const auto& [fieldName, record] : fields) {
    if (name == fieldName) {
      return record;
    }
  }
  // An unknown name fails the test and returns null, so the caller's comparison fails too.
  ADD_FAILURE() << "no field for " << name;
  return nullptr;
}

TEST(HostServices, FillLooksUpTheServicesInOrderWithModeZero) {
  FakeHost host;
  // A distinct stand-in record per name, so a swapped field shows.
  std::array<int, kLookupOrder.size()> records{};
  // Each name gets the address of its own int, so two fields that were swapped would hold each
  // other's addresses.
  for (std::size_t i = 0; i < kLookupOrder.size(); ++i) {
    host.offer(kLookupOrder[i], &records[i]);
  }
  // This replaces the last entry offered above, because the command service must be the command
  // function rather than plain data.
  host.offer(LWCOMMANDINTERFACE_GLOBAL, host.commandService());

  // All lookups happen in the constructor.
  HostServices services(&FakeHost::global);

  // Each service by its newer names first (this host answers none of them).
  std::vector<std::string> expected;
  // The fake answers only the old names, so every newer name is asked and missed before the old
  // one; a service with two newer names costs three lookups.
  for (const char* name : kLookupOrder) {
    for (const std::string& asked : namesAsked(name)) expected.push_back(asked);
  }
  // ASSERT, because the loop below indexes both vectors by the same i.
  ASSERT_EQ(host.lookups.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.lookups[i].first, expected[i]) << "lookup " << i;
    EXPECT_EQ(host.lookups[i].second, 0) << "lookup " << i;
  }
  EXPECT_EQ(services.globalFunction, &FakeHost::global);
  // Stopping at i + 1 leaves out the last name, the command interface, which is checked through
  // services.command below.
  for (std::size_t i = 0; i + 1 < kLookupOrder.size(); ++i) {
    EXPECT_EQ(fieldFor(services, kLookupOrder[i]), &records[i]) << kLookupOrder[i];
  }
  EXPECT_TRUE(services.command.available());
  EXPECT_EQ(services.command.globalFunction(), &FakeHost::global);
}

// Only item info is offered. Every other field stays null, and with no command service selectItem
// answers 0 without reaching the host.
TEST(HostServices, MissingServicesStayNull) {
  FakeHost host;
  host.offer(LWITEMINFO_GLOBAL, &host.itemInfo);
  HostServices services(&FakeHost::global);
  EXPECT_EQ(services.itemInfo, &host.itemInfo);
  EXPECT_EQ(services.interfaceInfo, nullptr);
  EXPECT_EQ(services.globalMemory, nullptr);
  EXPECT_FALSE(services.command.available());
  EXPECT_EQ(services.command.selectItem(itemIdFromValue(1)), 0);
  EXPECT_TRUE(host.commands.empty());
}

TEST(HostServices, NullGlobalFunctionLeavesEverythingNullAndSendsNothing) {
  FakeHost host;
  host.offerAll();
  HostServices services;
  services.fill(&FakeHost::global);
  ASSERT_TRUE(services.command.available());

  // Filling again with null forgets what the first fill found.
  services.fill(nullptr);
  EXPECT_EQ(services.globalFunction, nullptr);
  // The command name is skipped because fieldFor has no field for it.
  for (const char* name : kLookupOrder) {
    if (std::string(name) != LWCOMMANDINTERFACE_GLOBAL) {
      EXPECT_EQ(fieldFor(services, name), nullptr) << name;
    }
  }
  EXPECT_FALSE(services.command.available());
  EXPECT_EQ(services.command.globalFunction(), nullptr);
  // With no global function the refresh cannot look anything up and reports failure.
  EXPECT_FALSE(services.refreshInterfaceInfo());

  // The count is taken before sending, to show that calls through the cleared command do not look
  // the service up again.
  const std::size_t lookupsBefore = host.lookups.size();
  EXPECT_EQ(services.command.send("SelectItem %x", 1u), 0);
  EXPECT_EQ(services.command.clearSelected(), 0);
  EXPECT_TRUE(host.commands.empty());
  EXPECT_EQ(host.lookups.size(), lookupsBefore);
}

TEST(HostServices, RefreshInterfaceInfoLooksUpAgain) {
  FakeHost host;
  HostServices services(&FakeHost::global);
  // Interface info was not offered at construction, so the field starts null.
  EXPECT_EQ(services.interfaceInfo, nullptr);

  // The service appearing later is seen by the next refresh, and its loss too.
  host.offer(LWINTERFACEINFO_GLOBAL, &host.interfaceInfo);
  // Cleared so that only the refresh's lookups are counted; the last name asked is the old one,
  // which the fake answers.
  host.lookups.clear();
  EXPECT_TRUE(services.refreshInterfaceInfo());
  EXPECT_EQ(services.interfaceInfo, &host.interfaceInfo);
  ASSERT_EQ(host.lookups.size(), namesAsked(LWINTERFACEINFO_GLOBAL).size());
  EXPECT_EQ(host.lookups.back(), std::make_pair(std::string("LW Interface Info 3"), 0));

  // After the service is withdrawn, the refresh reports false and clears the field instead of
  // keeping the old pointer.
  host.withdraw(LWINTERFACEINFO_GLOBAL);
  EXPECT_FALSE(services.refreshInterfaceInfo());
  EXPECT_EQ(services.interfaceInfo, nullptr);
}

TEST(HostServices, LastObjectIsTheLastInHostOrder) {
  FakeHost host;
  host.offerAll();
  HostServices services(&FakeHost::global);

  EXPECT_EQ(services.lastObject(), nullptr);  // empty scene

  // lastObject follows the host's order, not the size of the ids: of {0x10000000, 0x10000002,
  // 0x10000001} it returns 0x10000001, the entry listed last.
  host.objects = {itemIdFromValue(0x10000000), itemIdFromValue(0x10000002), itemIdFromValue(0x10000001)};
  EXPECT_EQ(services.lastObject(), itemIdFromValue(0x10000001));

  host.objects = {itemIdFromValue(7)};
  EXPECT_EQ(services.lastObject(), itemIdFromValue(7));
}

// Objects exist, but item info is not offered, so there is nothing to walk and the answer is null.
TEST(HostServices, LastObjectWithoutItemInfoIsZero) {
  FakeHost host;
  host.objects = {itemIdFromValue(1)};
  HostServices services(&FakeHost::global);
  EXPECT_EQ(services.lastObject(), nullptr);
}

}  // namespace
