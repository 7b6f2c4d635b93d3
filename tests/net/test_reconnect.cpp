// The automatic reconnect: the request it sends and the timing of its attempts.
#include <gtest/gtest.h>

#include <optional>

#include "net/reconnect.h"
#include "net/rings.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/startup_fixture.h"
#include "support/table_link_fixture.h"

namespace {

// Drives the automatic reconnect through the table link fixture and through the real start-up. The
// Reconnect fixture points Winsock1 at the server and gives the own seat a name. LoseTheLink
// resets the recorded connect attempts and the clock origin before it returns the dialog.
// AttemptSeconds then steps the scheduler one second at a time and records when each attempt
// happens, so it must follow LoseTheLink. ReconnectRun instead watches the frames the client
// writes to its last socket.
constexpr const char* kServer = "10.0.0.7:4100";

class Reconnect : public TableLinkTest {
 protected:
  void SetUp() override {
    TableLinkTest::SetUp();
    MainForm().Winsock1.SetRemoteHost("10.0.0.7");
    MainForm().Winsock1.SetRemotePort(4100);
    custom(0).name = "me";
  }
  // What the link watchdog does on a lost connection: the dialog loaded and never shown.
  frmReconnect& LoseTheLink() {
    P().connectAttempts.clear();
    start = P().Now();
    return plat::TheForm<frmReconnect>();
  }
  // Seconds since the loss, at each connection attempt, stepping whole seconds until
  // the program ends or `until` seconds have passed.
  std::vector<long> AttemptSeconds(long until) {
    std::vector<long> at;
    // Each step is one whole second, so an attempt is reported as the second in which it happened.
    // Several attempts within the same second count once.
    for (long s = 1; s <= until; ++s) {
      const std::size_t before = P().connectAttempts.size();
      P().Advance(1000);
      if (P().connectAttempts.size() > before) at.push_back((P().Now() - start) / 1000);
    }
    return at;
  }
  plat::Ms start = 0;
};

TEST_F(Reconnect, RequestCarriesTheTokenAndTheIdLeastSignificantFirst) {
  struct Case {
    std::uint32_t id;
    std::array<Byte, 4> bytes;
  };
  // The id goes into four bytes, lowest first: 384 is 0x180, giving 80 01 00 00, and 0x80000001
  // gives 01 00 00 80. Every other byte keeps the 0x11 fill, so only the command, the two token
  // bytes and the id change.
  for (const Case c :
       {Case{384, {0x80, 0x01, 0x00, 0x00}}, Case{2147483647, {0xFF, 0xFF, 0xFF, 0x7F}},
        Case{0x80000001, {0x01, 0x00, 0x00, 0x80}}, Case{0, {0, 0, 0, 0}}}) {
    WireFrame frame;
    frame.Fill(0x11);
    frame(kCmdOffset) = static_cast<Byte>(CMD_LOGIN);
    g_reconnectId = c.id;
    g_token(0) = 0xAB;
    g_token(1) = 0xCD;
    SendReconnect(frame);
    WireFrame expected;
    expected.Fill(0x11);
    expected(kCmdOffset) = static_cast<Byte>(CMD_RECONNECT);
    expected(kTokenOffset) = 0xAB;
    expected(kTokenOffset + 1) = 0xCD;
    for (int i = 0; i < 4; ++i)
      expected(kReconnectIdOffset + i) = c.bytes[static_cast<std::size_t>(i)];
    EXPECT_EQ(frame.Raw(), expected.Raw()) << c.id;
  }
  // These checks look at what the four SendReconnect calls leave behind: the status line, the
  // pending login and the dial to kServer.
  EXPECT_EQ(MainForm().Sysmsg(0).Items(), std::vector<std::string>{"正在重新连接服务器..."});
  EXPECT_TRUE(g_bLoginPending);
  EXPECT_EQ(P().connectAttempts.back(), kServer);
}

TEST_F(Reconnect, UnreachableServerGetsTwentyOneAttemptsThenOneFailureBox) {
  P().connectOutcome = plat::ConnectOutcome::Refuse;
  LoseTheLink();
  std::vector<long> expected;
  // Attempts fall at 1 + 3k seconds after the loss: 4, 7 and so on up to 64, for k = 1 to 21.
  for (long k = 1; k <= 21; ++k)
    expected.push_back(1 + 3 * k);
  EXPECT_EQ(AttemptSeconds(66), expected);
  EXPECT_TRUE(P().messageBoxes.empty());
  // The step from 66 s to 67 s ends the program. Only then does the single failure box appear, the
  // hall come back and the countdown timer stop.
  EXPECT_THROW(P().Advance(1000), plat::ProgramEnded);
  EXPECT_EQ(P().Now() - start, 67000);
  ASSERT_EQ(P().messageBoxes.size(), 1u);
  EXPECT_EQ(P().messageBoxes[0].text, "重连失败，请检查您的网络！");
  EXPECT_TRUE(HallRestored());
  EXPECT_FALSE(plat::TheForm<frmReconnect>().TimerCount.Enabled());
}

TEST_F(Reconnect, ConnectionThatComesBackIsNoticedOnTheNextTick) {
  P().connectOutcome = plat::ConnectOutcome::NeverAnswer;
  LoseTheLink();
  // Two unanswered attempts come at 4 s and 7 s. Once the server accepts, the attempt at 10 s
  // connects. No attempt follows after that, the dialog unloads within 30 s, and three tries are
  // counted.
  EXPECT_EQ(AttemptSeconds(8), (std::vector<long>{4, 7}));
  P().connectOutcome = plat::ConnectOutcome::Accept;
  EXPECT_EQ(AttemptSeconds(3), (std::vector<long>{10}));
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected);
  EXPECT_TRUE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
  EXPECT_TRUE(AttemptSeconds(30).empty());
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
  EXPECT_EQ(g_reconnectTries, 3);
}

