// Tile codes, seat bits and the relative seat, tile names, the tile order and the marker
// bits that travel beside a tile code in a frame value.
#pragma once

#include <string>

#include "state/types.h"

// Suit nibbles of a tile code (suit * 16 + rank). Bonus tiles have suit 0 and a rank of
// 1..9, so a code of 0 is no tile.
constexpr Integer SUIT_HUA = 0;
constexpr Integer SUIT_FENG = 1;
constexpr Integer SUIT_TIAO = 2;
constexpr Integer SUIT_WAN = 4;
constexpr Integer SUIT_TONG = 8;

// The server's seats, as one-hot bits.
constexpr Byte SEAT_BITS[4] = {1, 2, 4, 8};

// Operation codes of the claims, both ways (value(0) of instructions 6 and 7), and the
// set-aside (kou) request.
constexpr Integer OP_PASS = 1;
constexpr Integer OP_CHI = 4;
constexpr Integer OP_PENG = 8;
constexpr Integer OP_GANG = 16;    // kong of a discard
constexpr Integer OP_ANGANG = 32;  // concealed kong
constexpr Integer OP_BUGANG = 64;  // kong added to an own pong, and the single-tile kongs
constexpr Integer OP_HU = 128;
constexpr Integer OP_KOU = 121;

// Index of the highest set bit; 0 for 0 and 1.
Byte BitIndex(Byte b);
// 2 to the power n (1 for n <= 0); n of 15 or more overflows the 16-bit result.
Integer BitOfIndex(Integer n);

// The per-seat index of a server seat bit: 0 own, 1 left, 2 opposite, 3 right, relative
// to custom(0).seat.
Integer RelativeSeat(Byte seatBit);

// True for a tile of the four suits: honours of rank 1..7, bamboo, characters and dots of
// rank 1..9. Bonus tiles and anything else are not.
bool IsSuitTile(Integer code);

// Display name of a tile, rank first: "红中", "9筒"; "" for an unknown suit or honour.
std::string PaiName(Integer rank, Integer suit);

// The client's tile order: suit nibble descending (dots first, bonus tiles last), then
// rank ascending.
bool PaiOrderLess(Integer a, Integer b);

// Frame values carrying a tile: a discard, a meld tile from the concealed hand, a chow
// tile from the set-aside (kou) row.
Integer WireDiscard(Integer tile);
Integer WireMeldTile(Integer tile);
Integer WireKouChiTile(Integer tile);
// True when a received value's marker says the tile comes from the kou row (the low
// nibble of its high byte is 8).
bool IsKouRowValue(Integer value);
