// Numbers read from text by their rules, and numbers written as text. The tables put the
// same awkward texts (signs, blanks, points, trailing text, overlong digits) through each
// rule, because the rules differ exactly there.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "services/text_numbers.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A 1 followed by 400 zeros is larger than the largest double, so it reads as infinity.
const std::string kOverlong = "1" + std::string(400, '0');     // beyond a double
// A 1 after 400 zeros past the point is smaller than the least double, so it reads as 0.
const std::string kTiny = "0." + std::string(400, '0') + "1";  // below a double's least
// Twenty nines is more than a 32-bit or 64-bit integer holds.
const std::string kBeyondLong = "99999999999999999999";        // 20 digits

// WholeNumber accepts spaces around an optional sign placed directly before the digits, with at
// most one point and at least one digit in all. Anything else gives no value: an exponent, hex, a
// comma, a tab or trailing text. Overflow gives infinity rather than no value.
TEST(TextNumbers, WholeNumberWantsNothingButANumberAndBlanks) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"  12  ", 12},
      {"+1.5", 1.5},
      {"-0.25", -0.25},
      {"7.", 7},
      {".5", 0.5},
      {"-.5", -0.5},
      {"007", 7},
      {kOverlong, kInf},
      {"-" + kOverlong, -kInf},
      {kTiny, 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"12abc", std::nullopt},
      {"1e5", std::nullopt},
      {"0x1A", std::nullopt},
      {"1,5", std::nullopt},
      {"\t12", std::nullopt},  // only the space is a blank
      {"12\t", std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace is cut to 20 characters, so the overlong cases stay readable when they fail.
    SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\"");
    EXPECT_EQ(WholeNumber(c.text), c.value);
  }
}

// LeadingNumber skips spaces and reads the longest number at the start, ignoring the rest. With no
// number there it returns 0, never a failure. "1e5" reads as 1 because exponents are not taken,
// and "1.2.3" stops at the second point.
TEST(TextNumbers, LeadingNumberReadsWhatTheTextStartsWith) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"12", 12}, {"12abc", 12}, {"  -3.5x", -3.5}, {"+2", 2},     {"1.2.3", 1.2},
      {"1e5", 1}, {"1 2", 1},    {"7.", 7},         {"-.5", -0.5}, {kOverlong + "x", kInf},
      {kTiny, 0}, {"", 0},       {"   ", 0},        {"abc", 0},    {"+", 0},
      {"-.x", 0}, {"\t5", 0},    {"- 5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\"");
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
}

// LeadingInteger skips spaces, takes an optional minus and digits, and stops at the first other
// character, so "20.9" gives 20. A plus, a tab, a leading letter or a value beyond range in either
// sign gives 0.
TEST(TextNumbers, LeadingIntegerTakesAMinusButNoPlusOrPoint) {
  struct Case {
    std::string text;
    long value;
  };
  const Case cases[] = {
      {"20", 20},       {"  20", 20},
      {"20abc", 20},    {"0020", 20},
      {"20.9", 20},     {"-20", -20},
      {"+20", 0},       {"", 0},
      {"   ", 0},       {"-", 0},
      {"\t20", 0},      {"x20", 0},
      {kBeyondLong, 0}, {"-" + kBeyondLong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(LeadingInteger(c.text), c.value);
  }
}

// The whole text must be an optional minus followed by digits. Leading zeros are allowed, but
// spaces, a plus, a point, trailing text or an out-of-range value give no value.
TEST(TextNumbers, WholeIntegerRefusesBlanksSignsAndTrailingText) {
  struct Case {
    std::string text;
    std::optional<long> value;
  };
  const Case cases[] = {
      {"137", 137},         {"0", 0},
      {"-5", -5},           {"007", 7},
      {"", std::nullopt},   {" 5", std::nullopt},
      {"5 ", std::nullopt}, {"+5", std::nullopt},
      {"5x", std::nullopt}, {"5.0", std::nullopt},
      {"-", std::nullopt},  {kBeyondLong, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(WholeInteger(c.text), c.value);
  }
}

// Leading zeros count toward maxDigits: "007" fits 3, but "0255" has four digits and fails. Signs,
// spaces and letters all fail, so a result is never negative.
TEST(TextNumbers, DigitsValueWantsOnlyDigitsUpToTheirCount) {
  struct Case {
    std::string text;
    std::size_t maxDigits;
    std::optional<long> value;
  };
  const Case cases[] = {
      {"7", 1, 7},
      {"255", 3, 255},
      {"007", 3, 7},
      {"9999", 4, 9999},
      {"999999999", 9, 999999999},
      {"0255", 3, std::nullopt},
      {"12", 1, std::nullopt},
      {"", 3, std::nullopt},
      {"-1", 3, std::nullopt},
      {"+1", 3, std::nullopt},
      {" 1", 3, std::nullopt},
      {"1a", 3, std::nullopt},
      {"１", 3, std::nullopt},  // a full-width digit is not an ASCII one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.maxDigits));
    EXPECT_EQ(DigitsValue(c.text, c.maxDigits), c.value);
  }
}

// Whole values below 1e15 are written in full. From 1e15 on, the exponent form with 15 significant
// digits is used, so 18446744073709551615 becomes 1.84467440737096E+19. Fractions such as 1.5 keep
// their decimals.
TEST(TextNumbers, NumberTextWritesWholeNumbersInFullBelow1e15) {
  struct Case {
    Double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-5, "-5"},
      {123456789012, "123456789012"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {18446744073709551615.0, "1.84467440737096E+19"},  // the largest coin count a frame holds
      {1.5, "1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

}  // namespace
