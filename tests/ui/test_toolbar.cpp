// The toolbar under the table and the window frame's buttons, clicked and hovered as a
// person does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "net/exit_dialogs.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "services/pictures.h"
#include "support/recording_props.h"
#include "support/sent_records.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "ui/toolbar.h"
#include "ui/vos_set.h"

namespace {

// Fixture helpers: clicking a toolbar button as a person would, looking up a g_anNiuGif entry as a
// GIF resource to compare against a button's picture, and reading the queued chat lines.
class ToolbarTest : public WindowTest {
 protected:
  void Button(int i) { P().ClickControl(MainForm().AnNiu(i)); }
  static plat::Picture Gif(int entry) {
    return plat::Plat().ResourcePicture(GifId(g_anNiuGif(entry)), "GIF");
  }
  static std::vector<std::string> SentLines() {
    std::vector<std::string> lines;
    // Only CMD_CHAT records are kept, so frames of other kinds queued by the same clicks do not
    // disturb the line lists.
    for (const SentRecord& r : QueuedRecords())
      if (r.cmd == CMD_CHAT) lines.push_back(r.text);
    return lines;
  }
};

// Hover pictures are odd g_anNiuGif entries. Buttons 0 and 1 take 1 and 3. Button 2 takes 5, or 7
// once g_juNum is nonzero. The buttons after it take 9 to 19 in steps of two.
TEST_F(ToolbarTest, AButtonShowsItsHoverPictureOnceAVisitAndItsTipOnEveryMove) {
  struct Case {
    int button;
    int hover;  // g_anNiuGif entry
    const char* tip;
    Integer juNum = 0;
  };
  const Case cases[] = {
      {0, 1, "发送信息，快捷键为回车键"},
      {1, 3, "点击打开聊天窗口"},
      {2, 5, "点击开始新一局游戏"},
      {2, 7, "点击开始新一局游戏", 1},  // once a hand has been played: the continue pair
      {3, 9, "游戏的基本设置"},
      {4, 11, "最小化窗口，快捷键为F1"},
      {5, 13, "可以查看当前牌局详细结果"},
      {6, 15, "可以查看本次游戏的所有牌局详细结果"},
      {7, 17, "点击这里了解游戏规则"},
      {8, 19, "退出游戏"},
  };
  MainFormT& f = MainForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    g_juNum = c.juNum;
    plat::Image& button = f.AnNiu(c.button);
    const plat::RectPx r = button.AbsoluteRectPx();
    P().MouseMove(f, r.x + 5, r.y + 5);
    EXPECT_EQ(button.GetPicture(), Gif(c.hover));
    EXPECT_EQ(button.ToolTipText(), c.tip);
    // The picture and the tip are cleared so that the second move shows which of the two is set
    // again within the same visit.
    button.SetPicture(nullptr);
    button.SetToolTipText("");
    P().MouseMove(f, r.x + 6, r.y + 6);
    EXPECT_EQ(button.GetPicture(), nullptr) << "loaded once while the pointer stays";
    EXPECT_EQ(button.ToolTipText(), c.tip) << "the tip on every move";
    // Moving over the canvas ends the visit, so the next case's first move counts as a new one and
    // loads its picture.
    P().MouseMove(f, 500, 300);  // over the canvas: the visit ends
  }
}

// While the user is watching, two sends 200 ms apart both go out, and g_bCanChat stays TRUE16.
// Clicking an avatar sets the whisper prefix. A message that is only the prefix plus spaces is not
// sent and stays in the box. A real whisper goes out with value(1) of 1 and clears both the box
// and the prefix.
TEST_F(ToolbarTest, TheSendButtonSendsWhileWatchingWithoutAPauseAndKeepsWhatCannotGo) {
  MainFormT& f = MainForm();
  Detail(0).username = "tester";
  g_bWatch = TRUE16;
  f.Chat.SetText("one");
  Button(0);
  P().Advance(200);
  f.Chat.SetText("two");
  Button(0);
  EXPECT_EQ(SentLines(), (std::vector<std::string>{"tester说道: one", "tester说道: two"}));
  EXPECT_EQ(g_bCanChat, TRUE16) << "the Enter key's pause is not touched";

  Detail(2).username = "bob";
  P().ClickControl(f.Tou(2));
  f.Chat.SetText(g_whisperPrefix + "  ");
  Button(0);
  EXPECT_EQ(f.Chat.Text(), "你对bob说:   ") << "nothing but the prefix: the box keeps it";
  EXPECT_EQ(g_whisperPrefix, "你对bob说: ");
  f.Chat.SetText(g_whisperPrefix + "hi");
  Button(0);
  EXPECT_EQ(SentLines().back(), "tester对bob说: hi");
  EXPECT_EQ(QueuedRecords().back().value(1), 1);
  EXPECT_EQ(f.Chat.Text(), "");
  EXPECT_EQ(g_whisperPrefix, "");
}

