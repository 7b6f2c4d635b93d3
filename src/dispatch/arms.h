// The dispatcher's arms of the login, reconnect and quit-notice answers, the player names
// and details, the coin changes and the chat line. Each runs on Msg and Rinfo (passed as
// info) inside the dispatcher's frame, which handles their run-time failures.
#pragma once

#include "state/wire.h"

void OnPlayerName(InstrRecord& info);       // 3
void OnLoginResult(InstrRecord& info);      // 18
void OnChat(InstrRecord& info);             // 19
void OnPlayerDetail(InstrRecord& info);     // 20
void OnQuitNotice(InstrRecord& info);       // 22
void OnReconnectResult(InstrRecord& info);  // 29
void OnOwnCoins(InstrRecord& info);         // 91
void OnPlayerCoins(InstrRecord& info);      // 92
