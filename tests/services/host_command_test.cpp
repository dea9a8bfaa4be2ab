/*
 * Tests HostCommand, which finds the command interface through a host global function and sends
 * printf-style text to it, and commandSafeText, which blanks control bytes. The fixture offers
 * only the command service and binds a command object to FakeHost::global. sentText then takes the
 * one text the fake received since the last check. Cases cover each helper's text, the lookup
 * mode, decimal points under a comma locale, cutting item ids to 32 bits, very long output, names
 * that try to split commands, and the path where no service exists and nothing is formatted or
 * sent.
 */
#include "host/host_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "fake_host.h"
#include "simhost/comma_locale.h"

namespace {

// `host` is declared before `command`, so the fake exists before binding and is destroyed after
// the command object.
class HostCommandTest : public ::testing::Test {
 protected:
  HostCommandTest() {
    // The service is offered before bind, so bind's lookup, the only one LookupUsesModeZero sees,
    // finds it.
    host.offer(LWCOMMANDINTERFACE_GLOBAL, host.commandService());
    command.bind(&FakeHost::global);
  }

  // The one text the host received since the last call.
  std::string sentText() {
    // EXPECT rather than ASSERT lets the test go on; clearing means each check sees only the text
    // from the call just made.
    EXPECT_EQ(host.commands.size(), 1u);
    std::string text = host.commands.empty() ? std::string() : host.commands.back();
    host.commands.clear();
    return text;
  }

  FakeHost host;
  HostCommand command;
};

TEST_F(HostCommandTest, SendFormatsAndHandsTheTextToTheHost) {
  // %x with 0x1F gives lowercase "1f", and send answers the fake's commandResult, which starts at
  // 1; text() keeps the last formatted text.
  EXPECT_EQ(command.send("SelectItem %x", 0x1Fu), 1);
  EXPECT_EQ(sentText(), "SelectItem 1f");
  EXPECT_EQ(command.text(), "SelectItem 1f");

  // %f prints six decimals: 0.5 goes out as "0.500000".
  EXPECT_EQ(command.send("CreateKey %f", 0.5), 1);
  EXPECT_EQ(sentText(), "CreateKey 0.500000");

  // The host's answer is passed back unchanged.
  host.commandResult = 7;
  EXPECT_EQ(command.send("ClearSelected"), 7);
  EXPECT_EQ(sentText(), "ClearSelected");
}

// The only lookup is the one made by bind in the fixture constructor.
TEST_F(HostCommandTest, LookupUsesModeZero) {
  ASSERT_EQ(host.lookups.size(), 1u);
  EXPECT_EQ(host.lookups[0].first, "LW Command Interface");
  EXPECT_EQ(host.lookups[0].second, 0);
}

TEST_F(HostCommandTest, EveryHelperSendsItsCommandText) {
  // Rotation takes radians and sends degrees: halfPi becomes 90.000000 and -2 * halfPi becomes
  // -180.000000.
  const double halfPi = 1.5707963267948966;
  const struct {
    const char* name;
    std::function<int(HostCommand&)> call;
    const char* text;
  } cases[] = {
      {"selectItem", [](HostCommand& c) { return c.selectItem(itemIdFromValue(0x1F)); }, "SelectItem 1f"},
      {"selectItem, all 32 bits", [](HostCommand& c) { return c.selectItem(itemIdFromValue(0xFFFFFFFFu)); },
       "SelectItem ffffffff"},
      {"addToSelection", [](HostCommand& c) { return c.addToSelection(itemIdFromValue(0x10000003)); },
       "AddToSelection 10000003"},
      {"addNull", [](HostCommand& c) { return c.addNull("AnchorPoint"); }, "AddNull AnchorPoint"},
      {"parentItem", [](HostCommand& c) { return c.parentItem(itemIdFromValue(0xAB)); }, "ParentItem ab"},
      {"position", [](HostCommand& c) { return c.position(1.0, -2.5, 0.0); },
       "Position 1.000000 -2.500000 0.000000"},
      {"rotation in degrees", [=](HostCommand& c) { return c.rotation(halfPi, -2.0 * halfPi, 0.0); },
       "Rotation 90.000000 -180.000000 0.000000"},
      {"scale", [](HostCommand& c) { return c.scale(1.0, 2.0, 0.25); }, "Scale 1.000000 2.000000 0.250000"},
      {"createKey", [](HostCommand& c) { return c.createKey(0.5); }, "CreateKey 0.500000"},
      {"itemColor", [](HostCommand& c) { return c.itemColor(13); }, "ItemColor 13"},
      {"clearSelected", [](HostCommand& c) { return c.clearSelected(); }, "ClearSelected"},
      {"applyServer", [](HostCommand& c) { return c.applyServer("CustomObjHandler", "Tavik_Bendrail"); },
       "ApplyServer CustomObjHandler Tavik_Bendrail"},
      {"clone", [](HostCommand& c) { return c.clone(1); }, "Clone 1"},
      {"goToFrame", [](HostCommand& c) { return c.goToFrame(-3); }, "GoToFrame -3"},
  };
  // Each helper must send exactly one text and return the host's answer of 1.
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(testCase.call(command), 1);
    EXPECT_EQ(sentText(), testCase.text);
  }
}