// A false g_anNiuDown entry arms the button. The press sets it (see the watching test), which
// makes a second press in the hand do nothing. The table reset runs only while g_bReadyCount is
// true, and the first press clears that, so the third press sends its frame without resetting.
TEST_F(ToolbarTest, TheNextHandButtonDeclaresReadyOnceAHandWithTheResetAndTheSeatChange) {
  MainFormT& f = MainForm();
  g_anNiuDown(kNextHandButton) = false;
  g_bReadyCount = true;
  f.Time_Img.SetVisible(true);
  // Both shuffle flags are set, so the press also takes the seat-change path: ImgShuffle is shown,
  // the seat goes to 0, g_bShuffle is cleared and g_bShuffleDone is set.
  g_bShuffle = g_bShuffleAllowed = TRUE16;
  f.MJ_Image(5).SetVisible(true);  // the reset hides every tile picture
  Button(kNextHandButton);
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, CMD_READY);
  EXPECT_EQ(sent[0].seat, 4);
  EXPECT_EQ(sent[0].value(3), 1);
  EXPECT_EQ(f.AnNiu(kNextHandButton).GetPicture(), Gif(kNextHandArmedGif));
  EXPECT_EQ(g_bAnNiuFlag, 0);
  EXPECT_TRUE(f.OK(0).Visible());
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_FALSE(f.Time_Img.Visible());
  EXPECT_FALSE(f.MJ_Image(5).Visible()) << "the table reset";
  EXPECT_EQ(g_bDeskInit, TRUE16);
  EXPECT_TRUE(f.ImgShuffle.Visible()) << "the seat-change display";
  EXPECT_EQ(custom(0).seat, 0);
  EXPECT_EQ(g_bShuffle, 0);
  EXPECT_EQ(g_bShuffleDone, TRUE16);

  // A second press in the same hand: nothing at all, not even the picture.
  f.AnNiu(kNextHandButton).SetPicture(nullptr);
  Button(kNextHandButton);
  EXPECT_EQ(QueuedRecords().size(), 1u);
  EXPECT_EQ(f.AnNiu(kNextHandButton).GetPicture(), nullptr);

  // The ready countdown did the reset already: the button does not do it again.
  g_anNiuDown(kNextHandButton) = false;
  f.MJ_Image(5).SetVisible(true);
  Button(kNextHandButton);
  EXPECT_TRUE(f.MJ_Image(5).Visible());
  EXPECT_EQ(QueuedRecords().size(), 2u);
}

// While watching, only the ready frame and the ready mark are left out.
TEST_F(ToolbarTest, WhileWatchingTheNextHandButtonDeclaresNoReady) {
  MainFormT& f = MainForm();
  g_bWatch = TRUE16;
  custom(0).seat = 2;  // the watched player's seat
  g_anNiuDown(kNextHandButton) = false;
  g_bReadyCount = true;
  f.Time_Img.SetVisible(true);
  Button(kNextHandButton);
  EXPECT_TRUE(QueuedRecords().empty()) << "no ready frame";
  EXPECT_FALSE(f.OK(0).Visible()) << "no ready mark at the watched seat";
  // The button's other steps stand.
  EXPECT_EQ(f.AnNiu(kNextHandButton).GetPicture(), Gif(kNextHandArmedGif));
  EXPECT_FALSE(g_bReadyCount);
  EXPECT_FALSE(f.Time_Img.Visible());
  EXPECT_TRUE(g_anNiuDown(kNextHandButton));
  EXPECT_EQ(g_bDeskInit, TRUE16);
}

