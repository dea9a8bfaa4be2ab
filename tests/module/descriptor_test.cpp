// The module file as the host sees it: its one export, the descriptor read
// out of the loaded library, and the activations answering each record version.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_handler.h"
#include "module_support.h"

namespace {

using moduletest::ModuleFile;
using moduletest::RealModuleTest;

// Runs a shell command and returns its standard output; false when it could not run.
bool runCommand(const std::string& command, std::string& output) {
  // popen runs the text through the shell. fgets keeps each line's newline, and a line longer than
  // the buffer's 511 characters arrives in pieces that join back up in output.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return false;
  }
  char buffer[512];
  output.clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
  }
  // Success needs the command's exit status 0; output may hold partial text even when this returns
  // false.
  return pclose(pipe) == 0;
}

TEST(ModuleFile, ExportsOnlyTheDescriptor) {
  std::string ignored;
  // command -v exits nonzero when nm is not found, so the test skips rather than fails.
  if (!runCommand("command -v nm", ignored)) {
    GTEST_SKIP() << "nm is not installed, so the module's exported symbols cannot be listed";
  }
  std::string listing;
  // Lists only the dynamic symbols the module itself defines, not those it imports; the path is
  // single-quoted for the shell.
  ASSERT_TRUE(runCommand(std::string("nm -D --defined-only '") + FLEXMORPH_MODULE_PATH + "'", listing)) << listing;
  // Lines read "address type name"; the name is the last field.
  std::set<std::string> defined;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // The name is whatever follows the last space, e.g. "0000000000004020 D _mod_descrip" gives
    // _mod_descrip. A line with no space is taken whole, and empty lines are skipped.
    const std::size_t blank = line.find_last_of(' ');
    if (!line.empty()) {
      defined.insert(blank == std::string::npos ? line : line.substr(blank + 1));
    }
  }
  // The set must hold the descriptor and nothing else.
  EXPECT_EQ(defined, std::set<std::string>{"_mod_descrip"}) << listing;
}

// The descriptor and its tables as the loaded library holds them: the
// pointers must be usable from outside the module before anything ran in it.
TEST(ModuleFile, DescriptorTablesReadFromTheLoadedLibrary) {
  ModuleFile file;
  const ModuleDescriptor* d = file.descriptor();
  // On null, dlerror gives the loader's reason.
  ASSERT_NE(d, nullptr) << dlerror();
  EXPECT_EQ(d->sysSync, 0x04121994u);
  EXPECT_EQ(d->sysVersion, 3u);
  EXPECT_EQ(d->sysMachine, 0x300u);
  ASSERT_NE(d->startup, nullptr);
  ASSERT_NE(d->shutdown, nullptr);

  // Each feature has a handler and an interface, both under the same server name.
  const struct {
    const char* className;
    const char* name;
  } expected[] = {{"DisplacementHandler", "Tavik_Flexwarp"},
                  {"DisplacementInterface", "Tavik_Flexwarp"},
                  {"CustomObjHandler", "Tavik_Bendrail"},
                  {"CustomObjInterface", "Tavik_Bendrail"}};
  // Every tag list holds these four tags in this order, then an entry with a null string and tag 0
  // at index 4.
  const std::uint32_t tagCodes[] = {0x409, 0x411, 0x10000, 0x40000};
  const ServerRecord* table = d->serverDefs;
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(table[i].className, nullptr);
    EXPECT_STREQ(table[i].className, expected[i].className);
    EXPECT_STREQ(table[i].name, expected[i].name);
    EXPECT_NE(table[i].activate, nullptr);
    const ServerTagInfo* tags = table[i].tagInfo;
    ASSERT_NE(tags, nullptr);
    for (std::size_t t = 0; t < std::size(tagCodes); ++t) {
      EXPECT_STREQ(tags[t].string, expected[i].name);  // the server name, never the user name
      EXPECT_EQ(tags[t].tag, tagCodes[t]);
    }
    EXPECT_EQ(tags[4].string, nullptr);
    EXPECT_EQ(tags[4].tag, 0u);
  }
  EXPECT_EQ(table[0].tagInfo, table[1].tagInfo);  // one list per feature
  EXPECT_EQ(table[2].tagInfo, table[3].tagInfo);
  // The server table ends with an all-null record at index 4.
  const ServerRecord& end = table[4];
  EXPECT_EQ(end.className, nullptr);
  EXPECT_EQ(end.name, nullptr);
  EXPECT_EQ(end.activate, nullptr);
  EXPECT_EQ(end.tagInfo, nullptr);
}

