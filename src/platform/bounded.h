// Arrays with explicit lower and upper bounds, checked on every access.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/failure.h"

namespace plat {

// Every failed subscript ends here, naming the index and both bounds: index 5 on a Bounded<T, 0,
// 3> fails with "subscript out of range: 5 not in 0..3".
[[noreturn]] inline void FailIndex(long index, long lo, long hi) {
  throw RuntimeFailure("subscript out of range: " + std::to_string(index) + " not in " +
                       std::to_string(lo) + ".." + std::to_string(hi));
}

// One dimension, indices Lo..Hi inclusive. Access is by operator(), as the game code writes
// it everywhere: custom(4), g_kouPai(s, i).
template <typename T, long Lo, long Hi>
class Bounded {
  // Hi equal to Lo gives a single element; Hi below Lo does not compile.
  static_assert(Hi >= Lo);

 public:
  static constexpr long kLower = Lo;
  static constexpr long kUpper = Hi;
  // Both ends count: bounds 1..15 give 15 slots.
  static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

  T& operator()(long i) { return data_[Slot(i)]; }
  const T& operator()(long i) const { return data_[Slot(i)]; }

  static bool InRange(long i) { return i >= Lo && i <= Hi; }
  void Fill(const T& v) { data_.fill(v); }
  // Raw() and the iterators are zero-based and skip the range check.
  std::array<T, kSize>& Raw() { return data_; }
  const std::array<T, kSize>& Raw() const { return data_; }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }
  bool operator==(const Bounded&) const = default;

 private:
  // The slot is i - Lo after the check: in a Bounded<T, 1, 4>, index 1 is slot 0 and index 4 is
  // slot 3.
  static std::size_t Slot(long i) {
    if (!InRange(i)) FailIndex(i, Lo, Hi);
    return static_cast<std::size_t>(i - Lo);
  }
  // Value-initialised, so numbers start at 0.
  std::array<T, kSize> data_{};
};

// Two dimensions, (Lo1..Hi1, Lo2..Hi2).
template <typename T, long Lo1, long Hi1, long Lo2, long Hi2>
class Bounded2 {
 public:
  // Both subscripts are checked: the row by the outer array and the column by the row itself.
  T& operator()(long i, long j) { return rows_(i)(j); }
  const T& operator()(long i, long j) const { return rows_(i)(j); }
  void Fill(const T& v) {
    for (auto& row : rows_)
      row.Fill(v);
  }
  Bounded<T, Lo2, Hi2>& Row(long i) { return rows_(i); }
  const Bounded<T, Lo2, Hi2>& Row(long i) const { return rows_(i); }
  bool operator==(const Bounded2&) const = default;

 private:
  Bounded<Bounded<T, Lo2, Hi2>, Lo1, Hi1> rows_{};
};

}  // namespace plat
