// The frames of a hand's opening as the stand-in server sends them round the own seat (own 4;
// left 2, opposite 1, right 8): the players seated, the hand start dealt by the right seat,
// the deal with the other seats' tiles sent as 0, and the turns up to the own seat's first.
#pragma once

#include <vector>

#include "platform/headless/headless_platform.h"
#include "state/wire.h"
#include "support/frame_builder.h"
#include "support/hand_fixture.h"

// The table fills round the own seat.
inline void SeatPlayers(plat::HeadlessSocket& peer) {
  const struct {
    int seat;
    const char* name;
  } players[] = {
      {kOppositeSeat, "ann"}, {kLeftSeat, "bob"}, {kOwnSeat, "tester"}, {kRightSeat, "cy"}};
  for (const auto& player : players)
    peer.PeerSend(
        Frame(INS_PLAYER_NAME).Seat(player.seat).Text(16, player.name).Token(1, 2).ToBytes());
}

// A hand dealt by the right seat.
inline Frame HandStart() {
  return Frame(INS_HAND_START)
      .Seat(kRightSeat)
      .Value(0, 3)
      .Value(1, 4)
      .Value(2, 2)
      .Value(3, 5)
      .At(18, 2);
}
inline Frame Deal(int seat, int a = 0, int b = 0, int c = 0, int d = 0) {
  return Frame(INS_DEAL).Seat(seat).Value(0, a).Value(1, b).Value(2, c).Value(3, d);
}
inline Frame Draw(int seat, int tile = 0) {
  return Frame(INS_DRAW).Seat(seat).Value(3, tile);
}
inline Frame Discard(int seat, int tile) {
  return Frame(INS_DISCARD).Seat(seat).Value(3, tile);
}

// From the hand start to the own seat's first turn: the deal, the thirteenth tiles, and a
// round of draws and discards until the own seat draws 0x48.
inline std::vector<Frame> OpeningToOwnTurn() {
  return {
      HandStart(),
      Deal(kRightSeat),
      Deal(kOppositeSeat),
      Deal(kLeftSeat),
      Deal(kOwnSeat, 0x81, 0x82, 0x83, 0x45),
      Deal(kRightSeat),
      Deal(kOppositeSeat),
      Deal(kLeftSeat),
      Deal(kOwnSeat, 0x46, 0x47, 0x24, 0x24),
      Deal(kRightSeat),
      Deal(kOppositeSeat),
      Deal(kLeftSeat),
      Deal(kOwnSeat, 0x17, 0x17, 0x26, 0x49),
      Deal(kRightSeat),
      Draw(kRightSeat),
      Draw(kOppositeSeat),
      Draw(kLeftSeat),
      Draw(kOwnSeat, 0x23),
      Draw(kRightSeat),
      Discard(kRightSeat, 0x81),
      Draw(kOppositeSeat),
      Discard(kOppositeSeat, 0x43),
      Draw(kLeftSeat),
      Discard(kLeftSeat, 0x89),
      Draw(kOwnSeat, 0x48),
  };
}