// Once the session is over, the button minimises the window, sends the hall a restore command and
// sends no frame. If no hall window is left, it throws plat::ProgramEnded.
TEST_F(ToolbarTest, AfterTheGameEndedTheNextHandButtonLeavesTheTableForTheHall) {
  g_bSessionOver = TRUE16;
  Button(kNextHandButton);
  EXPECT_EQ(MainForm().WindowState(), 1);
  EXPECT_GE(HallCommands(kRestore), 1);
  EXPECT_TRUE(QueuedRecords().empty()) << "no leave frame on this road";
  EXPECT_EQ(custom(0).seat, 0) << "not seated";
  EXPECT_FALSE(P().ended);

  // Clearing P().windows removes the hall for the second press.
  P().windows.clear();
  g_bSessionOver = TRUE16;
  EXPECT_THROW(Button(kNextHandButton), plat::ProgramEnded) << "without the hall";
}

TEST_F(ToolbarTest, TheResultButtonShowsThePreviousHandWhileOneRunsAndHidesOnASecondPress) {
  TempDir data("tarmj-toolbar");
  // The data directory points at a temporary one, so SaveJuInfo(1) writes the hand-1 record there.
  // ForgetHandRecordFile is called at both ends of the test.
  P().environment["TARMJ_DATA_DIR"] = data.Path();
  ForgetHandRecordFile();
  Score& score = plat::TheForm<Score>();
  g_juPlayer(0).name = "一号";
  SaveJuInfo(1);
  score.ID(0).SetCaption("未读");

  g_juNum = 1;
  // While a hand runs, the button shows hand g_juNum - 1, which here is hand 0. Nothing is saved
  // for hand 0, so the caption stays "未读".
  g_bHistory = TRUE16;  // the first hand runs: hand 0, which loads nothing
  Button(5);
  EXPECT_TRUE(score.Visible());
  EXPECT_TRUE(score.TopMost());
  EXPECT_EQ(score.ID(0).Caption(), "未读");
  Button(5);
  EXPECT_FALSE(score.Visible());

  g_bHistory = 0;  // the hand has ended: its own record
  Button(5);
  EXPECT_EQ(score.ID(0).Caption(), "一号");
  score.ID(0).SetCaption("未读");
  Button(5);
  EXPECT_FALSE(score.Visible());
  EXPECT_EQ(score.ID(0).Caption(), "未读") << "a press that hides loads nothing";
  ForgetHandRecordFile();
}

// For each component state, buttons 1, 3, 6 and 8 are pressed twice, so every window ends hidden.
// An active component records six calls, while an inactive one records none. After that, the chat
// button shows the log topmost and button 7 opens one address.
TEST_F(ToolbarTest, SideWindowsToggleAndTellTheActiveComponentsBank) {
  for (const Integer state : {1, 0}) {
    SCOPED_TRACE(state);
    RecordingPropsComponent& props = InstallRecordingProps(state);
    for (int i : {1, 3, 6, 8}) {
      Button(i);
      Button(i);
    }
    EXPECT_FALSE(plat::TheForm<Talk>().Visible());
    EXPECT_FALSE(plat::TheForm<VosSet>().Visible());
    EXPECT_FALSE(plat::TheForm<Hero>().Visible());
    EXPECT_FALSE(plat::TheForm<frmExit>().Visible());
    // Settings, results, exit: two presses each; the chat log tells nothing.
    EXPECT_EQ(props.calls.size(), state > 0 ? 6u : 0u);
    for (const std::string& call : props.calls)
      EXPECT_EQ(call, "setbankstate 2");
  }
  Button(1);
  EXPECT_TRUE(plat::TheForm<Talk>().Visible());
  EXPECT_TRUE(plat::TheForm<Talk>().TopMost());
  Button(7);
  EXPECT_EQ(P().openedUrls,
            std::vector<std::string>{"http://www.tarrow.example/gameinfo/tarmj/index.php"});
}

// The settings window is placed from the screen's origin using the window's width and height, not
// its position. Left is the width minus 1.1 settings widths. Top is the height minus 1.35 settings
// heights, or minus 1.27 on the small scale.
TEST_F(ToolbarTest, TheSoundSettingsStandFromTheScreensOriginByTheWindowsSizes) {
  for (const float scale : {1.0f, 0.78125f}) {
    g_scaleX = scale;
    MainFormT& f = MainForm();
    f.Move(3000, 2000, f.Width(), f.Height());  // dragged away: the settings do not follow
    VosSet& settings = plat::TheForm<VosSet>();
    settings.Hide();
    Button(3);
    EXPECT_TRUE(settings.Visible());
    EXPECT_DOUBLE_EQ(settings.Left(), f.Width() - 1.1 * settings.Width());
    EXPECT_DOUBLE_EQ(settings.Top(),
                     f.Height() - (scale == 1.0f ? 1.35 : 1.27) * settings.Height());
  }
}

