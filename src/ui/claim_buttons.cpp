// The claim buttons and the option rows a chow or a kong opens.
#include "ui/claim_buttons.h"

#include <initializer_list>
#include <string>

#include "platform/geometry.h"
#include "play/chow_search.h"
#include "play/claim_requests.h"
#include "play/hand_records.h"
#include "play/kong_search.h"
#include "play/offer_answer.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"
#include "ui/answer_steps.h"

namespace {

constexpr Integer kChow = 0;
constexpr Integer kPong = 1;
constexpr Integer kKong = 2;
constexpr Integer kWin = 3;
constexpr Integer kPass = 4;
// These are bits of g_gangFlags for the kong kinds on offer; Gang_Click tests added, then
// concealed, then discard.
constexpr Integer kAddedKong = 0x40;
constexpr Integer kConcealedKong = 0x20;
constexpr Integer kDiscardKong = 0x10;
// This g_gangList value passes the discard-kong test even when s + 2 is not below the row's end.
constexpr Integer kThreeKouKong = 21;

void PlayOwnVoice(const std::string& ending) {
  if (g_bSound == 0) return;
  const std::string file = VoiceFile(Detail(0), ending);
  if (!file.empty()) PlayWave(file, false);
}

void HideClaimButtons(std::initializer_list<int> which) {
  for (int k : which)
    MainForm().Operation(k).SetVisible(false);
}

void HideAllClaimButtons() {
  HideClaimButtons({0, 1, 2, 3, 4});
}

// The pass of the canvas's right button and of the pass button: the countdown stops only
// when no discard is still to come.
void PassAnswer() {
  HideAllClaimButtons();
  // Example: sum 14 with no kou tiles gives 14 - 2 = 12, and 12 mod 3 = 0, so a discard is due and
  // the clock runs on.
  if (!IsDiscardDue(0))
    StopTurnCountdown(CountdownSeconds::Full, CountdownTicks::Restarted, CountdownClock::Hidden);
  PassStep();
}

void CanvasRightButton(Integer Button) {
  // g_actState is left at 1 after the pass, so it blocks further right clicks until it returns to
  // 0.
  if (g_bAtTable == 0 || g_handPhase == 0 || Button != plat::kRightButton ||
      !MainForm().Operation(kPass).Visible() || g_actState > 0)
    return;
  g_actState = 2;
  PassAnswer();
  ResetClaimButtons();
  g_actState = 1;
}

}  // namespace

