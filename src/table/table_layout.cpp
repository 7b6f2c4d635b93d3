// Placeholders of the table layout's services until it lands.
#include "table/table_layout.h"

void ShowWindDraw(Integer) {
  // PENDING: g_wavePath(3) when the effects switch is on; MJ_Image(0..3) side by side in the
  // middle of Pic1 as standing backs, 0.5 s blocking, the one at Int(Rnd * 4) turned to
  // picture 147 - windIndex, 0.5 s blocking, the four hidden.
}

void ShowZhiNan() {
  // PENDING: custom(0).seat = 1 when it is 0; ZhiNan shows g_zhiNanGif(BitIndex(seat)).
}
