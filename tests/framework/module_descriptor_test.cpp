/*
 * Tests the module descriptor the host reads: its header words, the startup and shutdown pair, and
 * the server table with its tag lists. It also tests the ServerInfo records of the two features.
 * The table and the tag lists are arrays ended by a null entry, so each test also checks that
 * final entry.
 */
#include "host/module_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/server_info.h"

namespace {

TEST(ModuleDescriptor, HeaderWordsAndStartupToken) {
  EXPECT_EQ(_mod_descrip.sysSync, 0x04121994u);
  EXPECT_EQ(_mod_descrip.sysVersion, 3u);
  EXPECT_EQ(_mod_descrip.sysMachine, 0x300u);
  ASSERT_NE(_mod_descrip.startup, nullptr);
  ASSERT_NE(_mod_descrip.shutdown, nullptr);
  // startup is expected to return the number 4 as a pointer value, which is then handed back to
  // shutdown.
  void* token = _mod_descrip.startup();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(token), 4u);
  _mod_descrip.shutdown(token);
  EXPECT_EQ(_mod_descrip.serverDefs, kServerTable);
}

// Four servers, each handler before its interface, deformer first; each pair shares a server name
// and a tag list. The fifth record must be all null.
TEST(ModuleDescriptor, ServerTableListsTheDeformerFirst) {
  struct Row {
    const char* className;
    const char* name;
    ActivateFunc activate;
    const ServerTagInfo* tags;
  };
  const Row expected[] = {
      {"DisplacementHandler", "Tavik_Flexwarp", activateDeformerHandler, kDeformerTags},
      {"DisplacementInterface", "Tavik_Flexwarp", activateDeformerInterface, kDeformerTags},
      {"CustomObjHandler", "Tavik_Bendrail", activateSplineObjectHandler, kSplineObjectTags},
      {"CustomObjInterface", "Tavik_Bendrail", activateSplineObjectInterface, kSplineObjectTags},
  };
  const ServerRecord* table = _mod_descrip.serverDefs;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("server " + std::to_string(i + 1));
    ASSERT_NE(table[i].className, nullptr);
    EXPECT_STREQ(table[i].className, expected[i].className);
    EXPECT_STREQ(table[i].name, expected[i].name);
    EXPECT_EQ(table[i].activate, expected[i].activate);
    EXPECT_EQ(table[i].tagInfo, expected[i].tags);
  }
  const ServerRecord& end = table[std::size(expected)];
  EXPECT_EQ(end.className, nullptr);
  EXPECT_EQ(end.name, nullptr);
  EXPECT_EQ(end.activate, nullptr);
  EXPECT_EQ(end.tagInfo, nullptr);
}

// Each list has four tags in the code order shown, each carrying the server name, not the user
// name. A null string with tag 0 follows.
TEST(ModuleDescriptor, TagListsCarryTheServerNameNotTheUserName) {
  const std::uint32_t codes[] = {0x409, 0x411, 0x10000, 0x40000};
  const struct {
    const ServerTagInfo* tags;
    const char* serverName;
  } lists[] = {{kDeformerTags, "Tavik_Flexwarp"}, {kSplineObjectTags, "Tavik_Bendrail"}};
  for (const auto& list : lists) {
    for (std::size_t i = 0; i < std::size(codes); ++i) {
      SCOPED_TRACE(std::string(list.serverName) + " tag " + std::to_string(i + 1));
      ASSERT_NE(list.tags[i].string, nullptr);
      EXPECT_STREQ(list.tags[i].string, list.serverName);
      EXPECT_EQ(list.tags[i].tag, codes[i]);
    }
    EXPECT_EQ(list.tags[4].string, nullptr);
    EXPECT_EQ(list.tags[4].tag, 0u);
  }
}

// Both features record settings version 0.1, compared exactly, and pair each class name with its
// own activate function.
TEST(ServerInfo, NamesOfBothFeatures) {
  struct Expected {
    const ServerInfo& info;
    const char* serverName;
    const char* userName;
    const char* handlerClass;
    ActivateFunc handlerActivate;
    const char* interfaceClass;
    ActivateFunc interfaceActivate;
  };
  const Expected cases[] = {
      {kSplineObjectInfo, "Tavik_Bendrail", "Bendrail", "CustomObjHandler", activateSplineObjectHandler,
       "CustomObjInterface", activateSplineObjectInterface},
      {kDeformerInfo, "Tavik_Flexwarp", "Flexwarp", "DisplacementHandler", activateDeformerHandler,
       "DisplacementInterface", activateDeformerInterface},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.serverName);
    EXPECT_STREQ(c.info.serverName, c.serverName);
    EXPECT_STREQ(c.info.userName, c.userName);
    EXPECT_EQ(c.info.settingsVersion, 0.1);
    EXPECT_STREQ(c.info.handlerClass, c.handlerClass);
    EXPECT_EQ(c.info.handlerActivate, c.handlerActivate);
    EXPECT_STREQ(c.info.interfaceClass, c.interfaceClass);
    EXPECT_EQ(c.info.interfaceActivate, c.interfaceActivate);
  }
}

}  // namespace