TEST_F(RealModuleTest, HostActivatesEveryServerInTableOrder) {
  EXPECT_EQ(host.module()->startupToken(), reinterpret_cast<void*>(4));
  // The host loaded all four servers in the order the table lists them, each usable; on failure
  // its problem text is shown.
  const std::vector<simhost::LoadedServer>& servers = host.module()->servers();
  ASSERT_EQ(servers.size(), 4u);
  const char* order[][2] = {{LWDISPLACEMENT_HCLASS, "Tavik_Flexwarp"},
                            {LWDISPLACEMENT_ICLASS, "Tavik_Flexwarp"},
                            {LWCUSTOMOBJ_HCLASS, "Tavik_Bendrail"},
                            {LWCUSTOMOBJ_ICLASS, "Tavik_Bendrail"}};
  for (std::size_t i = 0; i < servers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(servers[i].className, order[i][0]);
    EXPECT_EQ(servers[i].name, order[i][1]);
    EXPECT_TRUE(servers[i].usable) << servers[i].problem;
  }
}

// Host-owned records of one handler, every byte preset so that an untouched
// record can be told from a written one.
struct HandlerRecords {
  LWInstanceFuncs inst;
  LWItemFuncs item;
  LWRenderFuncs rend;
  LWCustomObjHandler handler;  // same shape as LWDisplacementHandler

  // Every byte is set to 0xA5, so any write by an activation shows. The handler's three sub-record
  // pointers are then aimed at this object's own records, which is the layout handed to activate.
  HandlerRecords() {
    std::memset(&inst, 0xA5, sizeof inst);
    std::memset(&item, 0xA5, sizeof item);
    std::memset(&rend, 0xA5, sizeof rend);
    std::memset(&handler, 0xA5, sizeof handler);
    handler.inst = &inst;
    handler.item = &item;
    handler.rend = &rend;
  }
  // Compares against a freshly preset copy: the sub-records byte for byte, but in handler only
  // evaluate, flags and inst. Handler's sub-record pointers differ between any two instances by
  // construction, so they cannot be compared byte for byte.
  bool untouched() const {
    const HandlerRecords fresh;
    return std::memcmp(&inst, &fresh.inst, sizeof inst) == 0 && std::memcmp(&item, &fresh.item, sizeof item) == 0 &&
           std::memcmp(&rend, &fresh.rend, sizeof rend) == 0 && handler.evaluate == fresh.handler.evaluate &&
           handler.flags == fresh.handler.flags && handler.inst == &inst;
  }
};

// Displacement activations are given LWCustomObjHandler storage, so the two records must be the
// same size.
static_assert(sizeof(LWCustomObjHandler) == sizeof(LWDisplacementHandler));

