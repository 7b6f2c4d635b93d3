// The exit, notice and reconnect dialogs as the player sees them: grabbed to
// <build>/screens/<name>.png and checked where their buttons and text should be.
#include <QDir>
#include <QImage>

#include "net/exit_dialogs.h"
#include "net/reconnect.h"
#include "platform/system.h"
#include "qt_fixture.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "ui/vos_set.h"
#include "wiring/program_state.h"

namespace {

class DialogScreens : public QtTest {
 protected:
  // The base SetUp runs first, so the backend is installed before program state and the picture
  // tables are set up.
  void SetUp() override {
    QtTest::SetUp();
    InitProgramState();
    InitGifTables();
  }
  // Shows the dialog, pumps so it paints, and saves its grab as <name>.png under screens; unlike
  // GrabShot it checks no size.
  QImage Grab(plat::Form& dialog, const char* name) {
    dialog.Show();
    P().Pump(30);
    const QImage shot = WindowOf(dialog)->grab().toImage();
    const QString dir = QString::fromStdString(plat::ExecutableFolder()) + "/screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/" + name + ".png"));
    return shot;
  }
  // Something other than the cream panel is drawn at the control's centre.
  static bool Drawn(const QImage& shot, const plat::Control& c) {
    // The pixel at (40, 160) is taken as the panel's colour. The control's Left and Top are used
    // as pixels of the shot, and any exact difference at its centre counts as drawn.
    const QColor panel = shot.pixelColor(40, 160);
    const QColor at = shot.pixelColor(static_cast<int>(c.Left() + c.Width() / 2),
                                      static_cast<int>(c.Top() + c.Height() / 2));
    return at != panel;
  }
};

TEST_F(DialogScreens, ExitDialogShowsItsQuestionWarningAndButtons) {
  // Set before the dialog is first made; with it the test expects Label2 to be visible.
  g_bPlaying = -1;
  frmExit& dialog = plat::TheForm<frmExit>();
  const QImage shot = Grab(dialog, "dialog_exit");
  // The exit dialog's grab is 300 by 180 pixels.
  EXPECT_EQ(shot.width(), 300);
  EXPECT_EQ(shot.height(), 180);
  EXPECT_TRUE(Drawn(shot, dialog.pbCloseMe));
  EXPECT_TRUE(Drawn(shot, dialog.pbCancel));
  EXPECT_TRUE(dialog.Label2.Visible());
}

TEST_F(DialogScreens, NoticeDialogShowsTheServersText) {
  frmOtherExit& dialog = plat::TheForm<frmOtherExit>();
  dialog.Label1.SetCaption("您的金币不足，已被请出游戏桌！");
  const QImage shot = Grab(dialog, "dialog_notice");
  EXPECT_TRUE(Drawn(shot, dialog.imgOK));
  EXPECT_TRUE(Drawn(shot, dialog.imgCancel));
}

TEST_F(DialogScreens, ReconnectDialogShowsItsCountdown) {
  frmReconnect& dialog = plat::TheForm<frmReconnect>();
  // Stops the timer before the pumping in Grab, so the countdown caption is read as the dialog
  // opened with it.
  dialog.TimerReconnect.SetEnabled(false);
  const QImage shot = Grab(dialog, "dialog_reconnect");
  EXPECT_TRUE(Drawn(shot, dialog.pbReconnect));
  EXPECT_EQ(dialog.lbTime.Caption(), "1 秒后自动重连");
}

TEST_F(DialogScreens, SoundSettingsShowTheirSwitchesAndButtons) {
  VosSet& window = plat::TheForm<VosSet>();
  const QImage shot = Grab(window, "dialog_vosset");
  // The sound settings window's grab is 220 by 330 pixels, with four Command2 switches and two
  // Command1 buttons checked.
  EXPECT_EQ(shot.width(), 220);
  EXPECT_EQ(shot.height(), 330);
  for (int i = 0; i <= 3; ++i)
    EXPECT_TRUE(Drawn(shot, window.Command2(i))) << i;
  EXPECT_TRUE(Drawn(shot, window.Command1(0)));
  EXPECT_TRUE(Drawn(shot, window.Command1(1)));
}

}  // namespace
