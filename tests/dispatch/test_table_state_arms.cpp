// The table-state instruction 16: the entering player's set-up and wealth multiple (0),
// the dissolved table (1), the seating with the dealer and the reconnect id (2), and the
// players out of coins (any other sub-code).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/exit_dialogs.h"
#include "net/reconnect.h"
#include "platform/form.h"
#include "props/props_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"
#include "table/seat_change.h"

namespace {

// Fixture that seats four named players before every test and builds instruction-16 frames through
// State(sub), which puts the sub-code at offset 3 with Value(3, sub).
class TableStateArm : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    SeatPlayers();
    // A fixed clock, so the dissolution line ends in " 9:5:7".
    P().timeOfDay = {9, 5, 7};
  }
  // Each player's key is the name plus "_key"; the departure frame and the next player record
  // match on it. g_dispatchMark starts at 3 so tests can tell whether an arm moved it. Tests that
  // clear seats call this again before the next case.
  static void SeatPlayers() {
    // The own seat is bit 2; bits 1, 8 and 4 sit at relative seats 1, 2 and 3.
    const Byte seats[4] = {2, 1, 8, 4};
    const char* names[4] = {"Me", "Ann", "Cy", "Bob"};
    for (int k = 0; k <= 3; ++k) {
      custom(k).seat = seats[k];
      custom(k).name = std::string(names[k]) + "_key";
      Detail(k).username = names[k];
      F().Nid(k).SetCaption(names[k]);
    }
    g_dispatchMark = 3;
  }
  static Frame State(int sub) { return Frame(16).Value(3, sub); }
  static MainFormT& F() { return MainForm(); }
  static frmOtherExit& Notice() { return plat::TheForm<frmOtherExit>(); }
};

// Runs with byte 2 at 1, then at 0. Each run must consume the arming and allow the next seat
// change, but only a running one shows the picture, panel and timer.
TEST_F(TableStateArm, TheFirstSetUpShowsTheSeatChangeOnlyWhileOneRuns) {
  g_adPanelUrl = "http://ads.example/p.gamead";
  for (int running : {1, 0}) {
    g_bShuffleArmed = -1;
    g_bShuffle = 0;
    F().ImgShuffle.SetVisible(false);
    F().WebBrowser2.SetVisible(false);
    F().TimerShuffle.SetEnabled(false);
    Dispatch(State(0).Value(2, running).At(11, 1));
    EXPECT_EQ(g_bShuffleArmed, 0);
    EXPECT_EQ(g_bShuffle, -1);
    EXPECT_EQ(g_bShuffleAllowed, -1);
    EXPECT_EQ(F().ImgShuffle.Visible(), running == 1);
    EXPECT_EQ(F().WebBrowser2.Visible(), running == 1);
    EXPECT_EQ(F().TimerShuffle.Enabled(), running == 1);
    // Geometry holds whether or not the display shows: the panel sits directly under the picture
    // and is twice its height.
    EXPECT_EQ(F().ImgShuffle.Left(), 136);
    EXPECT_EQ(F().WebBrowser2.Top(), F().ImgShuffle.Top() + F().ImgShuffle.Height());
    // The panel takes its size from the picture: it has one to take.
    EXPECT_GT(F().WebBrowser2.Width(), 0);
    EXPECT_EQ(F().WebBrowser2.Height(), 2 * F().ImgShuffle.Height());
    EXPECT_GT(F().WebBrowser2.Height(), 0);
  }
  EXPECT_EQ(F().LblShuffle.Caption(), g_shuffleCaption(0));
  // Disarmed: bytes 11 and 13 are ignored.
  g_bPlaying = -1;
  g_bShuffleAllowed = 0;
  Dispatch(State(0).Value(2, 1).At(11, 1));
  EXPECT_FALSE(F().ImgShuffle.Visible());
  EXPECT_EQ(g_bShuffleAllowed, 0);
  EXPECT_EQ(g_bPlaying, -1);
}

