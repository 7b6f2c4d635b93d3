// The dispatcher's arms, one per instruction, in instruction order. Each runs on Msg and
// Rinfo (passed as info) inside the dispatcher's frame, which handles their run-time
// failures; the arms of 1, 5 and 7 also get the frame copy, and instruction 8 hands its
// copy straight to the turn flow's OnBuPai.
#pragma once

#include "state/wire.h"

void OnDeal(InstrRecord& info, WireFrame& frameCopy);       // 1
void OnDiscard(InstrRecord& info);                          // 2
void OnPlayerName(InstrRecord& info);                       // 3
void OnHandStart(InstrRecord& info);                        // 4
void OnDraw(InstrRecord& info, WireFrame& frameCopy);       // 5
void OnActionOffer(InstrRecord& info);                      // 6
void OnOperation(InstrRecord& info, WireFrame& frameCopy);  // 7
void OnHandEnd(InstrRecord& info);                          // 9
void OnWildPai(InstrRecord& info);                          // 14
void OnRevealHands(InstrRecord& info);                      // 15
void OnTableState(InstrRecord& info);                       // 16
// Instruction 16's sub-codes 1 (the table dissolved) and any but 0, 1 and 2 (players out of
// coins), entered from OnTableState.
void OnTableDissolved(InstrRecord& info);
void OnPlayersOutOfCoins(InstrRecord& info);
void OnSeatResult(InstrRecord& info);       // 17
void OnLoginResult(InstrRecord& info);      // 18
void OnChat(InstrRecord& info);             // 19
void OnPlayerDetail(InstrRecord& info);     // 20
void OnPlayerLeft(InstrRecord& info);       // 21
void OnQuitNotice(InstrRecord& info);       // 22
void OnPlayerReady(InstrRecord& info);      // 23
void OnReconnectResult(InstrRecord& info);  // 29
void OnTableSnapshot(InstrRecord& info);    // 40
void OnHandRestore(InstrRecord& info);      // 41
void OnOwnCoins(InstrRecord& info);         // 91
void OnPlayerCoins(InstrRecord& info);      // 92

// The own concealed tiles take clicks: a draw, and a player's table rebuilt mid-hand.
void EnableOwnRow();
