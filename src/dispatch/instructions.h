// The server's instruction numbers (from state/wire.h) and the answer codes and seat
// nibbles that the dispatcher's arms tell apart.
#pragma once

#include "state/types.h"
#include "state/wire.h"

// Instruction 18, value(3): the login answer. Every other value is a failed verification.
constexpr Integer kLoginAccepted = 1;
constexpr Integer kLoginStartFailed = 2;
// Instruction 29, frame byte 15: the reconnect answer. Every other value is a refusal.
constexpr Byte kReconnectAccepted = 1;

// Instruction 20, the seat nibble of the header: the own record, and a player who has no
// seat yet; 1, 2, 4 and 8 are the seat bits.
constexpr Byte kOwnRecordNibble = 15;
constexpr Byte kNewcomerNibble = 0;
