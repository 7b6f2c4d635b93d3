// Placeholders of the result windows' services until they land.
#include "results/result_windows.h"

void ShowPlayerOnResultWindows(Integer, long, const std::string&) {
  // PENDING: the picture into Score.Tou(seat) and Hero.Tou(seat), username into the
  // captions of Score.ID(seat) and Hero.ID(seat).
}