// Seating, others out of coins and a departure take the display down but leave its timer
// running; the next player record, which ends a seat change only while it sees one, stops
// it and clears the flag that the exit dialog reads.
TEST_F(TableStateArm, TheSeatChangeTimerRunsUntilTheNextPlayerRecord) {
  struct Case {
    const char* what;
    Frame frame;
  };
  // Three different frames that all take the display down; the timer must survive each.
  const Case cases[] = {{"seating", State(2).Seat(8)},
                        {"others out of coins", State(5).Seat(2 | 8)},
                        {"a departure", Frame(21).Text(16, "Ann_key")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // As the ready countdown starts it: shown, with g_bShuffle already cleared.
    ShowSeatChange();
    g_bShuffle = 0;
    Dispatch(c.frame);
    EXPECT_FALSE(F().LblShuffle.Visible());
    EXPECT_FALSE(F().ImgShuffle.Visible());
    EXPECT_FALSE(F().WebBrowser2.Visible());
    EXPECT_TRUE(F().TimerShuffle.Enabled());
    // Seat mask 15 with the own key is the player record that stops the timer and clears
    // g_bShuffleDone.
    Dispatch(Frame(20).Seat(15).Detail(DetailRecord().UserKey("Me_key")));
    EXPECT_FALSE(F().TimerShuffle.Enabled());
    EXPECT_EQ(g_bShuffleDone, 0);
    // Seating and departure change seats and names, so each case starts from the fixture's table
    // again.
    SeatPlayers();
  }
}

// 99 keeps font 18 at the base spot. 100 gets font 13, moved 4 left and 3 down. Example: Left
// becomes (g_infoX + 56) * g_scaleX - 4.
TEST_F(TableStateArm, TheWealthLabelTakesItsSizeFromTheMultiple) {
  struct Case {
    std::uint32_t multiple;
    double size;
    double leftShift;  // against the label of a small number
    double topShift;
  };
  const double left = (g_infoX + 56) * g_scaleX;
  const double top = (608 - g_infoY) * g_scaleY;
  for (const Case c : {Case{99, 18, 0, 0}, Case{100, 13, -4, 3}}) {
    // LE(16, multiple, 4) writes the multiple as four little-endian bytes at offset 16.
    Dispatch(State(0).LE(16, c.multiple, 4));
    EXPECT_EQ(isWealthMutiple, static_cast<Long>(c.multiple));
    EXPECT_EQ(F().lbwealth.Caption(), std::to_string(c.multiple));
    EXPECT_EQ(F().lbwealth.GetFont().size, c.size);
    EXPECT_DOUBLE_EQ(F().lbwealth.Left(), left + c.leftShift);
    EXPECT_DOUBLE_EQ(F().lbwealth.Top(), top + c.topShift);
    EXPECT_TRUE(F().lbwealth.Visible());
  }
  // A zero multiple hides label and picture but leaves the last caption, "100".
  Dispatch(State(0));
  EXPECT_FALSE(F().lbwealth.Visible());
  EXPECT_FALSE(F().Imgwealth.Visible());
  EXPECT_EQ(F().lbwealth.Caption(), "100");
}

// Each dealer bit maps to a wind and a relative seat: 8 is 东 at 2, 1 is 北 at 1, 4 is 南 at 3, and
// the own bit 2 is 西 at 0. Seating also re-arms the seat change.
TEST_F(TableStateArm, SeatingNamesTheDealersWindAndMarksItsSeat) {
  struct Case {
    int seat;
    const char* wind;
    int rel;
  };
  for (const Case c : {Case{8, "东", 2}, Case{1, "北", 1}, Case{4, "南", 3}, Case{2, "西", 0}}) {
    for (int k = 0; k <= 3; ++k)
      custom(k).dealer = 0;
    g_bShuffleArmed = 0;
    Dispatch(State(2).Seat(c.seat));
    EXPECT_EQ(F().Zhuang.Caption(), c.wind);
    EXPECT_EQ(custom(c.rel).dealer, -1) << c.seat;
    EXPECT_EQ(g_bShuffleArmed, -1);
  }
}

// A minimised window (state 1) is restored to 0, activated once and reported to the hall only
// while g_bHidden is 0.
TEST_F(TableStateArm, SeatingBringsAMinimisedWindowBackUnlessHidden) {
  for (Integer hidden : {0, -1}) {
    g_bHidden = hidden;
    F().SetWindowState(1);
    platform->hallReceived.clear();
    const int activations = F().Activations();
    Dispatch(State(2).Seat(8));
    EXPECT_EQ(F().WindowState(), hidden == 0 ? 0 : 1);
    EXPECT_EQ(F().Activations() - activations, hidden == 0 ? 1 : 0);
    EXPECT_EQ(platform->hallReceived.empty(), hidden != 0);
  }
}

// The four bytes at offset 268 must come back unchanged at kReconnectIdOffset, including a top
// byte of 0x80.
TEST_F(TableStateArm, TheReconnectIdGoesBackAsItCame) {
  for (const std::array<int, 4> id :
       {std::array<int, 4>{1, 0, 0, 0}, {0, 0, 0, 1}, {0x01, 0x02, 0x03, 0x80}}) {
    Dispatch(State(2).Seat(8).Bytes(268, {id[0], id[1], id[2], id[3]}));
    WireFrame request{};
    SendReconnect(request);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(request(kReconnectIdOffset + i), id[static_cast<std::size_t>(i)]);
  }
  // {0,0,0,1} reads as 16777216, that is 1 << 24: the last byte is the most significant.
  Dispatch(State(2).Bytes(268, {0, 0, 0, 1}));
  EXPECT_EQ(g_reconnectId, 16777216u);
}

// Mask 15 has all four bits, so even a watcher sees no dissolution: the mark stays 3 and no box
// opens.
TEST_F(TableStateArm, AllFourPresentIsNoDissolution) {
  g_bWatch = -1;
  Dispatch(State(1).Seat(15));
  EXPECT_EQ(g_dispatchMark, 3);
  EXPECT_TRUE(P().messageBoxes.empty());
}

TEST_F(TableStateArm, ADissolvedTableNamesTheMissingInBitOrderAndNotifies) {
  g_juNum = 4;
  g_bReadyCount = true;
  // Ann and Bob are named in ascending bit order (1, then 4), each followed by a comma.
  Dispatch(State(1).Seat(2 | 8));  // bits 1 and 4 gone
  EXPECT_EQ(F().Sysmsg(0).Items(), std::vector<std::string>{"Ann,Bob,退出了游戏！ 9:5:7"});
  EXPECT_EQ(F().Sysmsg(1).Items(), std::vector<std::string>{"请退出重新开始游戏."});
  EXPECT_EQ(Notice().Label1.Caption(), "玩家Ann,Bob,退出了游戏！游戏结束！");
  EXPECT_TRUE(Notice().Visible());
  EXPECT_TRUE(Notice().TopMost());
  // The arm waits 2000 ms, resets the round count, sets the mark to 1 and clears the three other
  // seats while keeping the own name.
  EXPECT_EQ(P().sleeps.back(), 2000);
  EXPECT_EQ(g_juNum, 0);
  EXPECT_EQ(g_dispatchMark, 1);
  EXPECT_EQ(g_bSessionOver, -1);
  EXPECT_FALSE(g_bReadyCount);
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(custom(d).name, "") << d;
    EXPECT_EQ(F().Nid(d).Caption(), "") << d;
  }
  EXPECT_EQ(custom(0).name, "Me_key");
}

