// The SOCKS5 handshake against a scripted proxy on the headless socket.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/rings.h"
#include "net/socks5.h"
#include "support/frame_builder.h"
#include "support/link_fixture.h"

namespace {

using plat::Bytes;

// SOCKS5 greeting: version 5 offering two methods, no authentication (0) and user/password (2).
const Bytes kGreeting = {5, 2, 0, 2};
// User/password request: version 1, then user "ab" and password "xyz", each preceded by its
// length.
const Bytes kAuth = {1, 2, 'a', 'b', 3, 'x', 'y', 'z'};
const Bytes kConnect = {5, 1, 0, 1, 0xC0, 0xA8, 0x01, 0x14, 0x1F, 0x40};
// A success reply with an IPv4 bound address and port, ten bytes in all.
const Bytes kConnectDone = {5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x40};

class Socks5 : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    g_proxyKind = 5;
    g_proxyHost = "127.0.0.1";
    g_proxyPort = 1080;
    g_proxyUser = "ab";
    g_proxyPass = "xyz";
    g_serverHost = "192.168.1.20";
    g_serverPort = 8000;
    g_loginFrame = Frame(CMD_LOGIN).At(14, 1).Text(16, "tom").Wire();
  }
  // The handshake's socket is the last one the platform created, so each call returns the new
  // socket.
  plat::HeadlessSocket& Start() {
    ConnectViaProxy(MainForm().Winsock1);
    return P().LastSocket();
  }
  // RunPending delivers the bytes before returning, so the caller can check the effects right
  // away.
  void Reply(const Bytes& b, bool oneByteAtATime = false) {
    if (oneByteAtATime) {
      P().LastSocket().PeerSendSplit(b, std::vector<std::size_t>(b.size(), 1));
    } else {
      P().LastSocket().PeerSend(b);
    }
    P().RunPending();
  }
  static Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  static Bytes LoginFrame() { return Frame(CMD_LOGIN).At(14, 1).Text(16, "tom").ToBytes(); }
  bool HallToldConnected() const {
    for (const plat::HallMessage& m : platform->hallReceived)
      if (!m.sent && m.msg == 0x303) return true;
    return false;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : platform->messageBoxes)
      texts.push_back(box.text);
    return texts;
  }
};

// g_bConnecting is -1 and g_bGameData is 0 during the handshake. The connect reply sends the login
// frame and turns game data on.
TEST_F(Socks5, UserAndPasswordHandshakeEndsInTheLoginFrame) {
  plat::HeadlessSocket& proxy = Start();
  EXPECT_EQ(g_bConnecting, -1);
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_EQ(g_bGameData, 0);
  ASSERT_EQ(proxy.sends, std::vector<Bytes>{kGreeting});

  Reply({5, 2});
  Reply({1, 0});
  Reply(kConnectDone);
  EXPECT_EQ(proxy.sends, (std::vector<Bytes>{kGreeting, kAuth, kConnect, LoginFrame()}));
  EXPECT_EQ(g_bGameData, -1);
  EXPECT_TRUE(HallToldConnected());
  EXPECT_EQ(MainForm().Sysmsg(0).Items(), std::vector<std::string>{"连接代理服务器成功！"});
  EXPECT_TRUE(MainForm().TimerBong.Enabled());
  EXPECT_TRUE(Boxes().empty());
}

// Replies are acted on only once whole, and none of the proxy's bytes reach the receive ring.
TEST_F(Socks5, RepliesArrivingOneByteAtATime) {
  plat::HeadlessSocket& proxy = Start();
  Reply({5, 2}, true);
  Reply({1, 0}, true);
  Reply(kConnectDone, true);
  EXPECT_EQ(proxy.sends, (std::vector<Bytes>{kGreeting, kAuth, kConnect, LoginFrame()}));
  EXPECT_EQ(g_bGameData, -1);
  EXPECT_EQ(RecvBytesWaiting(), 0);
}

// Method 0 skips the user/password step.
TEST_F(Socks5, ProxyWithoutAuthenticationGetsTheConnectAtOnce) {
  plat::HeadlessSocket& proxy = Start();
  Reply({5, 0});
  EXPECT_EQ(proxy.sends, (std::vector<Bytes>{kGreeting, kConnect}));
}

