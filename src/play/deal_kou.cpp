// The deal-time kou report, offer and pre-selection.
#include "play/deal_kou.h"

void ReportAndOfferKou(WireFrame&) {
  // PENDING: g_windNum + 1; for each report pair with a count (byte 21 + 2k) of another seat,
  // its action and kou counters raised and ShowKouPai (a wind declaration of four while
  // g_windNum is 2 and byte 29 + 2k is set); with byte 16 > 0 the offer: g_turnNum, the 5 s
  // (8 s with g_bOwnCaption) countdown, g_bKouPending -1, PlaceKouButtons and the buttons
  // byte 17 names; otherwise g_bKouPending 0.
}

void PreselectKouTiles(WireFrame&) {
  // PENDING: over the own row, the last four slots enabled and the first byte-16 of them
  // raised to handY - 10 while byte 16 > 0; every earlier slot disabled and lowered.
}
