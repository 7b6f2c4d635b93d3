// The arms of the login answer (instruction 18), the reconnect answer (29) and the
// server's quit notice (22).
#include <string>

#include "dispatch/arms.h"
#include "dispatch/instructions.h"
#include "net/exit_dialogs.h"
#include "net/frame_reads.h"
#include "net/hall_link.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Instruction 18.
constexpr int kIdleLimitOffset = 9;  // 0..255 timed-out turns before the boss key
constexpr int kAdUrlFirst = 16;      // 16..115, one character per byte: 0..100 characters
constexpr int kAdUrlLast = 115;
constexpr Integer kCountDownBits = 15;  // value(1): the countdown's seconds in 0..15
// Instruction 29.
constexpr int kReconnectAnswerOffset = 15;
// Instruction 22: GBK text in 16..215; a lead byte at 215 takes byte 216.
constexpr int kNoticeFirst = 16;
constexpr int kNoticeLast = 215;
constexpr Single kNoticePauseSeconds = 2.0f;

constexpr const char* kAdPanelSuffix = ".gamead";

// A status change: both ticker lines emptied, then one line in each list it uses.
void ShowStatus(const std::string& upper, const std::string& lower = "") {
  MainFormT& form = MainForm();
  form.Sysmsg(0).Clear();
  form.Sysmsg(1).Clear();
  form.Sysmsg(0).AddItem(upper);
  if (!lower.empty()) form.Sysmsg(1).AddItem(lower);
}

// Mended: any address the server sent went to the web panels; only http and https
// addresses do now, others are kept in g_adUrl and shown nowhere.
void ShowAdvertisement() {
  if (!IsWebAddress(g_adUrl)) return;
  g_adPanelUrl = g_adUrl + kAdPanelSuffix;
  MainForm().WebBrowser1.Navigate(g_adUrl);
  MainForm().WebBrowser1.SetVisible(true);
}

void Admit(const InstrRecord& info) {
  g_bAtTable = TRUE16;
  ShowStatus("连接服务器成功！", std::string("欢迎进入Tarrow麻将 ") + kServiceWebHost);
  PostToHall(HALL_LOGGED_IN);
  g_countDownLen = static_cast<Integer>(info.value(1) & kCountDownBits);
  g_idleLimit = Msg(kIdleLimitOffset);
  g_bCanRecon = TRUE16;
  g_adUrl = ByteFieldText(Msg, kAdUrlFirst, kAdUrlLast);
  if (g_adUrl.empty()) return;
  // A failing advertisement leaves the client at the table.
  try {
    ShowAdvertisement();
  } catch (const plat::RuntimeFailure&) {
  }
}

void Refuse(const std::string& reason) {
  PostToHall(HALL_CONNECT);
  ShowStatus(reason);
  RestoreHall();
  plat::Plat().EndProgram("login refused: " + reason);
}

}  // namespace

void OnLoginResult(InstrRecord& info) {
  // Every answer, refusals included, first puts the link's per-login state back.
  g_bHold129 = 0;
  g_bHold386 = 0;
  g_bHandStarted = 0;
  g_heldFrame1.Fill(0);
  g_heldFrame2.Fill(0);
  g_bRoundEnd = 0;
  g_dispatchState = 0;
  g_seatScore.Fill(0.0);
  g_bShuffleArmed = TRUE16;
  MainForm().TimerKeepAlive.SetEnabled(true);
  g_juNum = 0;
  g_bAnNiuFlag = TRUE16;
  g_bConnecting = 0;

  switch (info.value(3)) {  // 0..255
    case kLoginAccepted:
      Admit(info);
      break;
    case kLoginStartFailed:
      Refuse("启动游戏失败，请重新在大厅就座后进入游戏！");
      break;
    default:
      Refuse("验证错误，请重新登陆游戏！");
      break;
  }
}

void OnReconnectResult(InstrRecord&) {
  const bool propsActive = PropsActive();
  if (Msg(kReconnectAnswerOffset) == kReconnectAccepted) {  // 0..255; only 1 accepts
    ShowStatus("正在重连服务器，请等待...！");
    g_bAtTable = TRUE16;
    g_bReconAccepted = TRUE16;
    g_bSendPending = true;
    if (propsActive) Prop_GameDll->rec_state(kRecStateLink, true);
    return;
  }
  if (Prop_GameDllState > 0) ExitGameDll(0);
  plat::Plat().MessageBox("重连服务器失败，退出后请重新入座！", "");
  RestoreHall();
  plat::Plat().EndProgram("reconnect refused");
}

void OnQuitNotice(InstrRecord&) {
  MainFormT& form = MainForm();
  g_bWatchLink = false;
  g_bReadyCount = false;
  g_bPlaying = 0;
  // Blocks: frames that arrive meanwhile wait in the socket and the ring.
  WaitSeconds(kNoticePauseSeconds);
  const std::string text = GbkFieldText(Msg, kNoticeFirst, kNoticeLast);
  for (int k = 0; k <= 3; ++k)
    form.Tou(k).SetPicture({});
  // Not modal: the dispatcher returns at once. Loading the dialog ends the stay already.
  ShowNotice(text);
  g_bReadyCount = false;
  g_bWatchLink = false;
  g_watchLinkTicks = 0;
  g_bPlaying = 0;
  g_bSessionOver = TRUE16;
  g_bDeskInit = 0;
}
