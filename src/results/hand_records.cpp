// The hand record file.
#include "results/hand_records.h"

void SaveJuInfo(Integer) {
  // PENDING: section "juNum:" & n of info.vx in the program folder from g_juPlayer and the
  // Score window's eight lists (lines, counts, colours); nothing for n = 0.
}