// The cases are: no acceptable method (0xFF), a wrong version, auth status 1, connect status 5,
// and address type 9. Each one shows its box, closes the socket and leaves the program running.
TEST_F(Socks5, RefusedStepsShowTheirMessageAndCloseTheSocket) {
  struct Case {
    std::vector<Bytes> replies;
    const char* message;
  };
  const Case cases[] = {
      {{{5, 0xFF}}, "请求代理失败！"},
      {{{4, 0}}, "请求代理失败！"},
      {{{5, 2}, {1, 1}}, "代理服务器用户验证失败！"},
      {{{5, 0}, {5, 5, 0, 1, 0, 0, 0, 0, 0, 0}}, "通过代理连接主站失败！"},
      {{{5, 0}, {5, 0, 0, 9}}, "通过代理连接主站失败！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    P().messageBoxes.clear();
    Start();
    for (const Bytes& r : c.replies)
      Reply(r);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
    EXPECT_EQ(g_bGameData, 0);
    EXPECT_FALSE(P().ended);
  }
}

// An IPv4 reply takes ten bytes, so seven do nothing and the last three complete it. The domain
// reply needs 4 + 1 + 4 + 2 = 11 bytes.
TEST_F(Socks5, ReplyIsJudgedOnlyWhenComplete) {
  plat::HeadlessSocket& proxy = Start();
  Reply({5, 0});
  Reply({5, 0, 0, 1, 127, 0, 0});
  EXPECT_EQ(g_bGameData, 0);
  EXPECT_EQ(proxy.sends.size(), 2u);
  Reply({1, 0x1F, 0x40});
  EXPECT_EQ(g_bGameData, -1);

  // A reply with a domain name is as long as its name says.
  Start();
  Reply({5, 0});
  Reply({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0x1F});
  EXPECT_EQ(g_bGameData, 0);
  Reply({0x40});
  EXPECT_EQ(g_bGameData, -1);
}

// The six game bytes sent behind the ten-byte reply go straight into the ring. The ring starts at
// 0, so g_recvBuf begins with the frame.
TEST_F(Socks5, ServerBytesAfterTheConnectReplyGoToTheReceiveRingInOrder) {
  Start();
  Reply({5, 0});
  const Bytes game = Frame(18).Value(3, 1).Token(0xAB, 0xCD).ToBytes();
  Reply(Concat(kConnectDone, Bytes(game.begin(), game.begin() + 6)));
  EXPECT_EQ(RecvBytesWaiting(), 6);
  EXPECT_TRUE(g_bDataArrived);
  Reply(Bytes(game.begin() + 6, game.end()));
  ASSERT_EQ(RecvBytesWaiting(), kFrameSize);
  EXPECT_TRUE(std::equal(game.begin(), game.end(), g_recvBuf.begin()));
}

// ConnectViaProxy blocks for the 10 s of virtual time, measured here as between 10000 and 10100
// ms.
TEST_F(Socks5, ProxyThatNeverAcceptsTimesOutAfter10Seconds) {
  P().connectOutcome = plat::ConnectOutcome::NeverAnswer;
  const plat::Ms start = P().Now();
  plat::HeadlessSocket& proxy = Start();
  EXPECT_GE(P().Now() - start, 10000);
  EXPECT_LT(P().Now() - start, 10100);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_TRUE(proxy.sends.empty());
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_TRUE(MainForm().TimerBong.Enabled()) << "the watchdog needs the tick";
  EXPECT_EQ(g_bConnecting, 0);
}

// A refusal returns at once without a message box, leaving the link to the watchdog.
TEST_F(Socks5, RefusedConnectionClosesAndArmsTheWatchdog) {
  P().connectOutcome = plat::ConnectOutcome::Refuse;
  const plat::Ms start = P().Now();
  plat::HeadlessSocket& proxy = Start();
  EXPECT_LT(P().Now() - start, 100);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_TRUE(proxy.sends.empty());
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_TRUE(MainForm().TimerBong.Enabled()) << "the watchdog needs the tick";
  EXPECT_TRUE(Boxes().empty());
}

// The second call comes 100 ms into a 500 ms connect; there is still a single connect attempt and
// the first handshake carries on.
TEST_F(Socks5, SecondCallWhileWaitingDoesNothing) {
  P().connectDelay = 500;
  // As the hall's connect order does: game data on, then the proxy connection.
  P().Loop().Post(P().Now() + 100, [] {
    g_bGameData = TRUE16;
    ConnectViaProxy(MainForm().Winsock1);
  });
  plat::HeadlessSocket& proxy = Start();
  EXPECT_EQ(P().connectAttempts, std::vector<std::string>{"127.0.0.1:1080"});
  EXPECT_EQ(proxy.sends, std::vector<Bytes>{kGreeting});
  Reply({5, 2});
  EXPECT_EQ(proxy.sends, (std::vector<Bytes>{kGreeting, kAuth})) << "the handshake goes on";
  EXPECT_EQ(RecvBytesWaiting(), 0);
}

// The handshake deadline is 10 s: at 9.9 s the socket is still connected, and by 10.1 s it is
// closed.
TEST_F(Socks5, HandshakeLeftUnansweredIsGivenUpAfter10Seconds) {
  Start();
  P().Advance(9900);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected);
  EXPECT_FALSE(MainForm().TimerBong.Enabled());
  P().Advance(200);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_TRUE(MainForm().TimerBong.Enabled()) << "the watchdog needs the tick";
  EXPECT_TRUE(Boxes().empty());
}

