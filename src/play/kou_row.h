// The set-aside (kou) rows of the seats.
#pragma once

#include "state/types.h"

// The most entries a seat's kou row holds.
constexpr Integer kKouRowEntries = 21;

// Lays count of relative seat rel's tiles into its kou row for its action number act, with
// the kou bubble and voice (kind 0), or for a wind declaration (kind 1) with the declared
// honours of mask.
void ShowKouPai(Integer rel, Integer count, Integer act, Integer kind, Integer mask);
// The declared honours of mask turned face up on the seat's kou row (slots 5, 7, 4, 6,
// highest honour first), written after the seat's declaration label, with the bubble that
// names them for another seat.
void ShowFeng(Integer seat, Integer mask);
// The slot the next declared honour takes: 4 -> 6, 5 -> 7, 6 -> 5, 7 -> 4, else 5.
Integer NextFengSlot(Integer slot);

// Another seat's kou action reported by the server: its action counted, its tile count
// raised by what it can really set aside, and the tiles laid into its row.
void BookKouReport(Integer rel, Integer count, Integer kind, Integer mask);
