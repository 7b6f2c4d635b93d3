// A player leaving (instruction 21) and a player ready (23): the seat emptied with its
// ticker line, the waiting state with its countdown, the props plug-in's reset once per
// hand, the own name and watching mode; the ready marks and the next-hand reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "props/props_component.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

// Every seat is named, funded at 100 coins and shown with its picture, captions and ready mark, so
// a test can tell which single seat a leave emptied and that the others were left alone.
class SeatedTable : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    const char* keys[4] = {"me", "ann", "bob", "cy"};
    const char* names[4] = {"Me", "Ann", "Bob", "Cy"};
    for (int k = 0; k <= 3; ++k) {
      custom(k).name = keys[k];
      Detail(k).username = names[k];
      Detail(k).userKey = keys[k];
      Detail(k).ucoin = 100;
      F().Nid(k).SetCaption(std::string("[] ") + names[k]);
      F().Cash(k).SetCaption("100金币");
      F().Tou(k).SetPicture(plat::Plat().ResourcePicture(GifId(g_touGif(k)), "GIF"));
      F().OK(k).SetVisible(true);
    }
    // The mark starts at 3: the leave of seat 2 expects 2 afterwards, while leaves that match no
    // seat expect it to stay 3.
    g_dispatchMark = 3;
    // The clock is fixed at 21, 5, 9, so the ticker line ends in "21:5:9" with no zero padding.
    P().timeOfDay = {21, 5, 9};
  }
  // Instruction 21 carries the leaving player's key as text at byte 16.
  static Frame Left(const std::string& key) { return Frame(21).Text(16, key); }
  // Instruction 23 carries the answer as value 3 and the key at byte 16; an answer of 0 marks
  // nothing (see the last test).
  static Frame Ready(const std::string& key, int answer = 1) {
    return Frame(23).Value(3, answer).Text(16, key);
  }
  static MainFormT& F() { return MainForm(); }
};

using LeaveArm = SeatedTable;
using ReadyArm = SeatedTable;

// Only seat 2 is cleared: its name, username and coins go, but its userKey stays "bob". The line
// goes to ticker 0 with ticker 1 empty, and the leave sets g_bShuffleArmed back to -1.
TEST_F(LeaveArm, ThePlayerAtSeatTwoLeavesItEmptyWithATimedLine) {
  Dispatch(Left("bob"));
  EXPECT_FALSE(F().OK(2).Visible());
  EXPECT_EQ(PictureOf(F().Tou(2)), "");
  EXPECT_EQ(F().Nid(2).Caption(), "");
  EXPECT_EQ(F().Cash(2).Caption(), "");
  EXPECT_EQ(F().Sysmsg(0).Items(), std::vector<std::string>{"Bob退出了游戏 21:5:9"});
  EXPECT_TRUE(F().Sysmsg(1).Items().empty());
  EXPECT_EQ(custom(2).name, "");
  EXPECT_EQ(Detail(2).username, "");
  EXPECT_EQ(Detail(2).ucoin, 0);
  EXPECT_EQ(Detail(2).userKey, "bob");
  EXPECT_EQ(g_dispatchMark, 2);
  EXPECT_EQ(F().Nid(1).Caption(), "[] Ann");
  EXPECT_EQ(g_bShuffleArmed, -1);
}

// A short byte at offset 11 of 0 or 7 gives 15 seconds and 1 gives 10, while 1 with g_bHidden at
// -1 gives 1. In every case the countdown shows, the next-hand button comes up and the keep-alive
// restarts. The key "nobody" matches no seat, so the mark stays 3.
TEST_F(LeaveArm, TheWaitingStateCountsDownFromFifteenTenOrOne) {
  struct Case {
    int shortByte;
    Integer hidden;
    int seconds;
  };
  for (const Case c : {Case{0, 0, 15}, Case{1, 0, 10}, Case{7, 0, 15}, Case{1, -1, 1}}) {
    // The countdown only runs when the flag is -1; the next test shows that 0 only re-arms.
    g_bShuffleArmed = -1;
    g_bReadyCount = false;
    g_bHidden = c.hidden;
    // The button is pressed down first so the check below can see the dispatch raise it.
    g_anNiuDown(2) = true;
    F().TimerKeepAlive.SetEnabled(false);
    Dispatch(Left("nobody").At(11, c.shortByte));
    EXPECT_TRUE(g_bReadyCount) << c.shortByte;
    EXPECT_EQ(g_countDown, c.seconds) << c.shortByte;
    EXPECT_EQ(F().Number.Caption(), std::to_string(c.seconds));
    EXPECT_TRUE(F().Number.Visible());
    EXPECT_FALSE(g_anNiuDown(2));
    EXPECT_TRUE(F().TimerKeepAlive.Enabled());
    EXPECT_EQ(g_dispatchMark, 3);
  }
}

// With g_bShuffleArmed at 0, the leave only sets it back to -1: no countdown starts, yet the
// keep-alive still ends up enabled.
TEST_F(LeaveArm, DisarmedItOnlyArmsAgainAndKeepsTheKeepAliveOn) {
  g_bShuffleArmed = 0;
  Dispatch(Left("ann"));
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(g_bShuffleArmed, -1);
  EXPECT_TRUE(F().TimerKeepAlive.Enabled());
}

