// The hand's end (instruction 9) and the seat results (17): the totals, the drawn hand,
// the rate text, the result rows, the sheet or the plug-in at the fourth result, and the
// scheduler's hand-end hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "main_loop/scheduler.h"
#include "net/rings.h"
#include "props/props_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

// Seats the four relative players as 1, 8, 4 and 2, so a frame from seat 8 lands in index 1, seat
// 4 in index 2 and seat 2 in index 3, as the assertions below expect.
class HandEndArm : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    const Byte seats[4] = {1, 8, 4, 2};
    for (int k = 0; k <= 3; ++k)
      custom(k).seat = seats[k];
  }
  // Instruction 9 from one seat: value 1 is the as-sent flag and the total is an eight-byte
  // little-endian number at offset 16.
  static Frame End(int seat, std::uint64_t total, int asSent = 1) {
    return Frame(9).Seat(seat).Value(1, asSent).LE(16, total, 8);
  }
  // One end from each seat, the own seat 1 first; with own left at zero every total is zero, which
  // is the hand the drawn-hand tests expect.
  static void FourEnds(std::uint64_t own = 0) {
    Dispatch(End(1, own));
    Dispatch(End(2, 0));
    Dispatch(End(4, 0));
    Dispatch(End(8, 0));
  }
  static void FourResults() {
    for (int seat : {1, 2, 4, 8})
      Dispatch(Frame(17).Seat(seat));
  }
  static MainFormT& F() { return MainForm(); }
  // Each tick is 50 ms on the clock and one run of the scheduler's timer, so 40 ticks cover two
  // seconds.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      P().Advance(50);
      TimerBong_Timer();
    }
  }
};

TEST_F(HandEndArm, TotalsAreSignedSixtyFourBitNumbers) {
  struct Case {
    std::uint64_t bytes;
    int asSent;
    double total;
  };
  // ~0ull reads as -1 and ~0ull - 9 as -10; a zero as-sent flag turns the total 1 into -1.
  for (const Case c : {Case{1, 1, 1}, Case{1, 0, -1}, Case{~0ull, 1, -1}, Case{~0ull - 9, 1, -10},
                       Case{0x8000000000000000ull, 1, 9223372036854775808.0}}) {
    Dispatch(End(8, c.bytes, c.asSent));
    EXPECT_EQ(custom(1).huTotal, c.total) << c.bytes;
    EXPECT_EQ(Rinfo.seat, 1);
  }
  EXPECT_EQ(g_bRoundEnd, -1);
  EXPECT_EQ(g_bHold129, -1);
  EXPECT_EQ(g_bHold386, -1);
}

TEST_F(HandEndArm, TheRateTextComesOnlyWithATotalAsSent) {
  // The rate at byte 26 is taken from every frame, but the text from byte 27 only when the as-sent
  // flag is 1, stored in a fixed field padded with zero bytes.
  Dispatch(End(1, 5).At(26, 30).Text(27, "倍率"));
  EXPECT_EQ(g_rate, 30);
  EXPECT_EQ(g_rateText, "倍率" + std::string(16, '\0'));
  Dispatch(End(2, 5, 0).At(26, 40).Text(27, "x"));
  EXPECT_EQ(g_rate, 40);
  EXPECT_EQ(g_rateText, "倍率" + std::string(16, '\0'));
  // An as-sent frame with no text leaves the field all zero; byte 24 marks seat 4, index 2, as
  // capped.
  Dispatch(End(4, 5).At(24, 1));
  EXPECT_EQ(g_rateText, std::string(20, '\0'));
  EXPECT_TRUE(g_bCapped(2));
}

TEST_F(HandEndArm, ADrawnHandPromptsAndCountsDownItself) {
  g_juPlayer(1).picIndex = "";
  g_juPlayer(2).picIndex = "x7";
  g_bPlaying = -1;
  g_bDeskInit = -1;
  // Four zero totals make a drawn hand: the round-end, playing and desk flags are cleared, two
  // system lines are written and a 15-second countdown starts on the number label.
  FourEnds();
  EXPECT_EQ(g_handMark, 0);
  EXPECT_EQ(g_bRoundEnd, 0);
  EXPECT_EQ(g_bPlaying, 0);
  EXPECT_EQ(g_bDeskInit, 0);
  EXPECT_EQ(F().Sysmsg(0).Items(), std::vector<std::string>{"请点击【继续】按钮继续游戏！"});
  EXPECT_EQ(F().Sysmsg(1).Items(), std::vector<std::string>{"游戏将在15秒内开始"});
  EXPECT_TRUE(g_bReadyCount);
  EXPECT_EQ(g_countDown, 15);
  EXPECT_EQ(F().Number.Caption(), "15");
  EXPECT_EQ(F().Number.ForeColor(), 0xFF00u);
  EXPECT_TRUE(F().Time_Img.Visible());
}

