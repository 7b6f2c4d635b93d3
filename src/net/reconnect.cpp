// The automatic reconnect dialog and its attempts.
#include "net/reconnect.h"

#include <string>

#include "net/exit_dialogs.h"
#include "net/hall_link.h"
#include "net/leave_table.h"
#include "net/rings.h"
#include "net/socks5.h"
#include "platform/platform.h"
#include "services/dialog_placement.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

constexpr Integer kMaxTries = 21;
constexpr plat::Colour kText = plat::RgbColour(0x3A, 0x24, 0x10);
constexpr plat::Colour kPanel = plat::RgbColour(0xF3, 0xE6, 0xC8);

std::string CountdownText() {
  return std::to_string(g_reconnectSecs) + " 秒后自动重连";
}

void DesignText(plat::Label& label, double top) {
  label.SetForeColor(kText);
  label.SetFontSize(12);
  label.SetAlignment(2);
  label.Move(20, top, 260, 24);
}

}  // namespace

frmReconnect::frmReconnect()
    : plat::Form("frmReconnect"),
      lbReconnect(Add<plat::Label>("lbReconnect")),
      lbTime(Add<plat::Label>("lbTime")),
      pbReconnect(Add<plat::Image>("pbReconnect")),
      pbCancel(Add<plat::Image>("pbCancel")),
      TimerReconnect(AddTimer("TimerReconnect", 1000)),
      TimerCount(AddTimer("TimerCount", 3000)) {
  SetCaption("重连");
  SetBorderStyle(0);
  SetScaleMode(plat::ScaleMode::Pixels);
  SetBackColor(kPanel);
  Move(0, 0, 300 * plat::kTwipsPerPixel, 180 * plat::kTwipsPerPixel);
  SetPicture(plat::Plat().NamedPicture("exit"));
  DesignText(lbReconnect, 58);
  lbReconnect.SetCaption("网络断开，需要重连吗？");
  DesignText(lbTime, 90);
  lbTime.SetCaption("30 秒后自动重连");
  for (plat::Image* button : {&pbReconnect, &pbCancel}) {
    button->SetStretch(true);
    button->SetMousePointer(plat::kPointerCustom);
  }
  pbReconnect.Move(70, 130);
  pbCancel.Move(165, 130);

  OnLoad = [this] { Form_Load(); };
  TimerReconnect.OnTimer = [this] { TimerReconnect_Timer(); };
  TimerCount.OnTimer = [this] { TimerCount_Timer(); };
  pbReconnect.OnClick = [this] { pbReconnect_Click(); };
  pbCancel.OnClick = [this] { pbCancel_Click(); };
}

void frmReconnect::Form_Load() {
  PlaceDialog(*this, false);
  for (auto [button, entry] :
       {std::pair{&pbReconnect, kSwitchConfirm}, {&pbCancel, kSwitchCancel}}) {
    button->SetWidth(65);
    button->SetHeight(30);
    LoadGifResource(GifId(g_switchGif(entry)), "GIF", *button);
  }
  g_reconnectTries = 0;
  g_reconnectSecs = 1;
  lbTime.SetCaption(CountdownText());
  TimerReconnect.SetEnabled(true);
  TimerCount.SetEnabled(false);
}

void frmReconnect::StartAttempts() {
  TimerReconnect.SetEnabled(false);
  g_reconnectSecs = 1;
  lbTime.SetCaption(CountdownText());
  TimerCount.SetEnabled(true);
  Hide();
}

void frmReconnect::TimerReconnect_Timer() {
  --g_reconnectSecs;
  lbTime.SetCaption(CountdownText());
  if (g_reconnectSecs < 1) StartAttempts();
}

void frmReconnect::TimerCount_Timer() {
  if (MainForm().Winsock1.State() == plat::kSockConnected) {
    // The login task sends the request; the server's answer decides the rest.
    TimerCount.SetEnabled(false);
    plat::UnloadForm(*this);
    return;
  }
  if (g_reconnectTries < kMaxTries) {
    ++g_reconnectTries;
    SendReconnect(g_loginFrame);
    return;
  }
  // Mended: the timer kept ticking behind the modal box, stacking a new box every 3 s;
  // it stops before the one box is shown.
  TimerCount.SetEnabled(false);
  plat::Plat().MessageBox("重连失败，请检查您的网络！", "");
  RestoreHall();
  plat::Plat().EndProgram("the automatic reconnect failed");
}

void frmReconnect::pbReconnect_Click() {
  StartAttempts();
}

void frmReconnect::pbCancel_Click() {
  if (MainForm().Winsock1.State() != plat::kSockConnected) {
    MainForm().SetWindowState(1);
    RestoreHall();
    EmptyTable();
  }
  plat::UnloadForm(*this);
}

void SendReconnect(WireFrame& frame) {
  MainFormT& f = MainForm();
  f.Sysmsg(0).Clear();
  f.Sysmsg(1).Clear();
  f.Sysmsg(0).AddItem("正在重新连接服务器...");

  frame(kCmdOffset) = static_cast<Byte>(CMD_RECONNECT);
  frame(kTokenOffset) = g_token(0);
  frame(kTokenOffset + 1) = g_token(1);
  const std::uint32_t id = g_reconnectId;
  for (int i = 0; i < 4; ++i)
    frame(kReconnectIdOffset + i) = static_cast<Byte>(id >> (8 * i));
  g_bGameData = -1;

  // Bytes the old link's socket still holds go with it, so none is read as the new link's.
  f.Winsock1.Close();
  if (g_proxyKind == kProxyDirect) {
    // The lost connection may have left the start of a frame; the new one starts afresh.
    // The old link's whole frames already in the ring stay and are still dispatched.
    DropPartialFrame();
    f.Winsock1.Connect();
    g_bLoginPending = true;
    g_loginTicks = 0;
  } else if (g_proxyKind == kProxySocks5) {
    g_bLoginPending = false;
    ConnectViaProxy(f.Winsock1);
  }
}
