// The hall's window commands and notices, and the hall's orders.
#include <gtest/gtest.h>

#include "net/hall_link.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/game_fixture.h"
#include "support/table_link_fixture.h"

namespace {

// The fixture is GameTest unchanged. P() is the headless platform: its windows set decides which
// hall captions have a window, and hallReceived records each message the hall gets, with a sent
// flag and the message's values.
class HallLink : public GameTest {};

TEST_F(HallLink, RestoreAndMinimiseSendTheirCommandToTheHall) {
  // A command reaches the hall only if a window with exactly this caption exists. The caption
  // mixes ASCII and CJK text, so the match is on the whole string.
  P().windows.insert("Vexel山庄");
  g_hallCaption = "Vexel山庄";
  RestoreHall();
  MinimizeHall();
  // There are two entries, in call order: restore, then minimise. Both carry the same message
  // number and differ only in wParam.
  ASSERT_EQ(P().hallReceived.size(), 2u);
  // The sent flag is true: commands are sent to the hall. The notices below have it false.
  EXPECT_TRUE(P().hallReceived[0].sent);
  EXPECT_EQ(P().hallReceived[0].msg, 0x112u);
  EXPECT_EQ(P().hallReceived[0].wParam, 0xF120u);
  EXPECT_EQ(P().hallReceived[1].wParam, 0xF020u);
}

TEST_F(HallLink, BlankCaptionCommandsNothingAndAMissingHallEnds) {
  // An empty caption and a whitespace-only caption are both treated as blank. Neither has a
  // window, yet neither ends the program, so a blank caption is dropped before any window lookup.
  for (const char* caption : {"", "   "}) {
    g_hallCaption = caption;
    RestoreHall();
    MinimizeHall();
  }
  EXPECT_TRUE(P().hallReceived.empty());
  EXPECT_FALSE(P().ended);

  // A non-blank caption with no window makes RestoreHall end the program. The headless platform
  // reports this as a ProgramEnded exception.
  g_hallCaption = "gone";
  EXPECT_THROW(RestoreHall(), plat::ProgramEnded);
}

TEST_F(HallLink, NoticesArePostedOnlyToAnExistingHall) {
  // A window with an empty caption exists, so the empty-caption post below is skipped for being
  // blank, not for lacking a window.
  P().windows.insert("");
  P().windows.insert("Vexel山庄");
  g_hallCaption = "";
  PostToHall(0x303);
  g_hallCaption = "other";
  PostToHall(0x303);
  EXPECT_TRUE(P().hallReceived.empty());

  g_hallCaption = "Vexel山庄";
  PostToHall(0x16);
  ASSERT_EQ(P().hallReceived.size(), 1u);
  // Notices are posted: the sent flag stays false, unlike the window commands above.
  EXPECT_FALSE(P().hallReceived[0].sent);
  EXPECT_EQ(P().hallReceived[0].msg, 0x16u);
}

}  // namespace

namespace {

// The hall's orders through the main window's procedure.
class HallOrders : public TableLinkTest {
 protected:
  // A table with a hand's traces: a seat, a visible wall tile and an own name.
  static void SitDown() {
    // These three traces are what LeftTheTable and DeskCleared look at later. The seat is needed
    // because the leave frame carries it.
    custom(0).seat = 2;
    custom(0).name = "me";
    MainForm().MJ_Image(10).SetVisible(true);
  }
  // Leaving the table shows up as the own name being cleared.
  static bool LeftTheTable() { return custom(0).name.empty(); }
  // The desk counts as cleared once wall tile 10, made visible by SitDown, is hidden again.
  static bool DeskCleared() { return !MainForm().MJ_Image(10).Visible(); }
};

TEST_F(HallOrders, HandRunningQuestionIsAnsweredFromThePlayingFlag) {
  for (Integer playing : {TRUE16, FALSE16}) {
    P().hallReceived.clear();
    g_bPlaying = playing;
    Order(HALL_PLAYING);
    // The reply is HALL_PLAYING while a hand runs and HALL_LEFT otherwise. hallReceived is cleared
    // each round, so each round sees exactly one reply.
    EXPECT_EQ(HallGot(), std::vector<std::uint32_t>{playing ? HALL_PLAYING : HALL_LEFT});
  }
}

TEST_F(HallOrders, LeaveAskWaitsForALoginAnswerAndForTheEndOfAHand) {
  struct Case {
    Integer connecting, playing;
    std::uint32_t reply;
  };
  // A pending login answer wins over a running hand.
  for (const Case c :
       {Case{TRUE16, TRUE16, HALL_CONNECTING}, Case{TRUE16, FALSE16, HALL_CONNECTING},
        Case{FALSE16, TRUE16, HALL_PLAYING}}) {
    P().hallReceived.clear();
    // Each case takes a fresh connection, so peer.sends holds only what this case sends.
    plat::HeadlessSocket& peer = Connect();
    SitDown();
    g_bConnecting = c.connecting;
    g_bPlaying = c.playing;
    Order(HALL_LEAVE_ASK);
    EXPECT_EQ(HallGot(), std::vector<std::uint32_t>{c.reply});
    // In every busy case, the order sends no frame, keeps the socket connected and leaves the name
    // in place.
    EXPECT_TRUE(peer.sends.empty());
    EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected);
    EXPECT_FALSE(LeftTheTable());
  }
}

