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

// A short hand the left seat wins on the own seat's discard of 红中: stake 100 coins, the
// winner's all-pongs hand with a chase of 红中 and exposed 发财 and 红中, its kong of 5万,
// the right seat the dealer; +900 for the winner, -500 for the discarder, -200 for the
// others.
inline void FillWonHand() {
  for (Integer s = 0; s <= 3; ++s) {
    g_resultTab(s, 0) = 100;
    g_resultTab(s, 1) = 1;
  }
  g_huSeat = 1;
  g_resultTab(1, 5) = 0x02;
  g_resultTab(1, 8) = 1;
  g_resultTab(1, 10) = 16 + 32;
  g_resultTab(1, 59) = 2;
  g_resultTab(3, 17) = 1;
  g_resultTab(0, 14) = 1;
  const std::int64_t finals[4] = {-500, 900, -200, -200};
  for (Integer s = 0; s <= 3; ++s) {
    SetFinal(s, finals[s]);
    g_subTotal(s) = static_cast<Double>(finals[s] < 0 ? -finals[s] : finals[s]);
    custom(s).huTotal = static_cast<Double>(finals[s]);
  }
  g_mingGangNum = 1;
  g_mingGangKind(0, 1) = 1;
  g_mingGangTile(0) = 0x45;
}
