// The kou row display.
#include "play/kou_row.h"

void ShowKouPai(Integer, Integer, Integer, Integer, Integer) {
  // PENDING: moves count of the seat's tiles into its kou row (g_kouRowNum, g_meldNum,
  // meldEnd), with the bubble "扣牌" and the voice "b1.wav" for kind 0, or "b2.wav" and the
  // declared honours from mask in labRright(rel) for kind 1.
}