TEST_F(HallOrders, LeaveAskWhenIdleLeavesClearsTheDeskAndSaysSo) {
  plat::HeadlessSocket& peer = Connect();
  SitDown();
  // The link watchdog is armed here only to show that leaving disarms it.
  g_bWatchLink = true;
  Order(HALL_LEAVE_ASK);
  ASSERT_EQ(peer.sends.size(), 1u);
  // The leave goes out as a CMD_READY frame carrying the own seat, which is 2 from SitDown.
  EXPECT_EQ(peer.sends[0][kCmdOffset], CMD_READY);
  EXPECT_EQ(peer.sends[0][kSeatOffset], 2);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_FALSE(g_bWatchLink);
  EXPECT_TRUE(LeftTheTable());
  EXPECT_TRUE(DeskCleared());
  EXPECT_EQ(MainForm().WindowState(), 1);
  // HALL_LEFT is sent only after the leave frame, the socket close and the desk reset.
  EXPECT_EQ(HallGot(), std::vector<std::uint32_t>{HALL_LEFT});
  EXPECT_FALSE(P().ended);
}

TEST_F(HallOrders, QuestionsFromAVanishedHallAreIgnored) {
  plat::HeadlessSocket& peer = Connect();
  SitDown();
  // Emptying the window set removes the hall. Both orders then send nothing, and unlike
  // RestoreHall nothing ends the program.
  P().windows.clear();
  Order(HALL_PLAYING);
  Order(HALL_LEAVE_ASK);
  EXPECT_TRUE(P().hallReceived.empty());
  EXPECT_TRUE(peer.sends.empty());
  EXPECT_FALSE(LeftTheTable());
  EXPECT_FALSE(P().ended);
}

TEST_F(HallOrders, LeaveOrderWhileDisconnectedResetsWithoutAFrameOrAReply) {
  SitDown();
  Order(HALL_LEFT);
  // With no Connect, the last socket never sent anything, so the leave order writes no frame.
  EXPECT_TRUE(P().LastSocket().sent.empty());
  EXPECT_TRUE(LeftTheTable());
  EXPECT_FALSE(DeskCleared());  // the hall's plain leave order does not clear the desk
  EXPECT_TRUE(P().hallReceived.empty());
}

TEST_F(HallOrders, ConnectAgainKeepsTheTokenAndIdThatAnAttemptWrote) {
  g_serverHost = "10.0.0.7";
  g_serverPort = 4100;
  // The frame is prefilled as an earlier reconnect attempt would leave it: a reconnect command
  // plus token and id bytes.
  g_loginFrame(kCmdOffset) = static_cast<Byte>(CMD_RECONNECT);
  g_loginFrame(kTokenOffset) = 0xAB;
  g_loginFrame(kTokenOffset + 1) = 0xCD;
  g_loginFrame(kReconnectIdOffset) = 0x80;
  g_loginFrame(kReconnectIdOffset + 1) = 0x01;
  const WireFrame before = g_loginFrame;
  // The clock image and button 2's pressed state are set so that the connect can be seen to clear
  // them.
  MainForm().Time_Img.SetVisible(true);
  g_anNiuDown(2) = true;

  Order(HALL_CONNECT);

  WireFrame expected = before;
  expected(kCmdOffset) = static_cast<Byte>(CMD_LOGIN);
  // The connect rewrites only the command byte, to CMD_LOGIN. Every other byte, including the
  // token and the reconnect id, stays as it was.
  EXPECT_EQ(g_loginFrame.Raw(), expected.Raw());
  EXPECT_EQ(P().connectAttempts.back(), "10.0.0.7:4100");
  EXPECT_TRUE(MainForm().TimerBong.Enabled());
  EXPECT_TRUE(g_bLoginPending);
  EXPECT_EQ(g_bConnecting, TRUE16);
  EXPECT_EQ(g_bGameData, -1);
  EXPECT_FALSE(g_anNiuDown(2));
  EXPECT_FALSE(MainForm().Time_Img.Visible());
  // Button 2 gets back the GIF resource named by entry 4 of g_anNiuGif.
  EXPECT_EQ(MainForm().AnNiu(2).GetPicture(), P().ResourcePicture(GifId(g_anNiuGif(4)), "GIF"));
}

TEST_F(HallOrders, ConnectAgainThroughAProxyRunsTheWholeHandshake) {
  Connect();
  // Because a proxy is configured, the connection goes to the proxy's host and port instead of the
  // server's.
  g_proxyKind = 5;
  g_proxyHost = "127.0.0.9";
  g_proxyPort = 1080;
  g_bLoginPending = true;
  Order(HALL_CONNECT);
  // The pending login flag is cleared by the time the order returns.
  EXPECT_FALSE(g_bLoginPending);
  EXPECT_EQ(P().connectAttempts.back(), "127.0.0.9:1080");
  // The new connection starts with the proxy greeting.
  EXPECT_EQ(P().LastSocket().sent, (plat::Bytes{5, 2, 0, 2}));
}

TEST_F(HallOrders, OtherMessagesGoToTheWindowsOwnProcedure) {
  // A message the hall procedure doesn't handle, with no earlier procedure installed, returns 0.
  EXPECT_EQ(P().HallSendToClient(0x0F), 0u);
  std::vector<std::uint32_t> seen;
  g_prevWndProc = [&](std::uint32_t m, std::uint32_t w, std::uint32_t l) {
    seen = {m, w, l};
    return std::uint32_t{77};
  };
  // The message, wParam and lParam are handed to the earlier procedure unchanged, its result 77 is
  // returned as is, and nothing goes to the hall.
  EXPECT_EQ(P().HallSendToClient(0x201, 1, 2), 77u);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x201, 1, 2}));
  EXPECT_TRUE(P().hallReceived.empty());
}

}  // namespace
