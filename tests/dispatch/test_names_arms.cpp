// The player names (instruction 3): counting the frames and seating the table.
#include <gtest/gtest.h>

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/recording_props.h"

namespace {

// The own name is "Tom" and every seat starts at 0, so any seating comes only from the name
// frames.
class NameArm : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    custom(0).name = "Tom";
    for (int k = 0; k <= 3; ++k)
      custom(k).seat = 0;
  }
  // Instruction 3 carries the seat bit in the header and the name at byte 16.
  static Frame Name(int seat, const std::string& name) {
    return Frame(3).Seat(seat).Text(16, name);
  }
  // Names for seats 1, 2, 4, 8 in this order.
  static void Names(const char* s1, const char* s2, const char* s4, const char* s8) {
    Dispatch(Name(1, s1));
    Dispatch(Name(2, s2));
    Dispatch(Name(4, s4));
    Dispatch(Name(8, s8));
  }
  static std::string NextHandArmed() { return "GIF/" + g_anNiuGif(6); }
};

// Tom holds bit 4 and becomes relative seat 0, followed by Bob (2), Ann (1) and Cy (8). The fourth
// frame also resets g_startStep, sets g_bWindDraw and arms the next-hand button.
TEST_F(NameArm, FourthFrameSeatsTheTableAroundTheOwnName) {
  Names("Ann", "Bob", "Tom", "Cy");
  EXPECT_EQ(custom(0).seat, 4);
  EXPECT_EQ(custom(1).seat, 2);
  EXPECT_EQ(custom(2).seat, 1);
  EXPECT_EQ(custom(3).seat, 8);
  EXPECT_EQ(custom(0).name, "Tom");
  EXPECT_EQ(custom(1).name, "Bob");
  EXPECT_EQ(custom(2).name, "Ann");
  EXPECT_EQ(custom(3).name, "Cy");
  EXPECT_EQ(g_startStep, 0);
  EXPECT_EQ(g_bWindDraw, -1);
  EXPECT_TRUE(g_anNiuDown(2));
  EXPECT_EQ(PictureOf(MainForm().AnNiu(2)), NextHandArmed());
}

// Matching is exact and case-sensitive, so "tom" and "Tomm" seat no one and set no name. The
// fourth frame still resets the step and arms the button.
TEST_F(NameArm, WithoutTheExactOwnNameNoSeatChanges) {
  for (const char* own : {"tom", "Tomm"}) {
    custom(0).name = own;
    custom(1).seat = 8;
    g_startStep = 0;
    Names("Ann", "Bob", "Tom", "Cy");
    EXPECT_EQ(custom(0).seat, 0) << own;
    EXPECT_EQ(custom(1).seat, 8) << own;
    EXPECT_EQ(custom(1).name, "") << own;
    EXPECT_EQ(g_startStep, 0) << own;
    EXPECT_TRUE(g_anNiuDown(2)) << own;
    EXPECT_EQ(PictureOf(MainForm().AnNiu(2)), NextHandArmed()) << own;
    // The collected names are cleared so the next case starts from none.
    g_userNames.Fill("");
  }
}

// After three frames, g_startStep is 3 and shuffling is disallowed. The keep-alive is stopped for
// a player (watch 0) but left on for a watcher.
TEST_F(NameArm, ThreeFramesOnlyCountAndStopTheKeepAliveOfAPlayer) {
  for (Integer watch : {0, -1}) {
    g_bWatch = watch;
    g_startStep = 0;
    g_anNiuDown(2) = false;
    g_bShuffleAllowed = -1;
    MainForm().TimerKeepAlive.SetEnabled(true);
    Dispatch(Name(1, "Ann"));
    Dispatch(Name(2, "Bob"));
    Dispatch(Name(4, "Tom"));
    EXPECT_EQ(g_startStep, 3);
    EXPECT_EQ(g_bShuffleAllowed, 0);
    EXPECT_EQ(custom(0).seat, 0);
    EXPECT_FALSE(g_anNiuDown(2));
    EXPECT_EQ(MainForm().TimerKeepAlive.Enabled(), watch != 0) << "watch " << watch;
    g_userNames.Fill("");
  }
}

// Each name frame clears props users 1 to 3 only when the plug-in state is above 0; states -1 and
// 0 record no calls.
TEST_F(NameArm, EveryFrameClearsThePropsUsersOnlyWhileThePlugInIsLoaded) {
  for (Integer state : {-1, 0, 1}) {
    RecordingPropsComponent& props = InstallRecordingProps(state);
    Dispatch(Name(1, "Ann"));
    if (state > 0) {
      EXPECT_EQ(props.calls,
                (std::vector<std::string>{"ClearUser 1", "ClearUser 2", "ClearUser 3"}));
    } else {
      EXPECT_TRUE(props.calls.empty()) << "state " << state;
    }
  }
}

}  // namespace
