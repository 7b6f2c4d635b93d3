// The result table of a won hand as the server sends it, for the headless and the
// screenshot tests of the score sheet.
#pragma once

#include <cstdint>

#include "state/table_state.h"

// One seat's result record: rows 22..29 carry the magnitude, row 30 = 2 its minus sign.
inline void SetFinal(Integer s, std::int64_t score) {
  const std::uint64_t magnitude =
      score < 0 ? static_cast<std::uint64_t>(-score) : static_cast<std::uint64_t>(score);
  for (Integer r = 22; r <= 29; ++r)
    g_resultTab(s, r) = static_cast<Integer>((magnitude >> (8 * (r - 22))) & 0xFF);
  g_resultTab(s, 30) = score < 0 ? 2 : 1;
}

// The result table of won_hand.scn: the opposite seat wins on the left seat's discard of
// 南 with a mixed one-suit hand, a chase of 南风 and exposed 南风 and 西风, and its
// concealed kong of 西; the left seat pays the discard penalty and set two tiles aside;
// the right seat is the dealer with a flower; stake 100 coins; +800 for the winner, -500
// for the discarder, -150 for the others.
inline void FillWonHand() {
  for (Integer s = 0; s <= 3; ++s) {
    g_resultTab(s, 0) = 100;
    g_resultTab(s, 1) = 1;
  }
  g_huSeat = 2;
  g_resultTab(2, 5) = 0x04;
  g_resultTab(2, 8) = 1;
  g_resultTab(2, 10) = 2 + 4;
  g_resultTab(2, 56) = 2;
  g_resultTab(1, 9) = 2;
  g_resultTab(1, 14) = 1;
  g_resultTab(3, 12) = 1;
  g_resultTab(3, 17) = 1;
  const std::int64_t finals[4] = {-150, -500, 800, -150};
  for (Integer s = 0; s <= 3; ++s) {
    SetFinal(s, finals[s]);
    g_subTotal(s) = static_cast<Double>(finals[s] < 0 ? -finals[s] : finals[s]);
    custom(s).huTotal = static_cast<Double>(finals[s]);
  }
  g_mingGangNum = 1;
  g_mingGangKind(0, 2) = 3;
  g_mingGangTile(0) = 0x13;
}
