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

// The result table of won_hand.scn: the left seat wins on the opposite seat's discard of
// 7筒 after a pong of 中 and a kong of 5万, with a plain win, a chase of 东风 and an
// exposed 红中; the right seat is the dealer; stake 100 coins; +600 for the winner, -400
// for the discarder, -100 for the others.
inline void FillWonHand() {
  for (Integer s = 0; s <= 3; ++s) {
    g_resultTab(s, 0) = 100;
    g_resultTab(s, 1) = 1;
  }
  g_huSeat = 1;
  g_resultTab(1, 5) = 0x40;
  g_resultTab(1, 8) = 1;
  g_resultTab(1, 10) = 16;
  g_resultTab(1, 55) = 2;
  g_resultTab(2, 14) = 1;
  g_resultTab(3, 17) = 1;
  const std::int64_t finals[4] = {-100, 600, -400, -100};
  for (Integer s = 0; s <= 3; ++s) {
    SetFinal(s, finals[s]);
    g_subTotal(s) = static_cast<Double>(finals[s] < 0 ? -finals[s] : finals[s]);
    custom(s).huTotal = static_cast<Double>(finals[s]);
  }
  g_mingGangNum = 1;
  g_mingGangKind(0, 1) = 1;
  g_mingGangTile(0) = 0x45;
}
