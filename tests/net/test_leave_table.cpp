// Leaving a table: the leave frame, the waits, and what the table reset clears and keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/leave_table.h"
#include "platform/form.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/table_link_fixture.h"

namespace {

// Two speech bubbles: different windows that share the caption the reset looks for.
struct BubbleA : plat::Form {
  // Both bubble types load under the same caption, so a reset that closes windows by caption has
  // to close two distinct forms.
  BubbleA() : plat::Form("BubbleA") { SetCaption("speakbox"); }
};
struct BubbleB : plat::Form {
  BubbleB() : plat::Form("BubbleB") { SetCaption("speakbox"); }
};

// Extends the table-link fixture with helpers that arm and check every activity that leaving or a
// reset must stop.
class LeaveTest : public TableLinkTest {
 protected:
  static void OpenBubbles() {
    // TheForm loads each bubble form, so both are open before the leave.
    plat::TheForm<BubbleA>();
    plat::TheForm<BubbleB>();
  }
  static bool BubblesOpen() {
    // This is true while either bubble is still loaded. It is false only once both have closed.
    return plat::FormRegistry::Instance().IsLoaded<BubbleA>() ||
           plat::FormRegistry::Instance().IsLoaded<BubbleB>();
  }
  static void ArmEverything() {
    // Each flag and timer set here is one that ExpectAllStopped checks is cleared again.
    // g_bSpeakShow is set to -1, which counts as nonzero.
    g_bSendPending = g_bDataArrived = g_bLoginPending = g_bBlink = g_bWatchLink = true;
    g_bTurnCount = g_bReadyCount = true;
    g_watchLinkTicks = 9;
    g_bSpeakShow = -1;
    MainForm().TimerBong.SetEnabled(true);
    MainForm().TimerKeepAlive.SetEnabled(true);
  }
  static void ExpectAllStopped() {
    EXPECT_FALSE(g_bSendPending || g_bDataArrived || g_bLoginPending || g_bBlink || g_bWatchLink ||
                 g_bTurnCount || g_bReadyCount);
    // The watchdog counter must be back at 0 from its armed 9.
    EXPECT_EQ(g_watchLinkTicks, 0);
    EXPECT_EQ(g_bSpeakShow, 0);
    EXPECT_FALSE(MainForm().TimerBong.Enabled());
    EXPECT_FALSE(MainForm().TimerKeepAlive.Enabled());
  }
};

TEST_F(LeaveTest, LeaveFrameCarriesOnlyTheInstructionAndTheOwnSeat) {
  plat::HeadlessSocket& peer = Connect();
  custom(0).seat = 4;
  g_token(0) = 0xAB;
  g_token(1) = 0xCD;
  LeaveTable();
  ASSERT_EQ(peer.sends.size(), 1u);
  const plat::Bytes& frame = peer.sends[0];
  // A leave frame is a full frame of 272 bytes.
  ASSERT_EQ(frame.size(), 272u);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // Only byte 3 is nonzero (value 16) besides byte 6, which holds the own seat 4. The token
    // bytes set above must stay 0 in this frame.
    const int want = i == 3 ? 16 : i == 6 ? 4 : 0;
    EXPECT_EQ(frame[i], want) << "byte " << i;
  }
}

