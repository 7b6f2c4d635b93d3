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
