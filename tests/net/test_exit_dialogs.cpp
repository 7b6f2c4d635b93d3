// The exit dialog and the server's notice dialog.
#include <gtest/gtest.h>

#include "net/exit_dialogs.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/recording_props.h"
#include "support/table_link_fixture.h"

namespace {

// Every test starts seated at seat 1 as "me"; leaving empties the own name, which Seated reads.
class ExitDialogs : public TableLinkTest {
 protected:
  void SetUp() override {
    TableLinkTest::SetUp();
    custom(0).seat = 1;
    custom(0).name = "me";
  }
  static bool Seated() { return !custom(0).name.empty(); }
};

TEST_F(ExitDialogs, PenaltyWarningShowsOnlyForAPlayerInAHand) {
  struct Case {
    Integer playing, watch;
    bool warned;
  };
  for (const Case c : {Case{TRUE16, FALSE16, true}, Case{FALSE16, FALSE16, false},
                       Case{TRUE16, TRUE16, false}, Case{1, FALSE16, true}}) {
    g_bPlaying = c.playing;
    g_bWatch = c.watch;
    frmExit& dialog = plat::TheForm<frmExit>();
    EXPECT_EQ(dialog.Label2.Visible(), c.warned) << c.playing << " " << c.watch;
    // Unloading makes the next case load a fresh dialog, so the label is decided again.
    plat::UnloadForm(dialog);
  }
}

TEST_F(ExitDialogs, LoadLaysTheDialogOverTheMainWindow) {
  frmExit& dialog = plat::TheForm<frmExit>();
  EXPECT_EQ(dialog.Opacity(), 200);
  EXPECT_EQ(dialog.pbCloseMe.Width(), 65);
  EXPECT_EQ(dialog.pbCancel.Height(), 30);
  EXPECT_TRUE(dialog.GetPicture());
  const MainFormT& main = MainForm();
  // The dialog is centred on the main window along both axes.
  EXPECT_DOUBLE_EQ(dialog.Left() + dialog.Width() / 2, main.Left() + main.Width() / 2);
  EXPECT_DOUBLE_EQ(dialog.Top() + dialog.Height() / 2, main.Top() + main.Height() / 2);
  plat::UnloadForm(dialog);

  // While the seat-change display is done the dialog loads without its background picture.
  g_bShuffleDone = -1;  // the seat-change display shows through instead
  EXPECT_FALSE(plat::TheForm<frmExit>().GetPicture());
}

TEST_F(ExitDialogs, ConfirmLeavesForTheHallAndKeepsRunning) {
  struct Case {
    Integer propsState;
    bool connected;
    plat::Ms took;  // the props wait 250, the leave frame's wait 400
    std::size_t framesSent;
  };
  // The props wait of 250 ms applies only to a component state above zero and the leave frame's
  // 400 ms only to a connected link, so 650 ms is both and 0 is neither.
  for (const Case c : {Case{0, true, 400, 1}, Case{-1, false, 0, 0}, Case{1, true, 650, 1},
                       Case{2, false, 250, 0}}) {
    SCOPED_TRACE(c.propsState);
    P().hallReceived.clear();
    custom(0).name = "me";
    const std::size_t before = P().LastSocket().sends.size();
    if (c.connected) Connect();
    RecordingPropsComponent& props = InstallRecordingProps(c.propsState);
    frmExit& dialog = plat::TheForm<frmExit>();
    const plat::Ms start = P().Now();
    dialog.pbCloseMe.RaiseClick();
    EXPECT_EQ(P().Now() - start, c.took);
    EXPECT_EQ(P().LastSocket().sends.size() - before, c.framesSent);
    // The table reset closes the component after it was told.
    const std::vector<std::string> told = {"UpdataMyProp 0", "InitExit 0"};
    // Only a component in a state above zero is told of the leave.
    EXPECT_EQ(props.calls, c.propsState > 0 ? told : std::vector<std::string>{});
    EXPECT_FALSE(Seated());
    EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmExit>());
    // Whatever the case, the dialog unloads, the main window takes state 1, the hall comes back
    // and the program keeps running.
    EXPECT_EQ(MainForm().WindowState(), 1);
    EXPECT_TRUE(HallRestored());
    EXPECT_FALSE(P().ended);
  }
}

