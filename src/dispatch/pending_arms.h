// The dispatcher's arms of instructions whose handling later work builds. Each receives
// what the dispatcher's frame gives it: Rinfo, and for 1, 5, 7 and 8 the frame copy.
#pragma once

#include "state/wire.h"

void OnDeal(InstrRecord& info, WireFrame& frameCopy);
void OnDiscard(InstrRecord& info);
void OnHandStart(InstrRecord& info);
void OnDraw(InstrRecord& info, WireFrame& frameCopy);
void OnActionOffer(InstrRecord& info);
void OnOperation(InstrRecord& info, WireFrame& frameCopy);
void OnBuPai(InstrRecord& info, WireFrame& frameCopy);
void OnWildPai(InstrRecord& info);
void OnRevealHands(InstrRecord& info);
void OnTableSnapshot(InstrRecord& info);
void OnHandRestore(InstrRecord& info);
