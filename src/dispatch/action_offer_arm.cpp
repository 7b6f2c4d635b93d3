// The claim offer (instruction 6): the claim buttons for what the own seat may do now, the
// answer state opened, the discard permission and the turn countdown by the wealth badge.

#include "dispatch/arms.h"
#include "play/claim_limits.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/turn_clock.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

// The buttons Operation(0..4) and the three picture entries each has in g_operationGif:
// 3k idle (the hand start's), 3k + 1 offered.
constexpr int kChowButton = 0;
constexpr int kPongButton = 1;
constexpr int kKongButton = 2;
constexpr int kWinButton = 3;
constexpr int kPassButton = 4;
constexpr Integer kOffered = 2;
// The win button of an offer that came without the pass bit.
constexpr int kWinWithoutPassEntry = 15;
// Frame byte 100: the countdown in seconds; below 2 the turn gets the usual 8.
constexpr int kCountdownOffset = 100;
constexpr Integer kShortestCountdown = 2;
constexpr Integer kUsualCountdown = 8;

void Offer(int button, int entry) {
  plat::Image& b = MainForm().Operation(button);
  b.SetEnabled(true);
  LoadGifResource(GifId(g_operationGif(entry)), "GIF", b);
  g_claimOffer(button) = kOffered;
}

void OfferOption(Integer bit, Integer received) {
  const HandInfo& own = custom(0);
  switch (bit) {
    case OP_PASS:
      Offer(kPassButton, 3 * kPassButton + 1);
      break;
    case OP_CHI: {
      const bool barred = CheckChiLimit();
      if (!barred || own.sum > 2) {
        Offer(kChowButton, 3 * kChowButton + 1);
      } else {
        MainForm().Operation(kChowButton).SetEnabled(false);
      }
      break;
    }
    case OP_PENG: {
      // Not offered, the button keeps whatever state it had.
      const bool allowed = CheckPengLimit();
      if (allowed || own.sum > 2) Offer(kPongButton, 3 * kPongButton + 1);
      break;
    }
    case OP_GANG:
    case OP_ANGANG:
    case OP_BUGANG:
      Offer(kKongButton, 3 * kKongButton + 1);
      // The kinds as received: the kong handler tells them apart, the added pass bit is
      // none of its business.
      g_gangFlags = received;
      break;
    case OP_HU:
      Offer(kWinButton, g_bPassAdded == TRUE16 ? kWinWithoutPassEntry : 3 * kWinButton + 1);
      break;
    default:
      break;  // bit 2 means nothing
  }
}

void ShowCountdown() {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  f.Time_Img.SetLeft(f.Imgwealth.Left());
  f.Time_Img.SetTop(f.Imgwealth.Top() + 200 * sy);
  f.Number.SetLeft(f.Time_Img.Left() + 48 * sx);
  f.Number.SetTop(f.Time_Img.Top() + 5 * sy);
  ShowTurnClock();
}

}  // namespace

void OnActionOffer(InstrRecord& info) {
  g_bPassAdded = FALSE16;
  if ((info.seat & 15) != (custom(0).seat & 15)) return;
  Integer mask = static_cast<Integer>(info.value(0) & 255);
  g_bAnswered = FALSE16;
  g_actState = 0;
  g_claimOffer.Fill(0);
  // The pass is always offered.
  if ((mask & OP_PASS) == 0) {
    g_bPassAdded = TRUE16;
    mask = static_cast<Integer>(mask + OP_PASS);
  }
  for (Integer bit = 1; bit <= 128; bit = static_cast<Integer>(bit * 2)) {
    if ((mask & bit) != 0) OfferOption(bit, info.value(0));
  }

  MainFormT& f = MainForm();
  const HandInfo& own = custom(0);
  // With no concealed tile left only a kong or the win can be taken.
  const bool show = own.sum > 0 || (own.sum == 0 && (g_claimOffer(kKongButton) == kOffered ||
                                                     g_claimOffer(kWinButton) == kOffered));
  if (show) {
    for (int k = 0; k <= 4; ++k) {
      f.Operation(k).SetVisible(true);
      f.Operation(k).ZOrder(0);
    }
  }
  // Only ever set here: a discard, a claim or the time-out play takes it back.
  if (IsDiscardDue(0)) g_bMayDiscard = TRUE16;

  if (g_bHidden != 0) {
    g_countDown = 1;
  } else {
    g_countDown = Msg(kCountdownOffset);
    if (g_countDown < kShortestCountdown) g_countDown = kUsualCountdown;
  }
  g_bTimeOutAct = TRUE16;
  ShowCountdown();
  g_bTurnCount = true;
  g_turnTicks = 0;
}
