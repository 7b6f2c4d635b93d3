// The fixed-layout records of the table model: a tile slot, a seat's hand, a player's
// details and a seat's entry in the hand records.
#pragma once

#include <string>

#include "platform/bounded.h"
#include "state/types.h"

// Slot kinds of PaiInfo::typ.
constexpr Integer TYP_EMPTY = 0;
constexpr Integer TYP_HAND = 1;
constexpr Integer TYP_CHI = 2;
constexpr Integer TYP_PENG = 3;
constexpr Integer TYP_GANG = 4;
constexpr Integer TYP_ANGANG = 5;
constexpr Integer TYP_BUGANG = 6;

// One tile slot of a hand record.
struct PaiInfo {
  Integer typ = 0;
  Integer pai = 0;    // tile code; 0 = no tile
  Integer image = 0;  // MJ_Image slot 0..145; -1 = none
  bool operator==(const PaiInfo&) const = default;
};

// One seat's hand, by relative seat; custom(4) is a scratch copy of the own hand.
struct HandInfo {
  std::string name;
  Double huTotal = 0;
  Byte seat = 0;  // seat bit 1, 2, 4 or 8
  Integer dealer = 0;
  Integer riverX = 0, riverY = 0;
  Integer riverLeft = 0, riverTop = 0;
  Integer handX = 0, handY = 0;
  plat::Bounded<PaiInfo, 0, 30> mj;
  Integer meldEnd = 0;
  Integer handStart = 0;
  Integer sum = 0;
  Integer wildNum = 0;
  // Single-tile kong pictures stacked above the row: the first count indexes
  // g_seatTab8(s, 0..3), the second g_seatTab8(s, 4..7).
  Integer stackNum1 = 0;
  Integer stackNum2 = 0;
  bool operator==(const HandInfo&) const = default;
};

// One player's details as decoded from a player-detail frame.
struct PlayerDetail {
  std::string username;
  std::string face;
  Byte sex = 0;
  std::string location;
  Double score = 0;
  Double credit = 0;
  Double ucoin = 0;
  Double spare1 = 0;
  std::string extraText;
  Double spare2 = 0, spare3 = 0, spare4 = 0;
  Long loginCount = 0, dropCount = 0, winCount = 0, loseCount = 0;
  std::string userKey;
  std::string nameTag;
  std::string voiceDialect;
  std::string voiceCode;
  Byte voiceFlag = 0;
  Integer tilesShown = 0;
  Double userId = 0;
  bool operator==(const PlayerDetail&) const = default;
};

// A seat's name and avatar number as saved with each hand record. The hand records own
// this record; only the two fields they name are declared here.
struct JuPlayer {
  std::string name;
  std::string picIndex;  // avatar number 0..19 as text
  bool operator==(const JuPlayer&) const = default;
};
