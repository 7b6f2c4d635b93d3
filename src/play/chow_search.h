// The chow search over the own hand and the usable kou tiles, and the chow request.
#pragma once

#include "state/types.h"

// Every sequence the claimed tile pai completes, in the order (r-2, r-1), (r-1, r+1),
// (r+1, r+2): one is requested at once, several are shown on the Chi buttons above the
// chow button while the countdown restarts at half length. g_chiList holds the options
// as pairs of scratch slots of custom(4).
void FindChi(Integer pai);

// The scratch row custom(4) that chow options are slots of: the usable kou tiles followed
// by the own concealed row, sorted (the own row is sorted too), with the wild tiles at its
// head counted in its wildNum.
void FillScratch();

// Requests the chow of scratch slots a and b (custom(4)) with the claimed tile: the meld
// goes into exposed slots meldEnd - 2 .. meldEnd, g_chiList(0..1) into the partners'
// concealed slots, and a single kou partner travels in value(2).
void Send_ChiPai(Integer a, Integer b);