void Operation_Click(Integer Index) {
  if (Index < kChow || Index > kPass) return;
  // An entry below 2 is no offer; clearing all entries makes this answer the only one.
  if (g_claimOffer(Index) < 2 || g_bAtTable == 0 || g_actState > 0) return;
  MainFormT& f = MainForm();
  g_actState = 2;
  for (int k = 0; k <= 4; ++k)
    g_claimOffer(k) = 0;
  LoadGifResource(GifId(g_operationGif(3 * Index)), "GIF", f.Operation(Index));
  f.Operation(Index).SetEnabled(false);
  // Pass stops the countdown in PassAnswer instead, and only when no discard is due.
  if (Index < kPass)
    StopTurnCountdown(CountdownSeconds::Full, CountdownTicks::Kept, CountdownClock::Hidden);
  // At g_scaleX 0.8 the width 48 becomes 38.4, rounded to 38.
  g_paiWidth(0) = RoundToInteger(48 * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(78 * double{g_scaleY});
  g_idleCount = 0;
  switch (Index) {
    case kChow:
      g_bMayDiscard = 0;
      // The chow button stays showing while its option row is open; Chi_Click hides it.
      HideClaimButtons({1, 2, 3, 4});
      PlayOwnVoice("a1.wav");
      FindChi(g_curPai);
      break;
    case kPong:
      g_bMayDiscard = 0;
      HideAllClaimButtons();
      PlayOwnVoice("a2.wav");
      Send_PengPai(static_cast<Byte>(g_curPai & 0xFF));
      break;
    case kKong:
      g_bMayDiscard = 0;
      HideClaimButtons({0, 1, 3, 4});
      // The hand is sorted only when a concealed kong is on offer.
      if ((g_gangFlags & kConcealedKong) != 0) SortHand(0, custom(0).sum);
      FindGang();
      break;
    case kWin:
      g_bMayDiscard = 0;
      Send_Hu();
      PlayOwnVoice("a9.wav");
      HideAllClaimButtons();
      break;
    default:
      PassAnswer();
      break;
  }
  // Every branch, pass included, ends with all buttons on their idle pictures and g_actState at 1.
  ResetClaimButtons();
  g_actState = 1;
}

void Chi_Click(Integer Index) {
  MainFormT& f = MainForm();
  // The countdown stops before any check, so even a click outside hand phase 1 zeroes the seconds.
  StopTurnCountdown(CountdownSeconds::Zero, CountdownTicks::Restarted, CountdownClock::Hidden);
  const auto hideOptions = [&f] {
    for (int k = 0; k <= 5; ++k) {
      f.Chi(k).SetEnabled(false);
      f.Chi(k).SetVisible(false);
    }
  };
  if (g_handPhase != 1) {
    if (g_bAtTable != 0) hideOptions();
    return;
  }
  if (g_actState == 3 || g_bAtTable == 0) return;
  // Each option owns two buttons: Index 5 gives p = 4, and the pair g_chiList(4), g_chiList(5) is
  // copied into entries 0 and 1.
  const Integer p = static_cast<Integer>(Index & ~1);
  g_chiList(0) = g_chiList(p);
  g_chiList(1) = g_chiList(p + 1);
  Send_ChiPai(g_chiList(p), g_chiList(p + 1));
  hideOptions();
  f.Operation(kChow).SetVisible(false);
}

void Gang_Click(Integer Index) {
  if (g_actState == 3 || g_bAtTable == 0) return;
  MainFormT& f = MainForm();
  StopTurnCountdown(CountdownSeconds::Kept, CountdownTicks::Restarted, CountdownClock::Shown);
  for (int k = 0; k <= 4; ++k) {
    f.Gang(k).SetEnabled(false);
    f.Gang(k).SetVisible(false);
  }
  HideAllClaimButtons();
  const HandInfo& own = custom(0);
  const Integer s = g_gangList(Index);
  const Integer end = static_cast<Integer>(own.handStart + own.sum);
  const auto tile = [&own](Integer slot) { return own.mj(slot).pai; };
  if ((g_gangFlags & kAddedKong) != 0) {
    PlayOwnVoice("03.wav");
    // The tile is compared with the next slot, or with the previous one at the row's last slot; a
    // tile with no equal neighbour is requested as an added kong.
    const bool single = s + 1 < end ? tile(s) != tile(s + 1) : tile(s) != tile(s - 1);
    if (single) {
      g_gangKou(0) = g_gangKou(Index);
      g_gangList(0) = g_gangList(Index);
      Send_GangPai_2(g_gangList(Index));
      return;
    }
  }
  if ((g_gangFlags & kConcealedKong) != 0) {
    PlayOwnVoice("03.wav");
    if (g_kouRule <= 0) {
      Send_AnGang(g_gangList(Index));
      g_gangList(0) = g_gangList(Index);
    } else {
      // Under a kou rule the tile is read from custom(4) at s, and g_gangList(0) takes FindPai's
      // result for it.
      const Integer t = custom(4).mj(s).pai;
      Send_AnGang(t);
      g_gangList(0) = FindPai(t);
    }
    return;
  }
  // A discard kong needs the tiles at s and s + 2 to be equal.
  if ((s + 2 < end || g_gangList(Index) == kThreeKouKong) && (g_gangFlags & kDiscardKong) != 0 &&
      tile(s) == tile(s + 2)) {
    PlayOwnVoice("03.wav");
    g_gangList(0) = g_gangList(Index);
    Send_GangPai_1(g_gangList(Index));
  }
}

// Both canvases share the pass handler.
void Pic1_MouseUp(Integer Button, Integer /*Shift*/, Single /*X*/, Single /*Y*/) {
  CanvasRightButton(Button);
}

void Pic2_MouseUp(Integer Button, Integer /*Shift*/, Single /*X*/, Single /*Y*/) {
  CanvasRightButton(Button);
}
