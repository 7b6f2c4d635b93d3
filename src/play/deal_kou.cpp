// The deal-time kou report, offer and pre-selection.
#include "play/deal_kou.h"

#include <string>

#include "play/kou_row.h"
#include "play/kou_senders.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The offer: how many new tiles may be set aside (0 = no offer), and which buttons show.
constexpr int kLimitOffset = 16;
constexpr int kButtonsOffset = 17;
constexpr Byte kWindAndKouButtons = 1;
constexpr Byte kKouButtons = 2;
// Report pair k: seat bit at 20 + 2k, count at 21 + 2k, honour mask at 29 + 2k.
constexpr int kReportSeatOffset = 20;
constexpr int kReportCountOffset = 21;
constexpr int kReportMaskOffset = 29;
// Declarations are honoured only in the second own deal frame; they set four tiles aside.
constexpr Integer kWindDeclarationFrame = 2;
constexpr Integer kWindDeclarationTiles = 4;
constexpr Integer kOfferSeconds = 5;
constexpr Integer kOwnCaptionSeconds = 8;
constexpr plat::Colour kGreen = 0xFF00;
constexpr double kRaise = 10;

void StartOfferCountdown() {
  MainFormT& f = MainForm();
  g_bReadyCount = true;
  g_readyTicks = 0;
  g_countDown = g_bOwnCaption != 0 ? kOwnCaptionSeconds : kOfferSeconds;
  f.Number.SetCaption(std::to_string(g_countDown));
  f.Number.SetForeColor(kGreen);
  f.Number.SetVisible(true);
  f.Time_Img.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);
}

void ShowOfferButtons(Byte buttons) {
  MainFormT& f = MainForm();
  if (buttons == kWindAndKouButtons) {
    const double shift = 40 * double{g_scaleX};
    for (plat::Image* b : {&f.ImgWind(0), &f.imgKoupai(0), &f.imgKoupai(1)}) {
      b->Move(b->Left() + shift, b->Top());
      b->SetVisible(true);
    }
    for (plat::Image* b : {&f.ImgWind(0), &f.imgKoupai(0), &f.imgKoupai(1)})
      b->ZOrder(0);
  } else if (buttons == kKouButtons) {
    f.imgKoupai(0).SetVisible(true);
    f.imgKoupai(1).SetVisible(true);
    f.imgKoupai(0).ZOrder(0);
    f.imgKoupai(1).ZOrder(0);
  }
}

}  // namespace

void ReportAndOfferKou(WireFrame& frame) {
  g_windNum = ToInteger(g_windNum + 1);
  for (int k = 0; k <= 3; ++k) {
    const Byte count = frame(kReportCountOffset + 2 * k);
    if (count == 0) continue;
    // A seat byte beyond the four seat bits makes rel negative: the fault path, as ever.
    const auto rel = static_cast<Integer>(
        Mod(BitIndex(custom(0).seat) + 4 - BitIndex(frame(kReportSeatOffset + 2 * k)), 4));
    // The own choice was counted when the player made it.
    if (rel == 0) continue;
    const Byte mask = frame(kReportMaskOffset + 2 * k);
    if (mask != 0 && g_windNum == kWindDeclarationFrame)
      BookKouReport(rel, kWindDeclarationTiles, 1, mask);
    else
      BookKouReport(rel, count, 0, 0);
  }
  const Byte limit = frame(kLimitOffset);
  if (limit == 0) {
    g_bKouPending = 0;
    return;
  }
  g_turnNum = limit;
  StartOfferCountdown();
  g_bKouPending = TRUE16;
  PlaceKouButtons();
  ShowOfferButtons(frame(kButtonsOffset));
}

void PreselectKouTiles(WireFrame& frame) {
  const HandInfo& own = custom(0);
  MainFormT& f = MainForm();
  const Integer last = static_cast<Integer>(own.handStart + own.sum - 1);
  const bool offer = frame(kLimitOffset) > 0;
  Integer k = 0;
  for (Integer i = own.handStart; i <= last; ++i) {
    plat::Image& p = f.MJ_Image(own.mj(i).image);
    if (i >= last - 3) {
      p.SetEnabled(true);
      ++k;
      // Plain pixels at both scales.
      if (k <= g_turnNum && offer) p.Move(p.Left(), own.handY - kRaise);
    } else {
      p.SetEnabled(false);
      p.Move(p.Left(), own.handY);
    }
  }
}