// The own seat is moved to bit 8, the highest of the missing bits 2 and 8. The program ends with
// no box, the ready count off and the mark untouched.
TEST_F(TableStateArm, TheOwnSeatMissingHighestEndsWithoutANotice) {
  custom(0).seat = 8;
  g_bReadyCount = true;
  EXPECT_THROW(Dispatch(State(1).Seat(1 | 4)), plat::ProgramEnded);
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(g_dispatchMark, 3);
  EXPECT_TRUE(P().messageBoxes.empty());
}

// A watcher sees the notice and exactly one box before the program ends.
TEST_F(TableStateArm, ADissolutionWhileWatchingEndsAfterTheNoticeAndTheBox) {
  g_bWatch = -1;
  EXPECT_THROW(Dispatch(State(1).Seat(2 | 4 | 8)), plat::ProgramEnded);
  EXPECT_TRUE(Notice().Visible());
  ASSERT_EQ(P().messageBoxes.size(), 1u);
  EXPECT_EQ(P().messageBoxes[0].text, "有用户退出，旁观结束！");
}

// The own player's removal empties the ticker again when it clears the seats; a watcher,
// whose seat is never removed, keeps the line.
TEST_F(TableStateArm, TheOutOfCoinsLineNamesTheRemovedInSeatOrder) {
  struct Case {
    int stay;
    const char* line;
  };
  // Mask 15 removes nobody and gives the bare line. 2|8 removes Ann and Bob, joined by "，". Masks
  // without the own bit 2 leave the ticker empty. Every case clears g_bShuffle and g_bPlaying.
  for (const Case c :
       {Case{15, "金币不够，退出游戏！"}, Case{2 | 8, "玩家Ann，Bob金币不够，退出游戏！"},
        Case{15 - 2, ""}, Case{15 - 2 - 1, ""}}) {
    g_bShuffle = -1;
    g_bPlaying = -1;
    Dispatch(State(3).Seat(c.stay));
    const std::vector<std::string> line =
        *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
    EXPECT_EQ(F().Sysmsg(0).Items(), line) << c.stay;
    EXPECT_EQ(g_bShuffle, 0);
    EXPECT_EQ(g_bPlaying, 0);
    SeatPlayers();
  }
}

