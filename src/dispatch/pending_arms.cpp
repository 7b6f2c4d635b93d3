// Placeholders of the dispatcher's arms that later work builds.
#include "dispatch/arms.h"

void OnDeal(InstrRecord&, WireFrame&) {
  // PENDING: instruction 1, four tiles for a seat through the turn advance (the spectator
  // draw when watching) from a full copy of Msg; the 13th frame brings the kou results.
}

void OnDiscard(InstrRecord&) {
  // PENDING: instruction 2, a seat's discard shown (the spectator discard when watching);
  // value(0) = 3 adds a notice bubble.
}

void OnDraw(InstrRecord&, WireFrame&) {
  // PENDING: instruction 5, a seat draws one tile through the turn advance with the frame
  // copy left all zero (the spectator draw when watching).
}

void OnActionOffer(InstrRecord&) {
  // PENDING: instruction 6, the claim options for the own seat and their countdown.
}

void OnOperation(InstrRecord&, WireFrame&) {
  // PENDING: instruction 7, a seat's chow, pong, kong or win applied from a full copy of
  // Msg (the spectator operation when watching).
}

void OnBuPai(InstrRecord&, WireFrame&) {
  // PENDING: instruction 8, a bonus tile laid out and its replacement drawn.
}

void OnWildPai(InstrRecord&) {
  // PENDING: instruction 14, the wild tile and the face-up wall tile.
}

void OnRevealHands(InstrRecord&) {
  // PENDING: instruction 15, another seat's concealed tiles and further wall tiles shown.
}

void OnTableSnapshot(InstrRecord&) {
  // PENDING: instruction 40, the running table for a joining or reconnecting client.
}