TEST_F(ToolbarTest, TheExitButtonWarnsOnlyWhileAHandIsPlayedAndNotWatched) {
  struct Case {
    Integer playing, watching;
    bool warned;
  };
  // Only a g_bPlaying of -1 together with a g_bWatch of 0 shows the warning label.
  const Case cases[] = {{-1, 0, true}, {-1, -1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    g_bPlaying = c.playing;
    g_bWatch = c.watching;
    Button(8);
    frmExit& dialog = plat::TheForm<frmExit>();
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Label2.Visible(), c.warned) << c.playing << " " << c.watching;
    const MainFormT& f = MainForm();
    // The dialog is centred across the window: its left edge sits half of the spare width in from
    // the window's own left.
    EXPECT_DOUBLE_EQ(dialog.Left(), f.Left() + (f.Width() - dialog.Width()) / 2);
    Button(8);
    EXPECT_FALSE(dialog.Visible());
  }
}

// The minimise button hides the same windows as the boss key, tells the component "SetKeyDown 112"
// and minimises once, but the turn length stays 8.
TEST_F(ToolbarTest, TheMinimiseButtonRunsTheBossKeyButKeepsTheTurnsLength) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  ShowChatLog();
  plat::TheForm<Hero>().Show();
  Button(4);
  EXPECT_EQ(MainForm().WindowState(), 1);
  EXPECT_FALSE(plat::TheForm<Talk>().Visible());
  EXPECT_FALSE(plat::TheForm<Hero>().Visible());
  EXPECT_EQ(g_bHidden, TRUE16);
  EXPECT_EQ(g_countDownLen, 8);
  EXPECT_EQ(props.calls, std::vector<std::string>{"SetKeyDown 112"});
  EXPECT_EQ(HallCommands(kMinimise), 1);
}

// Member 0 of each frame button is the one shown, and members 1, 2 and 3 hold the normal, hover
// and pressed pictures. shows() tests which of these member 0 currently carries. Hovering the
// minimise button clears m_bSkinNormal, and because the close button shares that flag, moving
// straight onto it leaves it at the normal picture.
TEST_F(ToolbarTest, TheFrameButtonsShowTheirThreePicturesAndShareOneFlag) {
  MainFormT& f = MainForm();
  const auto shows = [](plat::ControlArray<plat::Image>& b, int member) {
    return b(0).GetPicture() == b(member).GetPicture();
  };
  // The frame stands around the table only on screens larger than it: its buttons' own
  // events, as the pointer raises them there.
  f.ImgMin(0).RaiseMouseMove(0, 0, 3, 3);
  EXPECT_TRUE(shows(f.ImgMin, 2)) << "hover";
  EXPECT_FALSE(f.m_bSkinNormal);
  f.ImgClose(0).RaiseMouseMove(0, 0, 3, 3);
  EXPECT_TRUE(shows(f.ImgClose, 1)) << "straight from the other button: still normal";
  f.ImgClose(0).RaiseMouseDown(plat::kLeftButton, 0, 3, 3);
  EXPECT_TRUE(shows(f.ImgClose, 3)) << "pressed";
  f.ImgClose(0).RaiseMouseUp(plat::kLeftButton, 0, 3, 3);
  EXPECT_TRUE(shows(f.ImgClose, 2)) << "released: hover";
  f.ImgClose(0).RaiseClick();
  EXPECT_TRUE(plat::TheForm<frmExit>().Visible()) << "the close button is the exit button";
  f.ImgClose(1).RaiseClick();
  EXPECT_TRUE(plat::TheForm<frmExit>().Visible()) << "only the shown member acts";

  f.ImgMin(0).RaiseClick();
  EXPECT_EQ(f.WindowState(), 1) << "the minimise button is the toolbar's";
  EXPECT_EQ(g_countDownLen, 8);
}

}  // namespace