// Sub-code 5 keeps the link connected, sends nothing and leaves seats and mark alone.
TEST_F(TableStateArm, OthersOutOfCoinsLeaveTheLinkAndSeatsAlone) {
  plat::HeadlessSocket& peer = Connect();
  Dispatch(State(5).Seat(2 | 8));
  EXPECT_EQ(F().Winsock1.State(), plat::kSockConnected);
  EXPECT_TRUE(peer.sent.empty());
  EXPECT_EQ(F().Nid(1).Caption(), "Ann");
  EXPECT_EQ(g_dispatchMark, 3);
}

// Byte 11 picks the notice: 2 gives the change-room text, 13 the other.
TEST_F(TableStateArm, TheOwnPlayerOutOfCoinsLeavesWithTheLinkAlreadyClosed) {
  struct Case {
    int changeRoom;
    const char* notice;
  };
  for (const Case c : {Case{2, "您的金币不够，请更换房间或充值后继续游戏！"},
                       Case{1 | 4 | 8, "您的金币不够，请领取低保或充值后继续游戏！"}}) {
    plat::HeadlessSocket& peer = Connect();
    g_bCanRecon = -1;
    g_bWatchLink = true;
    F().TimerKeepAlive.SetEnabled(true);
    // The own bit 2 is missing. The link closes before leaving, so nothing is sent; reconnect,
    // link watch, keep-alive and bong all stop and the mark becomes 0. Other seats are cleared,
    // but the own name stays.
    Dispatch(State(7).Seat(15 - 2).At(11, c.changeRoom));
    EXPECT_EQ(Notice().Label1.Caption(), c.notice);
    EXPECT_TRUE(peer.sent.empty()) << "no leave frame on a closed link";
    EXPECT_NE(F().Winsock1.State(), plat::kSockConnected);
    EXPECT_EQ(g_bCanRecon, 0);
    EXPECT_FALSE(g_bWatchLink);
    EXPECT_FALSE(F().TimerKeepAlive.Enabled());
    EXPECT_FALSE(F().TimerBong.Enabled());
    EXPECT_EQ(g_bSessionOver, -1);
    EXPECT_EQ(g_dispatchMark, 0);
    EXPECT_EQ(F().Nid(3).Caption(), "");
    EXPECT_EQ(F().Nid(0).Caption(), "Me");
    SeatPlayers();
  }
}

// With g_resultPhase at 1, ClearUser reaches relative seats 1 to 3 in order, and the plugin's
// close is marked pending.
TEST_F(TableStateArm, APendingSheetPutsThePluginsCloseOffUntilItIsShown) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_resultPhase = 1;
  Dispatch(State(3).Seat(15 - 2));
  EXPECT_EQ(g_bPropExitPending, -1);
  EXPECT_EQ(props.calls, (std::vector<std::string>{"ClearUser 1", "ClearUser 2", "ClearUser 3"}));
}

// Mask 15 - 1 removes Ann. A watcher gets her line and one box before the program ends.
TEST_F(TableStateArm, WatchersOfATableOutOfCoinsEndAfterTheBox) {
  g_bWatch = -1;
  EXPECT_THROW(Dispatch(State(3).Seat(15 - 1)), plat::ProgramEnded);
  EXPECT_EQ(F().Sysmsg(0).Items(), std::vector<std::string>{"玩家Ann金币不够，退出游戏！"});
  ASSERT_EQ(P().messageBoxes.size(), 1u);
}

}  // namespace
