// The set-aside (kou) and wind declarations the client sends.
#include "play/kou_senders.h"

void Send_NoKou() {
  // PENDING: an InstrRecord with cmd 1 (CMD_KOU), type 0, seat custom(0).seat, extra 0 and
  // all four values 0, through SendInstruction.
}
