// The arm of the table-state instruction 16: its sub-code switch, the entering player's
// set-up with the seat-change display and the wealth multiple (0), and the settled
// seating with the dealer and the reconnect id (2).
#include <cstdint>
#include <string>

#include "dispatch/arms.h"
#include "net/frame_reads.h"
#include "net/hall_link.h"
#include "services/codes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/seat_change.h"

namespace {

constexpr Integer kEntering = 0;  // value(3), 0..255
constexpr Integer kDissolved = 1;
constexpr Integer kSeated = 2;
// Sub-code 0.
constexpr int kShuffleAllowedOffset = 11;  // 1 = the table allows the random seat change
constexpr Integer kShuffleRunning = 1;     // value(2)
constexpr int kWealthOffset = 16;          // 16..19, signed 32-bit
// Sub-code 2: the dealer's wind by the index of its seat bit.
constexpr const char* kDealerWind[4] = {"北", "西", "南", "东"};

void FirstSetUp(const InstrRecord& info) {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  g_bShuffleArmed = 0;
  g_bPlaying = 0;
  if (Msg(kShuffleAllowedOffset) == 1) g_bShuffleAllowed = TRUE16;  // 0..255

  f.Time_Img.SetLeft(f.Imgwealth.Left());
  f.Time_Img.SetTop(f.Imgwealth.Top() + 200 * sy);
  f.Number.SetLeft(f.Time_Img.Left() + 48 * sx);
  f.Number.SetTop(f.Time_Img.Top() + 5 * sy);
  f.ImgShuffle.SetLeft(136 * sx);
  f.ImgShuffle.SetTop(520 * sy);
  f.LblShuffle.SetLeft(f.ImgShuffle.Left());
  f.LblShuffle.SetTop(f.ImgShuffle.Top() + 6 * sy);
  g_bShuffle = TRUE16;
  f.WebBrowser2.SetLeft(f.ImgShuffle.Left());
  f.WebBrowser2.SetTop(f.ImgShuffle.Top() + f.ImgShuffle.Height());
  f.WebBrowser2.SetHeight(2 * f.ImgShuffle.Height());
  f.WebBrowser2.SetWidth(f.ImgShuffle.Width());

  if (info.value(2) != kShuffleRunning) return;  // 0..255
  ShowSeatChange();
}

void Entering(const InstrRecord& info) {
  MainFormT& f = MainForm();
  if (g_bShuffleArmed != 0) FirstSetUp(info);
  // Mended: a multiple with its top byte at 128 or more overflowed; it is the signed
  // 32-bit number it is.
  isWealthMutiple = SignedLE32(Msg, kWealthOffset);
  if (isWealthMutiple == 0) {
    f.Imgwealth.SetVisible(false);
    f.lbwealth.SetVisible(false);
    return;
  }
  f.lbwealth.SetCaption(std::to_string(isWealthMutiple));
  PlaceWealthLabel(isWealthMutiple, 4);
  f.Imgwealth.SetVisible(true);
  f.lbwealth.SetVisible(true);
}

std::uint32_t ReconnectId() {
  std::uint32_t id = 0;
  for (int p = kReconnectIdOffset + 3; p >= kReconnectIdOffset; --p)
    id = id << 8 | Msg(p);
  return id;
}

void Seated(const InstrRecord& info) {
  MainFormT& f = MainForm();
  const Byte dealer = info.seat & 15;  // a seat bit; 0..15 all name a wind
  f.Zhuang.SetCaption(kDealerWind[BitIndex(dealer)]);
  for (Integer i = 0; i <= 3; ++i) {
    if (custom(i).seat != dealer) continue;
    custom(i).dealer = TRUE16;
    break;
  }
  // A window the boss key or the hall has hidden stays hidden.
  if (f.WindowState() != 0 && g_bHidden == 0) {
    f.SetWindowState(0);
    MinimizeHall();
    f.Activate();
  }
  // Mended: an id with its top byte at 128 or more overflowed and ended the program; the
  // four bytes are kept as they came and go back unchanged.
  g_reconnectId = ReconnectId();
  HideSeatChange();
  g_bShuffleArmed = TRUE16;
}

}  // namespace

void OnTableState(InstrRecord& info) {
  switch (info.value(3)) {  // 0..255
    case kEntering:
      Entering(info);
      break;
    case kDissolved:
      OnTableDissolved(info);
      break;
    case kSeated:
      Seated(info);
      break;
    default:
      OnPlayersOutOfCoins(info);
      break;
  }
}
