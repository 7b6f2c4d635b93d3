// The frames the client builds, byte for byte, as they wait in the send ring.
#include <gtest/gtest.h>

#include "net/rings.h"
#include "net/send_frame.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/game_fixture.h"

namespace {

// The token bytes are fixed at 0xAB and 0xCD, so every frame built by SendInstruction must carry
// them.
class BuildFrame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g_token(0) = 0xAB;
    g_token(1) = 0xCD;
  }
  // Seat is always 4, so each expected frame sets Seat(4).
  static InstrRecord Record(Integer cmd, Integer v0, Integer v1, Integer v2, Integer v3) {
    InstrRecord rec;
    rec.cmd = cmd;
    rec.seat = 4;
    rec.value(0) = v0;
    rec.value(1) = v1;
    rec.value(2) = v2;
    rec.value(3) = v3;
    return rec;
  }
  // The newest frame in the send ring.
  static WireFrame Queued() {
    WireFrame f;
    // Adding kRingSize before the modulo keeps the start non-negative after a wrap; with
    // g_sendWrite 0 the start is kRingSize - kFrameSize.
    const Long start = (g_sendWrite + kRingSize - kFrameSize) % kRingSize;
    for (int i = 0; i < kFrameSize; ++i)
      f(i) = g_sendBuf(start + i);
    return f;
  }
};

// In the KOU rows, the bytes of values 0 and 1 under 100 are written with their decimal digits
// read as hex (11 becomes 0x11, 28 becomes 0x28). The bytes of value 2 and the bytes 200 and 255
// go through unchanged.
TEST_F(BuildFrame, RecordsBecomeTheirFrames) {
  struct Case {
    const char* what;
    InstrRecord rec;
    Frame expected;
  };
  const Case cases[] = {
      {"keep-alive", Record(CMD_KEEPALIVE, 0, 0, 0, 0), Frame(24).Seat(4).Token(0xAB, 0xCD)},
      {"ready", Record(CMD_READY, 0, 0, 0, 1), Frame(16).Seat(4).Value(3, 1).Token(0xAB, 0xCD)},
      {"discard of 5万", Record(CMD_DISCARD, 0, 0, 0, 0x4045),
       Frame(2).Seat(4).Bytes(14, {0x40, 0x45}).Token(0xAB, 0xCD)},
      {"winds 东南西北", Record(CMD_KOU, 11 * 256 + 12, 13 * 256 + 14, 0x400 + 0xF, 0),
       Frame(1).Seat(4).Bytes(8, {0x11, 0x12, 0x13, 0x14, 0x04, 0x0F}).Token(0xAB, 0xCD)},
      {"kou tiles 中 and 8条", Record(CMD_KOU, 15 * 256 + 28, 0, 2 * 256 + 121, 0),
       Frame(1).Seat(4).Bytes(8, {0x15, 0x28, 0, 0, 0x02, 121}).Token(0xAB, 0xCD)},
      {"kou byte without a decimal form",
       Record(CMD_KOU, static_cast<Integer>(200 * 256 + 255), 0, 0, 0),
       Frame(1).Seat(4).Bytes(8, {200, 255}).Token(0xAB, 0xCD)},
      {"negative and large values", Record(300, -1, -32768, 300, 32767),
       Frame(300).Seat(4).Value(0, -1).Value(1, -32768).Value(2, 300).Value(3, 32767).Token(0xAB,
                                                                                            0xCD)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstrRecord rec = c.rec;
    SendInstruction(rec);
    EXPECT_EQ(Queued(), c.expected.Wire());
    // Every queued record also raises g_bSendPending.
    EXPECT_TRUE(g_bSendPending);
  }
}

// Values are written high byte first: -1 becomes FF FF, and 300 = 0x012C becomes 01 2C.
TEST_F(BuildFrame, NegativeAndLargeValuesTravelAsTwosComplement) {
  InstrRecord rec = Record(CMD_ACTION, -1, 300, 0, 0);
  SendInstruction(rec);
  const WireFrame f = Queued();
  EXPECT_EQ(f(8), 0xFF);
  EXPECT_EQ(f(9), 0xFF);
  EXPECT_EQ(f(10), 0x01);
  EXPECT_EQ(f(11), 0x2C);
}

// Only an ACTION record carries g_meldSplit, and then resets it to 0; READY leaves the split byte
// at 0 and g_meldSplit untouched.
TEST_F(BuildFrame, ActionCarriesTheMeldSplitOnce) {
  g_meldSplit = 2;
  InstrRecord ready = Record(CMD_READY, 0, 0, 0, 1);
  SendInstruction(ready);
  EXPECT_EQ(Queued()(kMeldSplitOffset), 0);
  EXPECT_EQ(g_meldSplit, 2);

  InstrRecord chow = Record(CMD_ACTION, 4, 0x2011, 0x2012, 0x2013);
  SendInstruction(chow);
  EXPECT_EQ(Queued()(kMeldSplitOffset), 2);
  EXPECT_EQ(g_meldSplit, 0);
}

// The cut counts characters, not bytes: 101 'x' keep 100, and 100 中 followed by 文 keep exactly the
// 100 中.
TEST_F(BuildFrame, ChatTextIsCutAt100CharactersAndConsumed) {
  struct Case {
    std::string text;
    Frame expected;
  };
  std::string han;
  for (int i = 0; i < 100; ++i)
    han += "中";
  const Case cases[] = {
      {std::string(101, 'x'), Frame(19).Seat(4).Text(16, std::string(100, 'x')).Token(0xAB, 0xCD)},
      {han + "文", Frame(19).Seat(4).Text(16, han).Token(0xAB, 0xCD)},
      {"Tom说道: hi", Frame(19).Seat(4).Text(16, "Tom说道: hi").Token(0xAB, 0xCD)},
  };
  for (const Case& c : cases) {
    g_chatText = c.text;
    InstrRecord chat = Record(CMD_CHAT, 0, 0, 0, 0);
    SendInstruction(chat);
    EXPECT_EQ(Queued(), c.expected.Wire());
    EXPECT_EQ(g_chatText, "");
  }
  EXPECT_EQ(Queued()(215), 0);
}

// Empty chat text queues nothing and does not raise g_bSendPending.
TEST_F(BuildFrame, ChatWithoutTextQueuesNothing) {
  InstrRecord chat = Record(CMD_CHAT, 0, 0, 0, 0);
  SendInstruction(chat);
  EXPECT_EQ(SendBytesWaiting(), 0);
  EXPECT_FALSE(g_bSendPending);
}

// QueueFrame overwrites the token in the caller's frame as well as in the queued copy, keeps the
// other bytes, and resets g_sendTicks from 1 to 0.
TEST_F(BuildFrame, QueueFrameStampsTheCurrentToken) {
  WireFrame props = Frame(45).Value(0, 1035).Token(0x11, 0x22).At(100, 7);
  g_sendTicks = 1;
  QueueFrame(props);
  EXPECT_EQ(Queued(), Frame(45).Value(0, 1035).Token(0xAB, 0xCD).At(100, 7).Wire());
  EXPECT_EQ(props(kTokenOffset), 0xAB);
  EXPECT_TRUE(g_bSendPending);
  EXPECT_EQ(g_sendTicks, 0);
}

}  // namespace
