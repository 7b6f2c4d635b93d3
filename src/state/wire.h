// The 272-byte frame of both directions and the instruction record that holds its header.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// A frame, byte for byte, at its wire offsets 0..271.
using WireFrame = plat::Bounded<Byte, 0, 271>;

constexpr int kFrameSize = 272;
// Header offsets: instruction number (high, low), type, seat, extra, then value(0..3) as
// big-endian pairs at 8 + 2i.
constexpr int kCmdHighOffset = 2;
constexpr int kCmdOffset = 3;
constexpr int kTypeOffset = 5;
constexpr int kSeatOffset = 6;
constexpr int kExtraOffset = 7;
constexpr int kValueOffset = 8;
constexpr int kBodyOffset = 16;
// Byte 17 of an instruction-7 frame: how a meld splits (both directions).
constexpr int kMeldSplitOffset = 17;
// The echo token, and the reconnect id (least significant byte first).
constexpr int kTokenOffset = 260;
constexpr int kReconnectIdOffset = 268;

// The header of a frame: parsed from a received one, or handed to the sender.
struct InstrRecord {
  Integer cmd = 0;
  Byte type = 0;
  Byte seat = 0;
  Byte extra = 0;
  plat::Bounded<Integer, 0, 3> value;
  bool operator==(const InstrRecord&) const = default;
};

// Instructions the server sends (frame byte 3).
constexpr Integer INS_DEAL = 1;
constexpr Integer INS_DISCARD = 2;
constexpr Integer INS_PLAYER_NAME = 3;
constexpr Integer INS_HAND_START = 4;
constexpr Integer INS_DRAW = 5;
constexpr Integer INS_ACTION_OFFER = 6;
constexpr Integer INS_OPERATION = 7;
constexpr Integer INS_BUPAI = 8;
constexpr Integer INS_HAND_END = 9;
constexpr Integer INS_WILD_PAI = 14;
constexpr Integer INS_REVEAL_HANDS = 15;
constexpr Integer INS_TABLE_STATE = 16;
constexpr Integer INS_SEAT_RESULT = 17;
constexpr Integer INS_LOGIN_RESULT = 18;
constexpr Integer INS_CHAT = 19;
constexpr Integer INS_PLAYER_DETAIL = 20;
constexpr Integer INS_PLAYER_LEFT = 21;
constexpr Integer INS_QUIT_NOTICE = 22;
constexpr Integer INS_PLAYER_READY = 23;
constexpr Integer INS_RECONNECT_RESULT = 29;
constexpr Integer INS_TABLE_SNAPSHOT = 40;
constexpr Integer INS_HAND_RESTORE = 41;
constexpr Integer INS_PROP_MSG = 44;
constexpr Integer INS_PROP_ACTION = 45;
constexpr Integer INS_PROP_SETTLE = 46;
constexpr Integer INS_OWN_COINS = 91;
constexpr Integer INS_PLAYER_COINS = 92;

// Instructions the client sends. The props component's frames travel as INS_PROP_ACTION.
constexpr Integer CMD_KOU = 1;
constexpr Integer CMD_DISCARD = 2;
constexpr Integer CMD_ACTION = 7;
constexpr Integer CMD_READY = 16;
constexpr Integer CMD_LOGIN = 18;
constexpr Integer CMD_CHAT = 19;
constexpr Integer CMD_KEEPALIVE = 24;
constexpr Integer CMD_RECONNECT = 28;