TEST_F(Reconnect, PartialFrameOfTheLostConnectionIsDropped) {
  const plat::Bytes whole(kFrameSize, 1);
  const plat::Bytes part(100, 2);
  // The ring holds one whole frame plus 100 bytes of the next. SendReconnect keeps the whole frame
  // and drops the 100 bytes.
  AppendToRecvRing(whole.data(), whole.size());
  AppendToRecvRing(part.data(), part.size());
  SendReconnect(g_loginFrame);
  EXPECT_EQ(RecvBytesWaiting(), kFrameSize);
}

TEST_F(Reconnect, ThroughAProxyEveryAttemptRunsTheWholeHandshake) {
  g_proxyKind = 5;
  g_proxyHost = "127.0.0.9";
  g_proxyPort = 1080;
  LoseTheLink();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    // Waits up to 10 s for each attempt in turn. Each attempt dials the proxy address, its last
    // write is {5, 2, 0, 2}, and no login is pending yet. The peer's close then makes the next
    // attempt start over.
    P().AdvanceUntil(
        [&] { return P().connectAttempts.size() == static_cast<std::size_t>(attempt); }, 10000);
    ASSERT_EQ(P().connectAttempts.back(), "127.0.0.9:1080");
    EXPECT_EQ(P().LastSocket().sends.back(), (plat::Bytes{5, 2, 0, 2}));
    EXPECT_FALSE(g_bLoginPending);
    P().LastSocket().PeerClose();  // the proxy drops the half-made connection
  }
}

TEST_F(Reconnect, CancelWhileDisconnectedGivesTheTableUp) {
  frmReconnect& dialog = LoseTheLink();
  // Cancelling while the socket is closed clears the own name, restores the hall and minimises the
  // main window.
  dialog.pbCancel.RaiseClick();
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
  EXPECT_TRUE(custom(0).name.empty());
  EXPECT_TRUE(HallRestored());
  EXPECT_EQ(MainForm().WindowState(), 1);

  // Once connected again, cancel only unloads the dialog: the name stays and nothing goes to the
  // hall.
  Connect();
  custom(0).name = "me";
  P().hallReceived.clear();
  LoseTheLink().pbCancel.RaiseClick();
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmReconnect>());
  EXPECT_EQ(custom(0).name, "me");
  EXPECT_TRUE(P().hallReceived.empty());
}

TEST_F(Reconnect, ReconnectButtonSkipsTheCountdown) {
  P().connectOutcome = plat::ConnectOutcome::NeverAnswer;
  frmReconnect& dialog = LoseTheLink();
  EXPECT_EQ(dialog.lbTime.Caption(), "1 秒后自动重连");
  // The automatic path would dial at 4 s. The button skips the one-second countdown, so the
  // attempt falls at 3 s.
  dialog.pbReconnect.RaiseClick();
  EXPECT_FALSE(dialog.TimerReconnect.Enabled());
  EXPECT_TRUE(dialog.TimerCount.Enabled());
  EXPECT_EQ(AttemptSeconds(4), (std::vector<long>{3}));
}

}  // namespace

namespace {

// The whole road on the real start-up and scheduler: an admitted login, a lost link, the
// automatic attempt, then the hall's own order to connect again.
class ReconnectRun : public StartupTest {
 protected:
  // The next frame with instruction cmd that the client sends, on any connection.
  std::optional<plat::Bytes> NextSent(int cmd) {
    std::optional<plat::Bytes> found;
    // At each step it scans every write on the last socket and keeps the latest full-length frame
    // with the command. After 20 s it gives up and returns an empty optional.
    P().AdvanceUntil(
        [&] {
          for (const plat::Bytes& b : P().LastSocket().sends)
            if (b.size() == kFrameSize && b[kCmdOffset] == cmd) found = b;
          return found.has_value();
        },
        20000);
    return found;
  }
};

TEST_F(ReconnectRun, HallsOrderAfterAnAttemptLogsInWithTheAttemptsTokenAndId) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  peer.PeerSend(Frame(INS_LOGIN_RESULT).Value(3, 1).Token(0x12, 0x34).ToBytes());
  // The login result carrying token 12 34 must first enable reconnecting.
  ASSERT_TRUE(P().AdvanceUntil([] { return g_bCanRecon != 0; }, 2000));
  g_reconnectId = 384;

  peer.PeerClose();
  ASSERT_TRUE(NextSent(CMD_RECONNECT));
  // Clearing the sends stops NextSent(CMD_LOGIN) from matching the start-up login, in case this
  // socket is still the last one.
  peer.sends.clear();

  // The hall's message 0x16 makes the client log in again. The login carries the token from the
  // result, six zero bytes, and id 384 lowest byte first.
  P().HallPostToClient(0x16);
  const std::optional<plat::Bytes> login = NextSent(CMD_LOGIN);
  ASSERT_TRUE(login);
  const plat::Bytes tail(login->begin() + kTokenOffset, login->end());
  EXPECT_EQ(tail, (plat::Bytes{0x12, 0x34, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00, 0x00}));
}

}  // namespace
