// The rings: what arrivals append, when a frame is whole, what waits in the socket when the
// receive ring has no room, and the send ring's bound.
#include <gtest/gtest.h>

#include "net/recv_frame.h"
#include "net/rings.h"
#include "net/send_frame.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/link_fixture.h"

namespace {

class Rings : public LinkTest {};

TEST_F(Rings, EveryByteOfAnArrivalIsAppended) {
  for (std::size_t size : {1u, 271u, 273u}) {
    SCOPED_TRACE(size);
    InitLinkState();
    Connect();
    Arrive(plat::Bytes(size, 0x5A));
    EXPECT_EQ(RecvBytesWaiting(), static_cast<Long>(size));
    EXPECT_TRUE(g_bDataArrived);
    EXPECT_EQ(g_recvTicks, 0);
  }
}

TEST_F(Rings, FrameIsTakenWhenItsLastByteArrives) {
  Connect();
  const plat::Bytes stream = Stream({Frame(7).Seat(2), Frame(9).Seat(4)});
  Arrive(plat::Bytes(stream.begin(), stream.begin() + 1));
  Arrive(plat::Bytes(stream.begin() + 1, stream.begin() + 271));
  EXPECT_LT(RecvBytesWaiting(), kFrameSize);

  Arrive(plat::Bytes(stream.begin() + 271, stream.begin() + 544));
  ASSERT_GE(RecvBytesWaiting(), kFrameSize);
  RecvFrame(g_recvBuf);
  EXPECT_EQ(Rinfo.cmd, 7);
  EXPECT_EQ(Rinfo.seat, 2);
  ASSERT_GE(RecvBytesWaiting(), kFrameSize);
  RecvFrame(g_recvBuf);
  EXPECT_EQ(Rinfo.cmd, 9);
  EXPECT_EQ(RecvBytesWaiting(), 0);
}

// The ring never fills: an arrival beyond its room waits in the socket, whole, and comes in
// as frames are taken, in order, without ending the program.
TEST_F(Rings, WhatTheRingHasNoRoomForWaitsInTheSocket) {
  struct Case {
    const char* what;
    std::size_t frames;  // whole frames in one arrival
    std::size_t extra;   // and the start of one more
    Long inSocket;       // left in the socket after the arrival
  };
  const Case cases[] = {
      {"127 frames and 271 bytes fill the room", 127, 271, 0},
      {"one byte more waits", 128, 0, 1},
      {"a burst of 300 frames", 300, 0, 300 * kFrameSize - (kRingSize - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitLinkState();
    Connect();
    plat::Bytes bytes;
    for (std::size_t i = 0; i < c.frames; ++i) {
      const plat::Bytes frame =
          Frame(2).Seat(static_cast<int>(i % 16)).Value(3, static_cast<int>(i % 256)).ToBytes();
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    bytes.insert(bytes.end(), c.extra, 0);
    Arrive(bytes);
    EXPECT_EQ(RecvBytesWaiting(), kRingSize - 1);
    EXPECT_EQ(RecvRoom(), 0);
    EXPECT_EQ(static_cast<Long>(MainForm().Winsock1.BytesReceived()), c.inSocket);

    // As the receive task does: a frame taken, then what the socket holds as far as it fits.
    for (std::size_t i = 0; i < c.frames; ++i) {
      ASSERT_GE(RecvBytesWaiting(), kFrameSize) << i;
      RecvFrame(g_recvBuf);
      EXPECT_EQ(Rinfo.seat, i % 16);
      EXPECT_EQ(Rinfo.value(3), static_cast<Integer>(i % 256));
      TakeFromSocket();
    }
    EXPECT_EQ(RecvBytesWaiting(), static_cast<Long>(c.extra));
    EXPECT_EQ(MainForm().Winsock1.BytesReceived(), 0u);
    EXPECT_FALSE(P().ended);
    EXPECT_FALSE(HallRestored());
  }
}

// Across the ring's end a frame is appended and taken whole, and the ring still holds one
// byte less than its size; the byte beyond waits in the socket until a frame is taken.
TEST_F(Rings, AFrameAcrossTheRingsEndIsTakenWholeAndTheRingStillHoldsOneByteLess) {
  for (const Long start : {kRingSize - 100, kRingSize - 1, Long{1}}) {
    SCOPED_TRACE(start);
    InitLinkState();
    Connect();
    g_recvRead = g_recvWrite = start;
    Arrive(Frame(7).Seat(2).Value(3, 9).ToBytes());
    ASSERT_EQ(RecvBytesWaiting(), kFrameSize);
    RecvFrame(g_recvBuf);
    EXPECT_EQ(Rinfo.cmd, 7);
    EXPECT_EQ(Rinfo.seat, 2);
    EXPECT_EQ(Rinfo.value(3), 9);
    EXPECT_EQ(g_recvRead, (start + kFrameSize) % kRingSize);
    Arrive(plat::Bytes(static_cast<std::size_t>(kRingSize), 0));
    EXPECT_EQ(RecvBytesWaiting(), kRingSize - 1);
    EXPECT_EQ(MainForm().Winsock1.BytesReceived(), 1u);
    RecvFrame(g_recvBuf);
    TakeFromSocket();
    EXPECT_EQ(RecvBytesWaiting(), kRingSize - kFrameSize);
    EXPECT_EQ(MainForm().Winsock1.BytesReceived(), 0u);
    EXPECT_FALSE(P().ended);
  }
}

TEST_F(Rings, ReadingMakesRoomAgain) {
  Connect();
  for (int i = 0; i < 127; ++i)
    Arrive(Frame(2).ToBytes());
  RecvFrame(g_recvBuf);
  Arrive(Frame(5).ToBytes());
  Arrive(plat::Bytes(271, 0));
  EXPECT_FALSE(P().ended);
  EXPECT_EQ(RecvBytesWaiting(), 127 * kFrameSize + 271);
}

TEST_F(Rings, SendRingKeepsAtMost127FramesAndDropsTheRest) {
  InstrRecord keepAlive;
  keepAlive.cmd = CMD_KEEPALIVE;
  for (int i = 0; i < 127; ++i) {
    keepAlive.value(3) = static_cast<Integer>(i);
    SendInstruction(keepAlive);
  }
  EXPECT_EQ(SendBytesWaiting(), 127 * kFrameSize);
  keepAlive.value(3) = 999;
  SendInstruction(keepAlive);
  EXPECT_EQ(SendBytesWaiting(), 127 * kFrameSize);
  // The oldest unsent frame is still the first one queued.
  EXPECT_EQ(g_sendBuf(g_sendRead + kValueOffset + 7), 0);
  EXPECT_EQ(g_sendBuf(kValueOffset + 7 + 126 * kFrameSize), 126);

  g_sendRead = kFrameSize;  // the send task took one
  SendInstruction(keepAlive);
  EXPECT_EQ(SendBytesWaiting(), 127 * kFrameSize);
}

TEST_F(Rings, NewConnectionDropsOnlyTheIncompleteTail) {
  Connect();
  Arrive(Stream({Frame(3), Frame(4)}));
  Arrive(plat::Bytes(100, 0xEE));
  DropPartialFrame();
  EXPECT_EQ(RecvBytesWaiting(), 2 * kFrameSize);

  Arrive(Frame(5).ToBytes());
  RecvFrame(g_recvBuf);
  RecvFrame(g_recvBuf);
  RecvFrame(g_recvBuf);
  EXPECT_EQ(Rinfo.cmd, 5);
}

TEST_F(Rings, ResetNetBuffersDiscardsBothRings) {
  Connect();
  Arrive(Frame(3).ToBytes());
  InstrRecord ready;
  ready.cmd = CMD_READY;
  SendInstruction(ready);
  ResetNetBuffers();
  EXPECT_EQ(RecvBytesWaiting(), 0);
  EXPECT_EQ(SendBytesWaiting(), 0);
  EXPECT_EQ(g_recvRead, 0);
  EXPECT_EQ(g_sendWrite, 0);
}

TEST_F(Rings, PeerCloseOnlyClosesTheSocket) {
  plat::HeadlessSocket& peer = Connect();
  peer.PeerClose();
  P().RunPending();
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_FALSE(P().ended);
}

}  // namespace