// A host running with a decimal comma still reads its commands with points.
TEST_F(HostCommandTest, NumbersKeepTheirPointUnderACommaLocale) {
  const simhost::CommaDecimalLocale comma;
  // Without a comma locale the test would prove nothing, so it is skipped rather than passed.
  if (!comma.active()) GTEST_SKIP() << simhost::CommaDecimalLocale::kMissing;
  command.position(1.0, -2.5, 0.0);
  EXPECT_EQ(sentText(), "Position 1.000000 -2.500000 0.000000");
  // 1.5707963267948966 radians is sent as 90 degrees, with a point despite the locale.
  command.rotation(1.5707963267948966, 0.0, 0.0);
  EXPECT_EQ(sentText(), "Rotation 90.000000 0.000000 0.000000");
  command.scale(0.25, 1.0, 3.0);
  EXPECT_EQ(sentText(), "Scale 0.250000 1.000000 3.000000");
  command.createKey(0.5);
  EXPECT_EQ(sentText(), "CreateKey 0.500000");
}

TEST_F(HostCommandTest, IdentifiersUseOnlyTheLow32Bits) {
  // Runs only where pointers are wider than 32 bits. The id is 0xABCD00000000 | 0x2F; only the low
  // 32 bits, 0x2F, reach the text as "2f".
  if constexpr (sizeof(std::uintptr_t) > 4) {
    const auto wide = static_cast<std::uintptr_t>(0xABCDull << 32 | 0x2Full);
    command.selectItem(reinterpret_cast<LWItemID>(wide));
    EXPECT_EQ(sentText(), "SelectItem 2f");
  }
}

// %f writes 1e300 as 301 integer digits plus ".000000", so the two values alone pass 600
// characters; any fixed buffer that cut the text would fail the equality check.
TEST_F(HostCommandTest, HugeValuesAreNeverCut) {
  command.position(1e300, -1e300, 0.0);
  const std::string expected =
      "Position " + std::to_string(1e300) + " " + std::to_string(-1e300) + " " + std::to_string(0.0);
  EXPECT_GT(expected.size(), 600u);
  EXPECT_EQ(sentText(), expected);

  // A shorter command afterwards is not padded with the old text.
  command.createKey(1.0);
  EXPECT_EQ(sentText(), "CreateKey 1.000000");
}

// Newline, tab and CR become spaces so a name cannot begin a second command. Each of 0x01, 0x1F
// and 0x7F becomes one space, which gives three spaces after "AddNull ". Percent signs go out
// literally and high bytes are kept. An empty name leaves only the trailing space.
TEST_F(HostCommandTest, NamesCannotChangeWhatACommandMeans) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"a\nSelectItem 1", "AddNull a SelectItem 1"},
      {"tab\there\rcr", "AddNull tab here cr"},
      {"\x01\x1f\x7f", "AddNull    "},
      {"%s%n%x", "AddNull %s%n%x"},                     // text, never a format
      {"\x83\x58\x83\x76", "AddNull \x83\x58\x83\x76"},  // CP932 bytes stay
      {"", "AddNull "},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    command.addNull(testCase.name);
    EXPECT_EQ(sentText(), testCase.text);
  }
  // A null name is sent as empty text; a null first argument to applyServer leaves two spaces in a
  // row.
  command.addNull(nullptr);
  EXPECT_EQ(sentText(), "AddNull ");
  command.applyServer(nullptr, "a\nb");
  EXPECT_EQ(sentText(), "ApplyServer  a b");
}

// With no command service, available() is false, every call answers 0 and text() stays empty, so
// nothing is even formatted. An unbound object with no global function behaves the same way.
TEST(HostCommand, WithoutTheCommandInterfaceNothingIsFormattedOrSent) {
  FakeHost host;  // offers nothing
  HostCommand command(&FakeHost::global);
  EXPECT_FALSE(command.available());
  EXPECT_EQ(command.send("SelectItem %x", 0x1Fu), 0);
  EXPECT_EQ(command.addNull("x"), 0);
  EXPECT_EQ(command.applyServer("a", "b"), 0);
  EXPECT_EQ(command.createKey(0.5), 0);
  EXPECT_TRUE(command.text().empty());
  EXPECT_TRUE(host.commands.empty());

  HostCommand unbound;
  EXPECT_EQ(unbound.send("ClearSelected"), 0);
  EXPECT_TRUE(unbound.text().empty());
}

TEST(CommandSafeText, BlanksEveryControlByteAndKeepsTheRest) {
  std::string all;
  // Bytes 1 to 255; 0 is left out because it would end the C string.
  for (int byte = 1; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  const std::string safe = commandSafeText(all.c_str());
  // The lengths must match, so each byte maps to exactly one byte: only values below 0x20 and 0x7F
  // are blanked.
  ASSERT_EQ(safe.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto byte = static_cast<unsigned char>(all[i]);
    const char expected = byte < 0x20 || byte == 0x7F ? ' ' : all[i];
    EXPECT_EQ(safe[i], expected) << "byte " << static_cast<int>(byte);
  }
  EXPECT_EQ(commandSafeText(nullptr), "");
}

}  // namespace
