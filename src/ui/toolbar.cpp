// The toolbar and the frame buttons.
#include "ui/toolbar.h"

#include <array>
#include <string>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "net/exit_dialogs.h"
#include "net/hall_link.h"
#include "net/leave_table.h"
#include "net/send_frame.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "results/result_forms.h"
#include "results/result_windows.h"
#include "services/dialog_placement.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/seat_change.h"
#include "table/table_reset.h"
#include "ui/chat_input.h"
#include "ui/table_input.h"
#include "ui/vos_set.h"

namespace {

constexpr std::array<const char*, 9> kTips = {"发送信息，快捷键为回车键",
                                              "点击打开聊天窗口",
                                              "点击开始新一局游戏",
                                              "游戏的基本设置",
                                              "最小化窗口，快捷键为F1",
                                              "可以查看当前牌局详细结果",
                                              "可以查看本次游戏的所有牌局详细结果",
                                              "点击这里了解游戏规则",
                                              "退出游戏"};
constexpr const char* kRulesPath = "/gameinfo/tarmj/index.php";
// What the prop bank is told when the player turns to a side window or the exit.
constexpr Integer kBankAside = 2;
constexpr Integer kBossKey = 112;  // F1
// The frame buttons' members holding the hover and pressed pictures.
constexpr int kFrameHover = 2;
constexpr int kFramePressed = 3;

// The button's picture entry in g_anNiuGif away from the pointer (see ShowButtonAtRest).
int ToolbarEntry(int i) {
  if (i == kNextHandButton)
    return g_juNum < 1 && g_bAnNiuFlag != 0 ? kNextHandNormal : kNextHandArmedGif;
  return i < 2 ? 2 * i : 2 * i + 2;
}

// The button's picture entry in g_anNiuGif under the pointer: its own pair's second.
int HoverEntry(int i) {
  return ToolbarEntry(i) + 1;
}

void TellBank() {
  if (PropsActive()) Prop_GameDll->setbankstate(kBankAside);
}

// As the Enter key's rule, but while watching too, with no pause, and the box keeps what
// does not go out.
void SendTypedLine() {
  MainFormT& f = MainForm();
  InstrRecord rec = ChatRecord();
  const std::string typed = f.Chat.Text();
  g_chatText = typed;
  if (NothingToSend(typed)) return;
  ComposeChatLine(IsWhisper(typed), TypedBody(typed), rec);
  g_whisperPrefix.clear();
  f.Chat.SetText("");
  SendInstruction(rec);
}

void ToggleChatLog() {
  Talk& log = plat::TheForm<Talk>();
  if (log.Visible()) {
    log.Hide();
  } else {
    ShowChatLog();
  }
}

// After the server ended the game at the table the button leaves it: no leave frame, the
// table emptied, the hall in front; without the hall there is nothing to go back to.
void LeaveEndedGame() {
  EmptyTable();
  ReturnToHall();
}

void NextHand() {
  SkipOnFailure(HideHeroWindow);
  SkipOnFailure(HideScoreWindow);
  if (g_bSessionOver != 0) {
    LeaveEndedGame();
    return;
  }
  // The ready of this hand was given already: nothing, not even the picture.
  if (g_anNiuDown(kNextHandButton)) return;
  MainFormT& f = MainForm();
  g_bAnNiuFlag = 0;
  SkipOnFailure([&] {
    LoadGifResource(GifId(g_anNiuGif(kNextHandArmedGif)), "GIF", f.AnNiu(kNextHandButton));
  });
  // Mended: a watcher's press declared ready with the watched player's seat and showed the
  // ready mark at that seat; a watcher is no player, and declares nothing.
  const bool player = g_bWatch == 0;
  if (player) {
    f.OK(0).SetVisible(true);
    f.OK(0).ZOrder(0);
  }
  g_bReadyCount = false;
  f.Time_Img.SetVisible(false);
  f.Number.SetVisible(false);
  g_anNiuDown(kNextHandButton) = true;
  // Once a hand: by this button or by the ready countdown, whichever comes first.
  if (g_bDeskInit == 0) ResetForGame();
  if (player) {
    InstrRecord ready;
    ready.cmd = CMD_READY;
    ready.seat = custom(0).seat;
    ready.value(3) = 1;
    SendInstruction(ready);
  }
  if (g_bShuffle != 0 && g_bShuffleAllowed != 0) StartSeatChangeDisplay();
}

// Placed from the screen's origin, not the table's: the place depends only on the two
// windows' sizes and the scale.
void ToggleSoundSettings() {
  const MainFormT& f = MainForm();
  VosSet& settings = plat::TheForm<VosSet>();
  const double share = g_scaleX == 1.0f ? 1.35 : 1.27;
  settings.Move(f.Width() - 1.1 * settings.Width(), f.Height() - share * settings.Height(),
                settings.Width(), settings.Height());
  if (settings.Visible()) {
    settings.Hide();
  } else {
    settings.Show();
  }
  TellBank();
}

// The turn countdown keeps its length on this road, unlike F1 on the table.
void Minimise() {
  SkipOnFailure([] { MainForm().SetWindowState(1); });
  SkipOnFailure(HideHeroWindow);
  SkipOnFailure(HideScoreWindow);
  SkipOnFailure(HideChatLog);
  SkipOnFailure([] { plat::TheForm<VosSet>().Hide(); });
  SkipOnFailure(HideQuickPhrases);
  Integer key = kBossKey;
  Form_KeyDown(key, 0);
}

// While a hand runs its record is not written yet: the previous hand's shows.
void ToggleScore() {
  Score& score = plat::TheForm<Score>();
  score.SetTopMost(true);
  CentreOnMainForm(score);
  if (score.Visible()) {
    score.Hide();
  } else {
    LoadJuInfo(g_bHistory != 0 ? static_cast<Integer>(g_juNum - 1) : g_juNum);
    ShowScoreWindow();
  }
  TellBank();
}

void ToggleHero() {
  Hero& hero = plat::TheForm<Hero>();
  hero.SetTopMost(true);
  CentreOnMainForm(hero);
  if (hero.Visible()) {
    hero.Hide();
  } else {
    ShowHeroWindow();
  }
  TellBank();
}

void OpenRules() {
  plat::Plat().OpenUrl(std::string("http://") + kServiceWebHost + kRulesPath);
}

void FramePicture(plat::ControlArray<plat::Image>& button, int from) {
  button(0).SetPicture(button(from).GetPicture());
}

// One flag for both frame buttons: moving straight from one onto the other leaves the
// second at its normal picture until the pointer crosses the window.
void FrameHover(plat::ControlArray<plat::Image>& button) {
  MainFormT& f = MainForm();
  if (!f.m_bSkinNormal) return;
  FramePicture(button, kFrameHover);
  f.m_bSkinNormal = false;
}

}  // namespace

