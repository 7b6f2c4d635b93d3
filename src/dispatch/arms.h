// The dispatcher's arms of the login, reconnect and quit-notice answers, the player names
// and details, the players leaving and ready, the table state, the hand's end, the coin
// changes and the chat line. Each runs on Msg and Rinfo (passed as info) inside the
// dispatcher's frame, which handles their run-time failures.
#pragma once

#include "state/wire.h"

void OnPlayerName(InstrRecord& info);       // 3
void OnHandEnd(InstrRecord& info);          // 9
void OnTableState(InstrRecord& info);       // 16
void OnSeatResult(InstrRecord& info);       // 17
void OnLoginResult(InstrRecord& info);      // 18
void OnChat(InstrRecord& info);             // 19
void OnPlayerDetail(InstrRecord& info);     // 20
void OnPlayerLeft(InstrRecord& info);       // 21
void OnQuitNotice(InstrRecord& info);       // 22
void OnPlayerReady(InstrRecord& info);      // 23
void OnReconnectResult(InstrRecord& info);  // 29
void OnOwnCoins(InstrRecord& info);         // 91
void OnPlayerCoins(InstrRecord& info);      // 92

// Instruction 16's sub-codes 1 (the table dissolved) and any but 0, 1 and 2 (players out of
// coins), entered from OnTableState.
void OnTableDissolved(InstrRecord& info);
void OnPlayersOutOfCoins(InstrRecord& info);
