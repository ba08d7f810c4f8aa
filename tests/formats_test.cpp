/*
 * Checks the number texts of the report: thousands grouping, ratings, lengths, money, counts and
 * averages. Each test runs a table of inputs and expected strings through one function, and the
 * length test adds a sweep over the whole 16-bit range against integer arithmetic. The fixture
 * sets the shared DecimalSeparator to a point before each test and restores it afterwards. Tests
 * that depend on the separator switch it to a comma midway and run their table again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "browser/report/formats.h"
#include "platform/sysutils.h"

namespace {

// Pins the locale's decimal separator for the test and puts the program's back after it.
class Formats : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DecimalSeparator;
    DecimalSeparator = '.';
  }
  // Runs even after a failed assertion, so a test may leave the separator at a comma without
  // affecting the next one.
  void TearDown() override { DecimalSeparator = saved_; }

 private:
  char saved_ = '.';
};

// The nearest whole foot, in integers: m * 3.28 = m * 328 / 100.
std::int64_t ExactFeet(std::int64_t metres) { return (metres * 328 + 50) / 100; }

}  // namespace

TEST_F(Formats, AddThousandsSeparatorsGroupsByThreeFromTheRight) {
  struct TCase {
    const char* Text;
    const char* Grouped;
  };
  const std::vector<TCase> cases = {
      {"", ""},
      {"7", "7"},
      {"12", "12"},
      {"123", "123"},
      {"1234", "1,234"},
      {"12345", "12,345"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"12345678", "12,345,678"},
      {"1234567890", "1,234,567,890"},
      {"0", "0"},
      {"1000", "1,000"},
  };
  for (const TCase& c : cases) EXPECT_EQ(AddThousandsSeparators(c.Text), c.Grouped) << c.Text;
}

// The sign must not count as a digit: "-123456" has seven characters, and grouping all of them
// would give "-,123,456".
TEST_F(Formats, AddThousandsSeparatorsKeepsTheMinusSignOutOfTheGroups) {
  struct TCase {
    const char* Text;
    const char* Grouped;
  };
  const std::vector<TCase> cases = {
      {"-5", "-5"},
      {"-500", "-500"},
      {"-5000", "-5,000"},
      {"-123456", "-123,456"},
      {"-1234567", "-1,234,567"},
      {"-214748364", "-214,748,364"},
      {"-", "-"},
  };
  for (const TCase& c : cases) EXPECT_EQ(AddThousandsSeparators(c.Text), c.Grouped) << c.Text;
}

// The input is in tenths, so the second decimal is always zero: 65 becomes 6.5 and is shown as
// "6.50".
TEST_F(Formats, RatingTextHasTwoDecimalsInTheLocaleSeparator) {
  struct TCase {
    std::uint8_t Tenths;
    const char* Point;
    const char* Comma;
  };
  const std::vector<TCase> cases = {
      {0, "0.00", "0,00"},     {1, "0.10", "0,10"},     {25, "2.50", "2,50"},   {40, "4.00", "4,00"},
      {65, "6.50", "6,50"},    {99, "9.90", "9,90"},    {100, "10.00", "10,00"}, {123, "12.30", "12,30"},
      {255, "25.50", "25,50"},
  };
  // The cast makes a failure print the number; a std::uint8_t would be streamed as a character.
  for (const TCase& c : cases) EXPECT_EQ(RatingText(c.Tenths), c.Point) << int(c.Tenths);
  DecimalSeparator = ',';
  for (const TCase& c : cases) EXPECT_EQ(RatingText(c.Tenths), c.Comma) << int(c.Tenths);
}

// Feet are metres times 3.28, rounded to a whole number and then grouped; 65535 gives 214954.8 and
// so "214,955". The metres are grouped separately.
TEST_F(Formats, LengthTextInFeetAndMetres) {
  struct TCase {
    std::uint16_t Metres;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {0, "0 ft, (0 meters)"},
      {1, "3 ft, (1 meters)"},  // 3.28 rounds down
      {2, "7 ft, (2 meters)"},  // 6.56 rounds up
      {25, "82 ft, (25 meters)"},
      {100, "328 ft, (100 meters)"},
      {305, "1,000 ft, (305 meters)"},  // 1000.4
      {628, "2,060 ft, (628 meters)"},
      {1000, "3,280 ft, (1,000 meters)"},
      {1420, "4,658 ft, (1,420 meters)"},
      {65535, "214,955 ft, (65,535 meters)"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LengthText(c.Metres), c.Text) << c.Metres;
  // No decimals and "," groups whatever the locale.
  DecimalSeparator = ',';
  for (const TCase& c : cases) EXPECT_EQ(LengthText(c.Metres), c.Text) << c.Metres;
}

TEST_F(Formats, LengthTextRoundsEveryLengthToTheNearestFoot) {
  // The counter is wider than the argument, because a 16-bit one would wrap from 65535 to 0 and
  // the loop would not end.
  for (std::uint32_t m = 0; m <= 65535; ++m) {
    // For 2 metres the integer form gives (656 + 50) / 100 = 7. An exact half foot cannot occur,
    // since metres * 328 is even and never leaves 50 over a multiple of 100, so the direction of
    // rounding ties does not matter.
    const std::string expected = AddThousandsSeparators(IntToStr(ExactFeet(m))) + " ft, (" +
                                 AddThousandsSeparators(IntToStr(m)) + " meters)";
    // Stops at the first mismatch, which avoids thousands of failures from a single rounding
    // error.
    ASSERT_EQ(LengthText(static_cast<std::uint16_t>(m)), expected);
  }
}

// Amounts are in tenths and the last digit is dropped, not rounded: -12345 becomes -1234 and then
// "-1,234". Values from -9 to -1 must give "0" without a minus sign, and the smallest 32-bit value
// must survive without overflow.
TEST_F(Formats, MoneyTextIsWholeDollarsTruncatedTowardZero) {
  struct TCase {
    std::int32_t Tenths;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {0, "0"},
      {-5, "0"},
      {9, "0"},
      {-9, "0"},
      {10, "1"},
      {-10, "-1"},
      {99, "9"},
      {12345, "1,234"},
      {-12345, "-1,234"},
      {100000, "10,000"},
      {-5000, "-500"},
      {-50000, "-5,000"},
      {1234567, "123,456"},
      {std::numeric_limits<std::int32_t>::max(), "214,748,364"},
      {std::numeric_limits<std::int32_t>::min(), "-214,748,364"},
  };
  for (const TCase& c : cases) EXPECT_EQ(MoneyText(c.Tenths), c.Text) << c.Tenths;
}

TEST_F(Formats, GroupedTextPutsSeparatorsIntoACount) {
  struct TCase {
    std::int64_t Value;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {0, "0"}, {65, "65"}, {999, "999"}, {1000, "1,000"}, {2775, "2,775"}, {12345, "12,345"}, {-1200, "-1,200"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GroupedText(c.Value), c.Text) << c.Value;
}

TEST_F(Formats, AverageRatingNotationOfThePlatform) {
  // Park averages are hundredths written with precision 7 and two decimals.
  struct TCase {
    int Hundredths;
    const char* Point;
    const char* Comma;
  };
  const std::vector<TCase> cases = {{635, "6.35", "6,35"}, {0, "0.00", "0,00"}, {1, "0.01", "0,01"}, {2550, "25.50", "25,50"}};
  // Dividing by 100.0 keeps the fraction; an integer divisor would turn 635 into 6 before it is
  // formatted.
  for (const TCase& c : cases) EXPECT_EQ(FloatToStrFixed(c.Hundredths / 100.0, 7, 2), c.Point) << c.Hundredths;
  DecimalSeparator = ',';
  for (const TCase& c : cases) EXPECT_EQ(FloatToStrFixed(c.Hundredths / 100.0, 7, 2), c.Comma) << c.Hundredths;
}
