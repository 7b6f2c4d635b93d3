// The game code's rounding, out of line: its <cmath> stays out of the many files that
// include types.h.
#include "state/types.h"

#include <cmath>
#include <string>

namespace detail {

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) FailOverflow(std::to_string(x));
  double low = std::floor(x);
  double diff = x - low;
  if (diff > 0.5) return low + 1;
  if (diff < 0.5) return low;
  return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

}  // namespace detail
