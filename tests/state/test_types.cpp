// The game code's arithmetic: rounding half to even, integer division and remainder, and
// overflow and division by zero as run-time failures.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "state/types.h"

namespace {

TEST(Types, FloatIntoIntegerRoundsHalfToEvenAndFailsOnOverflow) {
  struct Case {
    double in;
    std::optional<Integer> out;  // nullopt: overflow
  };
  const Case cases[] = {
      {2.5, 2},           {3.5, 4},       {-2.5, -2},     {-3.5, -4},       {0.5, 0},
      {-0.5, 0},          {1.4999, 1},    {2.5000001, 3}, {32767.4, 32767}, {32767.5, {}},
      {-32768.5, -32768}, {-32768.6, {}}, {NAN, {}},      {INFINITY, {}},
  };
  for (const auto& c : cases) {
    if (c.out) {
      EXPECT_EQ(RoundToInteger(c.in), *c.out) << c.in;
    } else {
      EXPECT_THROW(RoundToInteger(c.in), plat::RuntimeFailure) << c.in;
    }
  }
  // The same rule applies over 32 bits: 2147483647.5 rounds to 2147483648, one past the top.
  EXPECT_EQ(RoundToLong(2147483646.5), 2147483646);
  EXPECT_THROW(RoundToLong(2147483647.5), plat::RuntimeFailure);
}

// ToInteger, ToByte and ToLong narrow to signed 16-bit, 0 to 255 and signed 32-bit, and fail one
// step past either end.
TEST(Types, NarrowingFailsOutsideTheTargetRange) {
  EXPECT_EQ(ToInteger(-32768), -32768);
  EXPECT_THROW(ToInteger(32768), plat::RuntimeFailure);
  EXPECT_EQ(ToByte(255), 255);
  EXPECT_THROW(ToByte(256), plat::RuntimeFailure);
  EXPECT_THROW(ToByte(-1), plat::RuntimeFailure);
  EXPECT_EQ(ToLong(-2147483648LL), INT32_MIN);
  EXPECT_THROW(ToLong(2147483648LL), plat::RuntimeFailure);
}

// IntDiv truncates toward zero and Mod keeps the dividend's sign, so Mod(-2, 146) stays -2. A zero
// divisor fails, and so does INT32_MIN / -1, because 2147483648 does not fit.
TEST(Types, DivisionTruncatesAndTheRemainderKeepsTheDividendsSign) {
  EXPECT_EQ(Mod(-2, 146), -2);
  EXPECT_EQ(Mod(7, -3), 1);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntDiv(7, -2), -3);
  EXPECT_THROW(Mod(1, 0), plat::RuntimeFailure);
  EXPECT_THROW(IntDiv(1, 0), plat::RuntimeFailure);
  EXPECT_THROW(IntDiv(INT32_MIN, -1), plat::RuntimeFailure);
}

}  // namespace