// The own key ends the program before any ticker line, box or props call, and the hall is
// restored. P().failed stays false, which marks an intended end and not a failure.
TEST_F(LeaveArm, TheOwnNameEndsAtOnceWithTheHallBroughtBack) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  EXPECT_THROW(Dispatch(Left("me")), plat::ProgramEnded);
  EXPECT_FALSE(P().failed) << "an end the program is designed to have";
  EXPECT_TRUE(F().Sysmsg(0).Items().empty());
  EXPECT_TRUE(P().messageBoxes.empty());
  EXPECT_TRUE(props.calls.empty());
  EXPECT_TRUE(HallRestored());
}

// The own name is empty after a table reset until the own record arrives.
TEST_F(LeaveArm, AnEmptyNameIsNeverTheOwnPlayerNorAnEmptiedSeat) {
  custom(0).name = "";
  custom(3).name = "";
  EXPECT_NO_THROW(Dispatch(Left("")));
  EXPECT_EQ(g_dispatchMark, 3);
  EXPECT_EQ(F().Nid(3).Caption(), "[] Cy");
  EXPECT_TRUE(g_bReadyCount);
}

// After a played hand, the first leave clears that seat's props user, records state for seats 1 to
// 3, re-initialises the plug-in and shows seat 1's picture again. The second leave only clears its
// user.
TEST_F(LeaveArm, ThePluginStartsAfreshOncePerPlayedHand) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_dispatchState = 1;
  g_bHandStarted = -1;
  F().Tou(1).SetVisible(false);
  Dispatch(Left("ann"));
  EXPECT_EQ(props.calls,
            (std::vector<std::string>{"ClearUser 1", "rec_state 2 0 1", "rec_state 2 0 2",
                                      "rec_state 2 0 3", "Ainit newvxp.xml"}));
  EXPECT_TRUE(F().Tou(1).Visible());
  props.calls.clear();
  Dispatch(Left("bob"));
  EXPECT_EQ(props.calls, std::vector<std::string>{"ClearUser 2"});
}

// After Ann at seat 1 leaves, the wealths 500 and 300 remain and the label shows 300 in size 13. A
// multiple of 0 hides both the label and its image.
TEST_F(LeaveArm, TheWealthLabelShowsTheSmallestMultipleLeft) {
  isWealthMutiple = 50;
  g_wealth(0) = 500;
  g_wealth(1) = 20;
  g_wealth(2) = 300;
  Dispatch(Left("ann"));
  EXPECT_EQ(F().lbwealth.Caption(), "300");
  EXPECT_EQ(F().lbwealth.GetFont().size, 13);
  EXPECT_TRUE(F().lbwealth.Visible());
  isWealthMutiple = 0;
  Dispatch(Left("bob"));
  EXPECT_FALSE(F().lbwealth.Visible());
  EXPECT_FALSE(F().Imgwealth.Visible());
}

// When watching, another player's leave shows one box, empties that seat, restores the hall and
// ends the program. The own key ends it with no box.
TEST_F(LeaveArm, WatchingEndsAfterItsBoxUnlessTheWatchedPlayerLeft) {
  g_bWatch = -1;
  EXPECT_THROW(Dispatch(Left("cy")), plat::ProgramEnded);
  ASSERT_EQ(P().messageBoxes.size(), 1u);
  EXPECT_EQ(P().messageBoxes[0].text, "有用户退出，旁观结束！");
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_EQ(custom(3).name, "");
  EXPECT_TRUE(HallRestored());
  P().messageBoxes.clear();
  EXPECT_THROW(Dispatch(Left("me")), plat::ProgramEnded);
  EXPECT_TRUE(P().messageBoxes.empty());
}

// After a hand, the first two ready reports only show their marks. With g_handMark at 2, the third
// report arms the next-hand button, sets g_bDeskInit to -1 and zeroes g_handMark.
TEST_F(ReadyArm, TheThirdReportAfterAHandResetsTheTable) {
  for (int k = 0; k <= 3; ++k)
    F().OK(k).SetVisible(false);
  g_dispatchState = 1;
  g_bDeskInit = 0;
  const std::string armed = "GIF/" + g_anNiuGif(6);
  // The picture is cleared so the check after the first two reports can show they left it alone.
  F().AnNiu(2).SetPicture({});
  Dispatch(Ready("ann"));
  Dispatch(Ready("cy"));
  EXPECT_TRUE(F().OK(1).Visible());
  EXPECT_TRUE(F().OK(3).Visible());
  EXPECT_EQ(PictureOf(F().AnNiu(2)), "");
  EXPECT_EQ(g_bDeskInit, 0);
  g_handMark = 2;
  Dispatch(Ready("bob"));
  EXPECT_EQ(PictureOf(F().AnNiu(2)), armed);
  EXPECT_EQ(g_bDeskInit, -1);
  EXPECT_EQ(g_handMark, 0);
  EXPECT_TRUE(F().OK(2).Visible());
}

// Without g_dispatchState set to 1, a ready report leaves g_bDeskInit at 0.
TEST_F(ReadyArm, BeforeTheFirstHandReportsOnlyShowMarks) {
  Dispatch(Ready("ann"));
  EXPECT_EQ(g_bDeskInit, 0);
}

// A mark appears only for a nonzero answer on a seat whose name caption is not empty.
TEST_F(ReadyArm, OnlyANamedSeatWithALabelIsMarked) {
  for (int k = 0; k <= 3; ++k)
    F().OK(k).SetVisible(false);
  Dispatch(Ready("me"));
  EXPECT_TRUE(F().OK(0).Visible());
  Dispatch(Ready("ann", 0));
  EXPECT_FALSE(F().OK(1).Visible());
  F().Nid(2).SetCaption("");
  Dispatch(Ready("bob"));
  EXPECT_FALSE(F().OK(2).Visible());
}

}  // namespace
