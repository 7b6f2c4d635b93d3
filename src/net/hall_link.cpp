// The way back to the hall and the handling of the hall's orders.
#include "net/hall_link.h"

#include <string>

#include "net/leave_table.h"
#include "net/rings.h"
#include "net/socks5.h"
#include "net/startup.h"
#include "platform/platform.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/table_canvas.h"

namespace {

// Both leave orders: the leave frame only while connected, the reset in every case.
void LeaveForHall() {
  if (MainForm().Winsock1.State() == plat::kSockConnected) {
    g_bWatchLink = false;
    g_watchLinkTicks = 0;
    LeaveTable();
  }
  ResetTable();
}

void ConnectAgain() {
  MainFormT& f = MainForm();
  g_bGameData = -1;
  g_bConnecting = -1;
  // The proxy's handshake closes the socket that is still open and empties the rings itself.
  if (g_proxyKind == kProxyDirect) {
    ResetNetBuffers();
    if (f.Winsock1.State() != plat::kSockClosed) f.Winsock1.Close();
    // Only the instruction changes: an earlier automatic reconnect left its token and
    // reconnect id in the frame, and the server expects them still.
    g_loginFrame(kCmdOffset) = static_cast<Byte>(CMD_LOGIN);
  }
  StartConnection(f);
  g_anNiuDown(kNextHandButton) = false;
  LoadGifResource(GifId(g_anNiuGif(kNextHandNormal)), "GIF", f.AnNiu(kNextHandButton));
  f.Time_Img.SetVisible(false);
  f.Number.SetVisible(false);
}

}  // namespace

void ReturnToHall() {
  if (!FindHallWindow()) plat::Plat().EndProgram("the hall window is gone after leaving the table");
  MainForm().SetWindowState(1);
  RestoreHall();
}

std::uint32_t HallWndProc(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam) {
  switch (message) {
    case HALL_PLAYING:
      if (plat::Plat().WindowExists(g_hallCaption))
        PostToHall(g_bPlaying != 0 ? HALL_PLAYING : HALL_LEFT);
      return 0;
    case HALL_LEAVE_ASK:
      if (!plat::Plat().WindowExists(g_hallCaption)) return 0;
      // A pending login answer wins over a running hand.
      if (g_bConnecting != 0) {
        PostToHall(HALL_CONNECTING);
      } else if (g_bPlaying != 0) {
        PostToHall(HALL_PLAYING);
      } else {
        LeaveForHall();
        ClearDesk();
        PostToHall(HALL_LEFT);
      }
      return 0;
    case HALL_LEFT:
      // No answer: a 0x400 posted here would reach no window at all; the hall hears nothing.
      LeaveForHall();
      return 0;
    case HALL_CONNECT:
      ConnectAgain();
      return 0;
    default:
      return g_prevWndProc ? g_prevWndProc(message, wParam, lParam) : 0;
  }
}
