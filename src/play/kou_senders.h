// The set-aside (kou) and wind declarations the client sends, and the offer's buttons.
#pragma once

#include "state/types.h"

// Sets the raised tiles aside (all four in the first round), or says in the notice window
// why it cannot: no tile raised, or more than the round allows.
void Send_KouPai();
// Declares the raised single honours among the first four tiles and sets those four aside.
void Send_Wind();
// Declines the set-aside offer: instruction 1 from the own seat with every value 0.
void Send_NoKou();
// True when exactly one of the first four own concealed slots holds tile.
bool IsSinglePai(Integer tile);
// The confirm, decline and wind buttons at their default places.
void PlaceKouButtons();