// A second Start at 6 s: the first deadline, due 4 s into the second handshake, is ignored, and
// the second one closes the socket by 16.1 s.
TEST_F(Socks5, DeadlineSparesAFinishedHandshakeAndALaterOne) {
  Start();
  Reply({5, 2});
  Reply({1, 0});
  Reply(kConnectDone);
  P().Advance(11000);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected) << "finished: left alone";

  Start();
  P().Advance(6000);
  Start();  // the first deadline falls due inside the second handshake
  P().Advance(5000);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected);
  P().Advance(5100);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
}

// A new Start empties the ring holding the 300 bytes and the handshake buffer, so {5} then {0}
// read as a fresh method reply.
TEST_F(Socks5, NewHandshakeStartsFromEmptyRingsAndBuffer) {
  Connect();
  Arrive(Bytes(300, 7));
  Start();
  Reply({5, 2});
  Reply({1, 1});  // refused, the bytes stay behind
  P().messageBoxes.clear();
  P().LastSocket().sends.clear();

  plat::HeadlessSocket& proxy = Start();
  EXPECT_EQ(RecvBytesWaiting(), 0);
  Reply({5}, true);
  EXPECT_EQ(proxy.sends.size(), 1u);
  Reply({0});
  EXPECT_EQ(proxy.sends, (std::vector<Bytes>{kGreeting, kConnect}));
  EXPECT_TRUE(Boxes().empty());
}

// The non-ASCII character is written as one zero byte (user length 2), "x" and 300 become 0, and
// port -1 is written as 00 FF.
TEST_F(Socks5, RequestsWriteFaultyCharactersAndAddressPartsAsZero) {
  g_proxyUser = "a中";
  g_serverHost = "10.0.x.300";
  g_serverPort = -1;
  plat::HeadlessSocket& proxy = Start();
  Reply({5, 2});
  Reply({1, 0});
  ASSERT_EQ(proxy.sends.size(), 3u);
  EXPECT_EQ(proxy.sends[1], (Bytes{1, 2, 'a', 0, 3, 'x', 'y', 'z'}));
  EXPECT_EQ(proxy.sends[2], (Bytes{5, 1, 0, 1, 10, 0, 0, 0, 0, 0xFF}));
}

// 1024 bytes overflow the handshake buffer, which restores the hall and ends the program.
TEST_F(Socks5, OverflowOfTheHandshakeBufferEnds) {
  Start();
  EXPECT_THROW(Reply(Bytes(1024, 9)), plat::ProgramEnded);
  EXPECT_TRUE(HallRestored());
}

}  // namespace