// Custom objects take 5 to 8, displacements 5 and 6: every generation's
// handler records the module reads right.
TEST(ModuleFile, HandlerActivationAcceptsTheVersionsItReads) {
  ModuleFile file;
  ASSERT_NE(file.descriptor(), nullptr);
  const ServerRecord* table = file.descriptor()->serverDefs;
  GlobalFunc global = &simhost::Host::global;

  // By table order, feature 0 is the displacement server and feature 1 the custom object. A return
  // of 1 refuses the version and must leave the records untouched; a return of 0 accepts it. The
  // displacement refuses 4 and 7 and accepts 6; the custom object refuses 4 and 9 and accepts 6
  // and 8.
  for (int feature = 0; feature < 2; ++feature) {
    const ServerRecord& record = table[feature * 2];  // the handler of each feature
    SCOPED_TRACE(record.name);
    for (int version : {4, feature == 0 ? 7 : 9}) {
      HandlerRecords records;
      EXPECT_EQ(record.activate(version, global, &records.handler, nullptr), 1) << version;
      EXPECT_TRUE(records.untouched()) << "version " << version << " wrote into the record";
    }
    for (int version : {6, feature == 0 ? 6 : 8}) {
      HandlerRecords newer;
      EXPECT_EQ(record.activate(version, global, &newer.handler, nullptr), 0) << version;
    }
    HandlerRecords records;
    ASSERT_EQ(record.activate(5, global, &records.handler, nullptr), 0);
    // An accepted version 5 record has its instance private pointer set to the global function
    // passed in.
    EXPECT_EQ(records.inst.priv, reinterpret_cast<void*>(global));
    const void* entries[] = {reinterpret_cast<const void*>(records.inst.create),
                             reinterpret_cast<const void*>(records.inst.destroy),
                             reinterpret_cast<const void*>(records.inst.copy),
                             reinterpret_cast<const void*>(records.inst.load),
                             reinterpret_cast<const void*>(records.inst.save),
                             reinterpret_cast<const void*>(records.inst.descln),
                             reinterpret_cast<const void*>(records.item.useItems),
                             reinterpret_cast<const void*>(records.item.changeID),
                             reinterpret_cast<const void*>(records.rend.init),
                             reinterpret_cast<const void*>(records.rend.cleanup),
                             reinterpret_cast<const void*>(records.rend.newTime),
                             reinterpret_cast<const void*>(records.handler.evaluate),
                             reinterpret_cast<const void*>(records.handler.flags)};
    // Any pointer field never written still holds the 0xA5 pattern, which fresh.inst.create shows,
    // so every entry must differ from it.
    const HandlerRecords fresh;
    const void* preset = reinterpret_cast<const void*>(fresh.inst.create);
    for (std::size_t e = 0; e < std::size(entries); ++e) {
      EXPECT_NE(entries[e], nullptr) << "entry " << e;
      EXPECT_NE(entries[e], preset) << "entry " << e << " left as it was";
    }
  }
}

// Interfaces take 4 and 5 on a host the module knows nothing of (4 is
// declined on 2020 and later hosts, tests/generations).
TEST(ModuleFile, InterfaceActivationAcceptsVersionsFourAndFive) {
  ModuleFile file;
  ASSERT_NE(file.descriptor(), nullptr);
  const ServerRecord* table = file.descriptor()->serverDefs;
  // The token is handed back to shutdown at the end of the test.
  void* token = file.descriptor()->startup();  // forgets the hosts of earlier tests
  int hostInstance = 0;
  for (int feature = 0; feature < 2; ++feature) {
    const ServerRecord& record = table[feature * 2 + 1];  // the interface of each feature
    SCOPED_TRACE(record.name);
    LWInterface refused;
    std::memset(&refused, 0xA5, sizeof refused);
    const LWInterface before = refused;
    // Versions 3 and 6 are refused with 1, and the record stays byte for byte as preset.
    for (int version : {3, 6}) {
      EXPECT_EQ(record.activate(version, &simhost::Host::global, &refused, nullptr), 1) << version;
      EXPECT_EQ(std::memcmp(&refused, &before, sizeof refused), 0);
    }

    LWInterface accepted;
    std::memset(&accepted, 0xA5, sizeof accepted);
    accepted.inst = &hostInstance;
    // Version 4 is accepted: inst keeps the host's value, panel and command are set to null, and
    // options gets a new, non-null entry.
    ASSERT_EQ(record.activate(4, &simhost::Host::global, &accepted, nullptr), 0);
    EXPECT_EQ(accepted.inst, &hostInstance);  // the host's field
    EXPECT_EQ(accepted.panel, nullptr);
    EXPECT_EQ(accepted.command, nullptr);
    EXPECT_NE(accepted.options, nullptr);
    EXPECT_NE(accepted.options, before.options);
    LWInterface newer;
    std::memset(&newer, 0xA5, sizeof newer);
    EXPECT_EQ(record.activate(5, &simhost::Host::global, &newer, nullptr), 0);
    // Version 5 gets the same options entry as version 4.
    EXPECT_EQ(newer.options, accepted.options);
  }
  file.descriptor()->shutdown(token);
}

}  // namespace
