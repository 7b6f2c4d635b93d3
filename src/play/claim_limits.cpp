// The claim limits and the hand lock.
#include "play/claim_limits.h"

#include <cstdlib>
#include <utility>

#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Tiles are compared by their low byte: marker bits never take part.
Integer Code(Integer tile) {
  return static_cast<Integer>(tile & 255);
}

// Only the concealed slots from handStart to handStart + sum - 1 are touched; meld pictures keep
// their state.
void LockHand(bool enabled) {
  const HandInfo& own = custom(0);
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i)
    MainForm().MJ_Image(own.mj(i).image).SetEnabled(enabled);
}

}  // namespace

bool CheckPengLimit() {
  const Integer t = Code(g_curPai);
  int usable = 0;
  // All 21 kou entries are scanned regardless of g_kouTotalNum, and only free entries matching the
  // tile code count.
  for (Integer i = 0; i <= 20; ++i) {
    if (Code(g_kouPai(0, i)) == t && g_kouFree(i)) ++usable;
  }
  switch (custom(0).sum) {
    case 2:
      return usable >= 1;
    case 1:
      return usable >= 2;
    default:
      return false;
  }
}

bool CheckChiLimit() {
  const HandInfo& own = custom(0);
  Integer a = Code(g_curPai);
  Integer b = Code(own.mj(own.handStart).pai);
  if (g_kouTotalNum(0) > 0 && own.sum == 2) {
    Integer c = Code(own.mj(own.handStart + 1).pai);
    // The three swaps sort the tiles so that a >= b >= c, and a - c is their span. For example,
    // with a current tile of 5 and a row of 4 and 6, the span is 6 - 4 = 2, which bars the chow.
    if (a < b) std::swap(a, b);
    if (a < c) std::swap(a, c);
    if (b < c) std::swap(b, c);
    return a - c == 2;
  }
  // With one concealed tile a rank gap of at most 2 bars the chow, for example 5 against 7. Any
  // other case falls through to the empty-row test.
  if (g_kouTotalNum(0) > 0 && own.sum == 1) return std::abs(a - b) <= 2;
  return own.sum == 0;
}

void DisableHand() {
  LockHand(false);
}

void EnableHand() {
  LockHand(true);
}
