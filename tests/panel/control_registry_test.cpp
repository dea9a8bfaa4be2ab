/*
 * Checks how a control registry picks a factory for a type code, using small factories that record
 * which entry served each creation. fill copies a table up to its first zero code, create looks
 * the code up and calls the entry's factory with the global function, and an unmatched code throws
 * a runtime_error. The last two tests check the module's own registry, which is already filled
 * when the tests start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "box_control.h"
#include "panel/control_registry.h"
#include "panel/control_table.h"
#include "panel/standard_control.h"

namespace {

using panel_fake::BoxControl;

// Factories that say which entry served a creation.
int lastFactory = 0;
// Set only by first, so a test can check that create hands its global-function argument through to
// the factory.
GlobalFunc lastGlobal = nullptr;
Control* first(GlobalFunc global) {
  lastFactory = 1;
  lastGlobal = global;
  return new BoxControl();
}
Control* second(GlobalFunc) {
  lastFactory = 2;
  return new BoxControl();
}
// Stands for a factory whose allocation fails: the registry must pass the null on without
// throwing.
Control* outOfMemory(GlobalFunc) { return nullptr; }
void* someGlobal(const char*, int) { return nullptr; }

// Gives the thrown message, or "no error" if create succeeded; the unique_ptr frees any control
// that was made.
std::string creationError(const ControlRegistry& registry, int code) {
  try {
    std::unique_ptr<Control>(registry.create(code, nullptr));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST(ControlRegistry, StandardBitSelectsTheStandardEntryAndOtherCodesMatchWhole) {
  const ControlRegistry::Entry table[] = {
      {0x20000007, first}, {0x10000000, second}, {0x20000007, second}, {0, nullptr}, {0x20000005, first}};
  ControlRegistry registry;
  registry.fill(table);
  // Five entries are listed, but the fourth has code 0, so only the three in front of it are kept.
  ASSERT_EQ(registry.entries().size(), 3u) << "the table ends at the first code 0";

  struct Case {
    int code;
    int factory;
  };
  // Any code with the 0x10000000 bit, including 0x30000000 which also has other high bits, goes to
  // the 0x10000000 entry. Other codes must match an entry exactly, and the earlier of the two
  // 0x20000007 entries wins.
  const Case cases[] = {
      {0x10000000, 2}, {0x10010001, 2}, {0x11120105, 2}, {0x1fffffff, 2}, {0x30000000, 2},  // any code with the bit
      {0x20000007, 1},                                                                      // first match wins
  };
  for (const Case& c : cases) {
    lastFactory = 0;
    std::unique_ptr<Control> control(registry.create(c.code, &someGlobal));
    EXPECT_NE(control, nullptr) << std::hex << c.code;
    EXPECT_EQ(lastFactory, c.factory) << std::hex << c.code;
  }
  // Cleared first so that the check below cannot pass on a value left over from the loop.
  lastGlobal = nullptr;
  std::unique_ptr<Control>(registry.create(0x20000007, &someGlobal));
  EXPECT_EQ(lastGlobal, &someGlobal) << "the factory gets the global function";
}

TEST(ControlRegistry, UnregisteredCodesRaiseTheErrorText) {
  const ControlRegistry::Entry table[] = {{0x10000000, second}, {0x20000007, first}, {0, nullptr}};
  ControlRegistry registry;
  registry.fill(table);
  // 0x20000005 was in an earlier table but is absent here, and 0x20000008 lies next to a listed
  // code: only an exact match counts.
  for (const int code : {0x20000005, 0x20000006, 0x20000007 + 1, 0x00000001, 0x0fffffff}) {
    EXPECT_EQ(creationError(registry, code), "None Register Control") << std::hex << code;
  }
  EXPECT_EQ(creationError(ControlRegistry{}, 0x10000000), "None Register Control") << "an empty registry serves nothing";
}

TEST(ControlRegistry, FillReplacesTheEntriesAndClearEmpties) {
  const ControlRegistry::Entry one[] = {{0x20000007, first}, {0, nullptr}};
  const ControlRegistry::Entry other[] = {{0x20000005, second}, {0, nullptr}};
  ControlRegistry registry;
  registry.fill(one);
  registry.fill(other);
  // The second fill drops what the first one registered, rather than adding to it.
  EXPECT_EQ(creationError(registry, 0x20000007), "None Register Control");
  EXPECT_EQ(creationError(registry, 0x20000005), "no error");
  registry.clear();
  EXPECT_TRUE(registry.empty());
  EXPECT_EQ(creationError(registry, 0x20000005), "None Register Control");
}

TEST(ControlRegistry, FactoryThatCannotAllocateGivesNullWithoutError) {
  const ControlRegistry::Entry table[] = {{0x20000005, outOfMemory}, {0, nullptr}};
  ControlRegistry registry;
  registry.fill(table);
  // A null result comes back as it is, and no "None Register Control" error is thrown.
  EXPECT_EQ(registry.create(0x20000005, nullptr), nullptr);
}

// The module's registry is complete as soon as the library is loaded.
TEST(ModuleControlRegistry, FilledAtLoadWithTheStandardControls) {
  const ControlRegistry& registry = moduleControlRegistry();
  ASSERT_FALSE(registry.empty());
  // Each of these codes has the 0x10000000 bit, so each one is served by the standard entry and
  // yields a StandardControl.
  for (const int code : {0x10000000, 0x10010003, 0x10070109, 0x11030202}) {
    std::unique_ptr<Control> control(registry.create(code, nullptr));
    EXPECT_NE(dynamic_cast<StandardControl*>(control.get()), nullptr) << std::hex << code;
  }
  // A self-drawn code the table never lists.
  EXPECT_EQ(creationError(registry, 0x20000003), "None Register Control");
}

TEST(ModuleControlRegistry, TableKeepsTheToolkitOrder) {
  // Codes the table may hold, in the only order they may stand.
  const int order[] = {0x20000007, 0x10000000, 0x20000006, 0x2000000b, 0x20000002,
                       0x20001001, 0x20000008, 0x2000000a, 0x20000005};
  std::size_t next = 0;
  // Walks forward through order to find each entry's code. Because next only moves forward and
  // steps past the match, the entries must keep this order, and each code may appear at most once.
  for (const ControlRegistry::Entry& entry : moduleControlRegistry().entries()) {
    while (next < std::size(order) && order[next] != entry.typeCode) ++next;
    ASSERT_LT(next, std::size(order)) << "code out of order or unknown: " << std::hex << entry.typeCode;
    EXPECT_NE(entry.factory, nullptr);
    ++next;
  }
}

}  // namespace
