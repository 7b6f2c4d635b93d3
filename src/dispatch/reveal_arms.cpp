// The wild tile and the hands shown at a hand's end.
#include "dispatch/arms.h"

void OnWildPai(InstrRecord&) {
  // PENDING: instruction 14, the wild tile and the face-up wall tile.
}

void OnRevealHands(InstrRecord&) {
  // PENDING: instruction 15, another seat's concealed tiles and further wall tiles shown.
}
