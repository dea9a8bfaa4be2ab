// Numbers of settings lines and host commands: written as the C locale's
// "%f" writes them and read as its strtod and strtol read them, whatever the
// process locale, so that saved scenes read back exactly as before.

#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "line_host.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "simhost/comma_locale.h"

namespace {

std::string printfFixed(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::vector<double> sampleValues() {
  std::vector<double> values = {0.0, -0.0, 0.5, -2.5, 1e-7, 5e-7, -4.9999995e-7, 0.1, 123456.0000005,
                                1e300, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::nan("")};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 40);
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(unit(rng), exponent(rng)));
  return values;
}

TEST(NumberText, FixedTextIsTheCLocalesPercentF) {
  for (double value : sampleValues()) {
    EXPECT_EQ(fixedText(value), printfFixed(value)) << value;
  }
}

TEST(NumberText, ReadsAsTheCLocalesConversions) {
  const struct {
    const char* text;
    std::int32_t integer;
    double real;
    std::size_t used;  // bytes the real conversion takes
  } cases[] = {
      {"  \t12.5e1x", 12, 125.0, 9},
      {"+7", 7, 7.0, 2},
      {"-0.000000", 0, -0.0, 9},
      {"+-3", 0, 0.0, 0},
      {".5", 0, 0.5, 2},
      {"5.", 5, 5.0, 2},
      {"1e", 1, 1.0, 1},
      {"0x1.8p1", 0, 3.0, 7},
      {"0xg", 0, 0.0, 1},
      {"-2147483648", INT32_MIN, -2147483648.0, 11},
      {"2147483648", INT32_MAX, 2147483648.0, 10},
      {"12345678901234", INT32_MAX, 12345678901234.0, 14},
      {"-99999999999999999999999", INT32_MIN, -1e23, 24},
      {"1e400", 1, 0.0, 5},
      {"nan", 0, 0.0, 3},
      {"-", 0, 0.0, 0},
      {"", 0, 0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* end = nullptr;
    EXPECT_EQ(parseInt32(c.text), c.integer);
    const double real = parseReal(c.text, &end);
    EXPECT_EQ(real, c.real);
    EXPECT_EQ(std::signbit(real), std::signbit(c.real));
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used);
  }
  for (double value : sampleValues()) {
    if (!std::isfinite(value)) continue;
    // What the writer wrote reads back as the C library reads it.
    const std::string text = fixedText(value);
    EXPECT_EQ(parseReal(text.c_str()), std::strtod(text.c_str(), nullptr)) << text;
  }
}

// A host running with a decimal comma: the lines and their values stay those of the C locale.
TEST(NumberText, ACommaLocaleChangesNeitherTheTextNorWhatIsRead) {
  const simhost::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << simhost::CommaDecimalLocale::kMissing;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%f", 0.5);
  ASSERT_STREQ(shown, "0,500000") << "the locale " << comma.name() << " is in force";

  SavedLines saved;
  SettingsWriter writer;
  writer.begin(&saved.state);
  writer.realLine("rotate", -1.25);
  const double vector[3] = {0.5, -2.0, 1e-3};
  writer.arrayLine("pos", vector, 3);
  EXPECT_EQ(saved.lines, (std::vector<std::string>{"rotate : -1.250000", "pos : [3] : 0.500000,-2.000000,0.001000,"}));

  LinesToLoad host(saved.lines);
  SettingsReader reader;
  reader.begin(&host.state);
  ASSERT_TRUE(reader.nextLine());
  EXPECT_EQ(reader.realValue(), -1.25);
  ASSERT_TRUE(reader.nextLine());
  double read[3] = {};
  ASSERT_EQ(reader.array(read, 3), 3);
  EXPECT_EQ(read[0], 0.5);
  EXPECT_EQ(read[2], 1e-3);
  EXPECT_EQ(parseReal("2,5"), 2.0) << "a comma is not a decimal mark in settings text";
}

}  // namespace