TEST_F(HandEndArm, OnlyTheFourthFrameOfAnAllZeroHandIsDrawn) {
  // A non-zero own total keeps the hand undrawn, so the round-end hold stays at -1 and nothing
  // counts down.
  FourEnds(7);
  EXPECT_EQ(g_bRoundEnd, -1);
  EXPECT_FALSE(g_bReadyCount);
  g_bWatch = -1;
  FourEnds();
  EXPECT_EQ(g_bRoundEnd, 0);
  EXPECT_FALSE(g_bReadyCount) << "a watcher gets no countdown";
}

TEST_F(HandEndArm, ADrawnHandWithThePluginWaitsForItsSettlement) {
  // With an active plugin the drawn hand is handed to it: score pending, result phase 1, the
  // settle flag raised, index 2's prize cleared and InitShowEnd called once, with no countdown.
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_propPrize(2) = 5;
  FourEnds();
  EXPECT_EQ(g_bScorePending, -1);
  EXPECT_EQ(g_resultPhase, 1);
  EXPECT_EQ(g_bPropSettle, -1);
  EXPECT_EQ(g_propPrize(2), 0);
  EXPECT_EQ(g_bRoundEnd, 0);
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(props.calls, std::vector<std::string>{"InitShowEnd"});
}

TEST_F(HandEndArm, SeatResultsFillTheirRowsWithSignedValues) {
  Frame f = Frame(17).Seat(2).Value(1, -2).Value(3, 1);
  // Every byte from 16 to 86 holds its own offset, so a column names its source byte: column c
  // comes from byte c + 14, and column 64 sees 0x08, the low byte of the total written over bytes
  // 78 to 85.
  for (int b = 16; b <= 86; ++b)
    f.At(b, b);
  f.LE(78, 0x0102030405060708ull, 8);
  Dispatch(f);
  // Seat 2 is row 3; values 1 and 3 fill columns 0 and 1 and keep their sign.
  EXPECT_EQ(g_resultTab(3, 0), -2);
  EXPECT_EQ(g_resultTab(3, 1), 1);
  EXPECT_EQ(g_resultTab(3, 2), 16);
  EXPECT_EQ(g_resultTab(3, 72), 86);
  EXPECT_EQ(g_resultTab(3, 64), 8);
  EXPECT_EQ(g_subTotal(3), static_cast<double>(0x0102030405060708ull));
  EXPECT_EQ(g_settleCount, 1);
}

// Pending on both paths would have the scheduler's tail show the sheet a second time.
TEST_F(HandEndArm, TheFourthResultLeavesNothingPendingWithoutThePlugin) {
  // Without the plugin the fourth result shows the sheet at once and restarts the count, so a
  // fifth frame counts 1 again.
  FourResults();
  EXPECT_EQ(g_settleCount, 0);
  EXPECT_EQ(g_bScorePending, 0);
  EXPECT_EQ(g_resultPhase, 2) << "the sheet is shown at once";
  Dispatch(Frame(17).Seat(1));
  EXPECT_EQ(g_settleCount, 1);
}

TEST_F(HandEndArm, TheFourthResultTellsThePluginOnce) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  FourResults();
  EXPECT_EQ(g_bScorePending, -1);
  EXPECT_EQ(g_resultPhase, 1);
  EXPECT_EQ(g_bPropSettle, 0);
  EXPECT_EQ(props.calls, std::vector<std::string>{"InitShowEnd"});
}

// A leave arriving after a hand end stays queued through 40 ticks, with the name and the OK button
// untouched, and is applied within four ticks once g_bRoundEnd is cleared, leaving the dispatch
// mark at 2.
TEST_F(HandEndArm, ALeaveWaitsBehindTheHandEndUntilTheSheetClearsIt) {
  Connect();
  custom(2).name = "bob";
  F().Nid(2).SetCaption("Bob");
  g_dispatchMark = 3;
  Dispatch(End(1, 5));
  Arrive(Stream({Frame(21).Text(16, "bob"), Frame(23).Value(3, 1).Text(16, "bob")}));
  g_bDataArrived = true;
  Ticks(40);
  EXPECT_EQ(custom(2).name, "bob");
  EXPECT_FALSE(F().OK(2).Visible());
  g_bRoundEnd = 0;  // as the score sheet leaves it
  Ticks(4);
  EXPECT_EQ(custom(2).name, "");
  EXPECT_EQ(g_dispatchMark, 2);
}

}  // namespace
