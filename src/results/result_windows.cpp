// Placeholders of the result windows' services until they land.
#include "results/result_windows.h"

void ShowPlayerOnResultWindows(Integer, long, const std::string&) {
  // PENDING: the picture into Score.Tou(seat) and Hero.Tou(seat), username into the
  // captions of Score.ID(seat) and Hero.ID(seat).
}

void ShowDetailOnResultWindows(Integer, Integer, long, const std::string&) {
  // PENDING: Score.Tou(seat).Tag = the avatar number as text; Hero.Tou(seat) gets the picture
  // touGifId; Hero.ID(seat).Caption = username.
}

void ClearResultWindows() {
  // PENDING: for k = 0..3: Hero.Tou(k) picture cleared, Hero.ID(k) = "", Hero.Num and
  // Hero.Grade(k) cleared, Hero.sumScore(k) = ""; Score.Tou(k) cleared, Score.ID(k) = "",
  // Score.State(k) and State(k + 4) cleared; both windows hidden.
}