TEST_F(ExitDialogs, ConfirmAfterTheHallClosedEndsTheProgram) {
  P().windows.clear();
  frmExit& dialog = plat::TheForm<frmExit>();
  // With the hall window gone the confirmation ends the program and still unseats the player.
  EXPECT_THROW(dialog.pbCloseMe.RaiseClick(), plat::ProgramEnded);
  EXPECT_FALSE(Seated());
}

TEST_F(ExitDialogs, HandStartDuringTheConfirmWaitUnloadsTheDialogSafely) {
  Connect();
  InstallRecordingProps(1);
  frmExit& dialog = plat::TheForm<frmExit>();
  // What instruction 4 does to the dialog, arriving inside the 0.25 s wait.
  bool unloadedInside = false;
  // Posted 100 ms in, inside the 0.25 s wait; the click must still finish its leave after the
  // dialog was unloaded under it.
  P().Loop().Post(P().Now() + 100, [&] {
    unloadedInside = plat::FormRegistry::Instance().IsLoaded<frmExit>();
    plat::UnloadForm(dialog);
  });
  dialog.pbCloseMe.RaiseClick();
  P().RunPending();
  EXPECT_TRUE(unloadedInside);
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmExit>());
  EXPECT_FALSE(Seated());
  EXPECT_EQ(P().LastSocket().sends.size(), 1u);
  EXPECT_TRUE(HallRestored());
}

TEST_F(ExitDialogs, CancelOnlyClosesTheExitDialog) {
  Connect();
  plat::TheForm<frmExit>().pbCancel.RaiseClick();
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmExit>());
  EXPECT_TRUE(Seated());
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockConnected);
  EXPECT_TRUE(P().hallReceived.empty());
}

// Loading the notice alone marks the session over; no click is needed.
TEST_F(ExitDialogs, NoticeEndsTheStayAsSoonAsItLoads) {
  frmOtherExit& notice = plat::TheForm<frmOtherExit>();
  EXPECT_EQ(g_bSessionOver, -1);
  EXPECT_TRUE(notice.TopMost());
  EXPECT_EQ(notice.Opacity(), 200);
  EXPECT_EQ(notice.imgOK.Width(), 70);
  EXPECT_EQ(notice.imgCancel.Height(), 30);
}

TEST_F(ExitDialogs, NoticeCancelKeepsTheTableButStopsTheHand) {
  Connect();
  g_bPlaying = TRUE16;
  g_bWatchLink = true;
  // Cancel stops the hand and the link watchdog but keeps the seat and sends nothing to the hall.
  plat::TheForm<frmOtherExit>().imgCancel.RaiseClick();
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmOtherExit>());
  EXPECT_EQ(g_bPlaying, 0);
  EXPECT_FALSE(g_bWatchLink);
  EXPECT_EQ(g_bSessionOver, -1);
  EXPECT_TRUE(Seated());
  EXPECT_TRUE(P().hallReceived.empty());
}

TEST_F(ExitDialogs, NoticeOkResetsWithoutALeaveFrameAndReturnsToTheHall) {
  plat::HeadlessSocket& peer = Connect();
  // OK resets the table and closes the socket without sending a leave frame.
  plat::TheForm<frmOtherExit>().imgOK.RaiseClick();
  EXPECT_TRUE(peer.sends.empty());
  EXPECT_FALSE(Seated());
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_TRUE(HallRestored());
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<frmOtherExit>());

  // Without the hall window OK ends the program instead.
  P().windows.clear();
  EXPECT_THROW(plat::TheForm<frmOtherExit>().imgOK.RaiseClick(), plat::ProgramEnded);
}

}  // namespace
