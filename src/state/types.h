// The game code's value types and the arithmetic rules that go with them: 16-bit Integer,
// 32-bit Long, Booleans kept in Integers as -1/0, rounding half to even, integer division
// and remainder, and overflow and division by zero as run-time failures.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/failure.h"

using Integer = std::int16_t;
using Long = std::int32_t;
using Byte = std::uint8_t;
using Single = float;
using Double = double;

// A Boolean kept in an Integer: True is -1, False 0.
constexpr Integer TRUE16 = -1;
constexpr Integer FALSE16 = 0;

namespace detail {

[[noreturn]] inline void FailOverflow(const std::string& what) {
  throw plat::RuntimeFailure("overflow: " + what);
}

// Nearest whole number, halves to the even one; NaN and infinities fail.
double RoundHalfEven(double x);

template <typename T>
T Narrow(long long v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
    FailOverflow(std::to_string(v));
  return static_cast<T>(v);
}

template <typename T>
T RoundTo(double x) {
  double r = RoundHalfEven(x);
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    FailOverflow(std::to_string(x));
  return static_cast<T>(r);
}

}  // namespace detail

// A floating-point value stored into an integer: rounded half to even, overflow fails.
inline Integer RoundToInteger(double x) {
  return detail::RoundTo<Integer>(x);
}
inline Long RoundToLong(double x) {
  return detail::RoundTo<Long>(x);
}

// An integer stored into a narrower integer: overflow fails.
inline Integer ToInteger(long long v) {
  return detail::Narrow<Integer>(v);
}
inline Byte ToByte(long long v) {
  return detail::Narrow<Byte>(v);
}
inline Long ToLong(long long v) {
  return detail::Narrow<Long>(v);
}

// The game code's integer division (\) truncates toward zero and its remainder (Mod)
// keeps the dividend's sign: -2 Mod 146 is -2. Both are C++'s / and % on integers, with a zero
// divisor and an overflowing quotient turned into run-time failures.
inline Long IntDiv(long long a, long long b) {
  if (b == 0) throw plat::RuntimeFailure("division by zero");
  return ToLong(a / b);
}
inline Long Mod(long long a, long long b) {
  if (b == 0) throw plat::RuntimeFailure("division by zero");
  return ToLong(a % b);
}