TEST_F(LeaveTest, LeavingStopsEverythingAndWaitsLongerAfterAReconnection) {
  struct Case {
    bool connected;
    Integer reconAccepted;
    plat::Ms wait;
  };
  // The wait is 400 ms, or 800 ms when g_bReconAccepted is -1, meaning a reconnection was
  // accepted. Being connected decides only whether a frame goes out, not how long the wait is.
  for (const Case c : {Case{false, 0, 400}, Case{false, -1, 800}, Case{true, 0, 400}}) {
    SCOPED_TRACE(c.wait);
    if (c.connected) Connect();
    g_bReconAccepted = c.reconAccepted;
    g_bCanRecon = -1;
    g_bShuffle = g_bShuffleDone = -1;
    MainForm().TimerShuffle.SetEnabled(true);
    MainForm().LblShuffle.SetVisible(true);
    ArmEverything();
    OpenBubbles();
    // LastSocket can be a socket from an earlier round, so the count of sends is compared as a
    // difference.
    const std::size_t sentBefore = P().LastSocket().sends.size();
    const plat::Ms start = P().Now();
    LeaveTable();
    // The wait runs on the platform clock, so it shows as exact elapsed milliseconds.
    EXPECT_EQ(P().Now() - start, c.wait);
    EXPECT_EQ(P().LastSocket().sends.size() - sentBefore, c.connected ? 1u : 0u);
    ExpectAllStopped();
    EXPECT_EQ(g_bCanRecon, 0);
    EXPECT_EQ(g_bShuffle, 0);
    EXPECT_EQ(g_bShuffleDone, 0);
    EXPECT_FALSE(MainForm().TimerShuffle.Enabled());
    EXPECT_FALSE(MainForm().LblShuffle.Visible());
    EXPECT_FALSE(BubblesOpen());
    // The socket stays open for the reset to close.
    EXPECT_EQ(MainForm().Winsock1.State() == plat::kSockConnected, c.connected);
    // The socket is closed here so that the next round starts disconnected.
    MainForm().Winsock1.Close();
  }
}

TEST_F(LeaveTest, ResetEmptiesTheSeatsButKeepsWhatOutlivesTheTable) {
  Connect();
  ArmEverything();
  OpenBubbles();
  g_bPlaying = g_bConnecting = -1;
  g_juNum = 5;
  for (int k = 0; k <= 3; ++k) {
    custom(k).name = "p" + std::to_string(k);
    // The seats get the bits 1, 2, 4 and 8, so each seat is distinct and nonzero before the reset.
    custom(k).seat = static_cast<Byte>(1 << k);
    Detail(k).username = "u";
    Detail(k).ucoin = 1000;
    Detail(k).winCount = 3;
    Detail(k).userKey = "key" + std::to_string(k);
    Detail(k).nameTag = "tag";
    MainForm().Nid(k).SetCaption("name");
    MainForm().labRright(k).SetCaption("东");
    MainForm().labRright(k).SetVisible(true);
    g_wealth(k) = 200;
  }
  MainForm().lbwealth.SetCaption("131072");
  MainForm().Sysmsg(0).AddItem("line");
  // The recording props component is installed so that the reset can be seen to make no calls to
  // it.
  RecordingPropsComponent& props = InstallRecordingProps(0);

  ResetTable();

  ExpectAllStopped();
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_EQ(MainForm().WindowState(), 1);
  EXPECT_EQ(g_bPlaying, 0);
  EXPECT_EQ(g_bConnecting, 0);
  EXPECT_EQ(g_juNum, 0);
  EXPECT_EQ(MainForm().Sysmsg(0).ListCount(), 0);
  EXPECT_EQ(MainForm().lbwealth.Caption(), "0");
  EXPECT_FALSE(BubblesOpen());
  EXPECT_TRUE(props.calls.empty());
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(custom(k).name, "");
    EXPECT_EQ(custom(k).seat, 0);
    EXPECT_EQ(Detail(k).username, "");
    EXPECT_EQ(Detail(k).ucoin, 0);
    EXPECT_EQ(Detail(k).winCount, 0);
    // userKey and nameTag survive the reset, while the name, coins and win count are cleared.
    EXPECT_EQ(Detail(k).userKey, "key" + std::to_string(k));
    EXPECT_EQ(Detail(k).nameTag, "tag");
    EXPECT_EQ(MainForm().Nid(k).Caption(), "");
    // Each seat label returns to the caption 明 and is hidden.
    EXPECT_EQ(MainForm().labRright(k).Caption(), "明");
    EXPECT_FALSE(MainForm().labRright(k).Visible());
    EXPECT_EQ(g_wealth(k), 0);
  }
}

TEST_F(LeaveTest, ResetDeletesTheHandRecordsWhenThereAreAny) {
  const std::filesystem::path file = std::filesystem::path(P().programFolder) / "info.vx";
  // The first reset runs with no records file and must succeed. Only the second reset finds a file
  // to delete.
  std::filesystem::remove(file);
  ResetTable();
  std::ofstream(file) << "[juNum:1]\n";
  ASSERT_TRUE(std::filesystem::exists(file));
  ResetTable();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