void ShowButtonAtRest(int i) {
  LoadGifResource(GifId(g_anNiuGif(ToolbarEntry(i))), "GIF", MainForm().AnNiu(i));
}

void AnNiu_Click(Integer Index) {
  switch (Index) {
    case 0:
      SendTypedLine();
      break;
    case 1:
      ToggleChatLog();
      break;
    case kNextHandButton:
      NextHand();
      break;
    case 3:
      ToggleSoundSettings();
      break;
    case 4:
      Minimise();
      break;
    case 5:
      ToggleScore();
      break;
    case 6:
      ToggleHero();
      break;
    case 7:
      OpenRules();
      break;
    case 8:
      TellBank();
      ToggleExitDialog();
      break;
    default:
      break;
  }
}

void AnNiu_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  MainFormT& f = MainForm();
  if (!g_anNiuHover(Index)) {
    g_anNiuHover(Index) = true;
    SkipOnFailure(
        [&] { LoadGifResource(GifId(g_anNiuGif(HoverEntry(Index))), "GIF", f.AnNiu(Index)); });
  }
  f.AnNiu(Index).SetToolTipText(kTips.at(static_cast<std::size_t>(Index)));
}

void ToggleExitDialog() {
  frmExit& dialog = plat::TheForm<frmExit>();
  if (dialog.Visible()) {
    dialog.Hide();
    return;
  }
  CentreOnMainForm(dialog);
  dialog.Label2.SetVisible(g_bPlaying != 0 && g_bWatch == 0);
  dialog.Show();
}

void ImgClose_Click(Integer Index) {
  if (Index == 0) AnNiu_Click(8);
}

void ImgMin_Click(Integer Index) {
  if (Index != 0) return;
  AnNiu_Click(4);
  MainForm().SetWindowState(1);
}

void ImgClose_MouseDown(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FramePicture(MainForm().ImgClose, kFramePressed);
}

void ImgMin_MouseDown(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FramePicture(MainForm().ImgMin, kFramePressed);
}

void ImgClose_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FrameHover(MainForm().ImgClose);
}

void ImgMin_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FrameHover(MainForm().ImgMin);
}

void ImgClose_MouseUp(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FramePicture(MainForm().ImgClose, kFrameHover);
}

void ImgMin_MouseUp(Integer Index, Integer, Integer, Single, Single) {
  if (Index == 0) FramePicture(MainForm().ImgMin, kFrameHover);
}
