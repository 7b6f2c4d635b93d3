// Placeholders of the dispatcher's arms that later work builds.
#include "dispatch/arms.h"

void OnWildPai(InstrRecord&) {
  // PENDING: instruction 14, the wild tile and the face-up wall tile.
}

void OnRevealHands(InstrRecord&) {
  // PENDING: instruction 15, another seat's concealed tiles and further wall tiles shown.
}

void OnTableSnapshot(InstrRecord&) {
  // PENDING: instruction 40, the running table for a joining or reconnecting client.
}
