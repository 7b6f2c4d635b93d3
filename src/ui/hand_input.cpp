// The own hand tiles and the canvas under the pointer.
#include "ui/hand_input.h"

#include <algorithm>

#include "chat/chat.h"
#include "net/exit_dialogs.h"
#include "platform/form.h"
#include "platform/geometry.h"
#include "play/hand_records.h"
#include "play/offer_answer.h"
#include "props/props_component.h"
#include "results/result_windows.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "table/table_reset.h"
#include "ui/answer_steps.h"
#include "ui/hover_input.h"
#include "ui/table_input.h"
#include "ui/toolbar.h"
#include "ui/vos_set.h"

namespace {

// How far a tile rises under the pointer, in canvas pixels at both scales.
constexpr double kRaise = 10;
constexpr int kPassButton = 4;
// The extra tiles revealed after a win, laid in a row left to right (design pixels).
constexpr double kRevealLeft = 400;
constexpr double kRevealStep = 45;
constexpr double kRevealTop = 340;
constexpr double kRevealWidth = 45;
constexpr double kRevealHeight = 60;

// The hover raise and the canvas's lowering act only while a hand is in play at the table
// and the next-hand button counts as pressed.
bool HoverApplies() {
  return g_bWatch == 0 && g_handPhase != 0 && g_anNiuDown(kNextHandButton);
}

void SetPointer(plat::Control& c, int pointer) {
  if (c.MousePointer() != pointer) c.SetMousePointer(pointer);
}

void MoveTop(plat::Image& p, double top) {
  p.Move(p.Left(), top, p.Width(), p.Height());
}

plat::Image& OwnSlotPicture(Integer slot) {
  return MainForm().MJ_Image(custom(0).mj(slot).image);
}

// The held-tile and wind buttons back to their normal pictures; the kou buttons only while
// they show.
void ResetKouButtonHover() {
  MainFormT& f = MainForm();
  if (f.windNormal == 0) {
    SkipOnFailure([&] { LoadGifResource(GifId(g_windGif(0)), "GIF", f.ImgWind(0)); });
    f.windNormal = TRUE16;
  }
  if (!f.imgKoupai(0).Visible()) return;
  if (f.koupaiHover(0) != 0) {
    SkipOnFailure([&] { LoadGifResource(GifId(g_koupaiGif(0)), "GIF", f.imgKoupai(0)); });
    f.koupaiHover(0) = FALSE16;
  }
  if (f.koupaiHover(1) != 0) {
    SkipOnFailure([&] { LoadGifResource(GifId(g_koupaiGif(2)), "GIF", f.imgKoupai(1)); });
    f.koupaiHover(1) = FALSE16;
  }
}

void RaiseUnderPointer(Integer index) {
  MainFormT& f = MainForm();
  const HandInfo& own = custom(0);
  plat::Image& tile = f.MJ_Image(index);
  if (!(tile.Top() >= own.handY - kRaise && HoverApplies()) || !IsHandImage(index)) {
    SetPointer(tile, plat::kPointerDefault);
    return;
  }
  SetPointer(tile, plat::kPointerCustom);
  if (tile.Top() != own.handY) return;  // already raised
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    plat::Image& other = OwnSlotPicture(i);
    if (other.Top() == own.handY - kRaise) MoveTop(other, own.handY);
  }
  MoveTop(tile, own.handY - kRaise);
}

// Before the first draw a click raises a tile for the kou button to take, or lowers it.
void ToggleHeldTile(Integer index) {
  const HandInfo& own = custom(0);
  plat::Image& tile = MainForm().MJ_Image(index);
  if (!IsHandImage(index)) {
    SetPointer(tile, plat::kPointerDefault);
    return;
  }
  SetPointer(tile, plat::kPointerCustom);
  MoveTop(tile, tile.Top() == own.handY ? own.handY - kRaise : own.handY);
}

// A concealed tile may leave the hand: a real tile that is not a bonus tile, while the
// hand-size rule says a discard is due.
bool MayGo(Integer slot) {
  const Integer t = custom(0).mj(slot).pai;
  return t != 0 && ((t >> 4) & 15) != SUIT_HUA && IsDiscardDue(0);
}

void OwnDiscard(Integer index) {
  MainFormT& f = MainForm();
  const HandInfo& own = custom(0);
  const Integer slot = FindHandImage(index);
  const Integer tile = own.mj(slot).pai;
  g_idleCount = 0;
  g_actState = 2;
  g_bMayDiscard = FALSE16;
  StopTurnCountdown(CountdownSeconds::Full, CountdownTicks::Kept, CountdownClock::Hidden);
  // The open offer is passed first: the server takes the answer before the discard.
  PassStep();
  ResetClaimButtons();
  for (int k = 0; k <= 4; ++k)
    f.Operation(k).SetVisible(false);
  SendDiscard(tile);
  LayOwnDiscard(index, tile);
  CloseOwnRow(slot);
}

void RightButtonPass() {
  MainFormT& f = MainForm();
  for (int k = 0; k <= 4; ++k)
    f.Operation(k).SetVisible(false);
  // On a discard turn the countdown runs on: the discard is still to come.
  if (!IsDiscardDue(0))
    StopTurnCountdown(CountdownSeconds::Full, CountdownTicks::Restarted, CountdownClock::Hidden);
  PassStep();
  ResetClaimButtons();
}

// After a win a click turns up a concealed kong's recorded picture or an extra tile
// revealed with the hands, once each. Entries past the lists' bounds are never a match.
void RevealAfterWin(Integer index) {
  if (g_huSeat < 0 || g_huSeat > 3) return;
  MainFormT& f = MainForm();
  for (Integer k = 0; k < g_anGangNum && k <= 15; ++k) {
    if (g_anGangImage(k) != index) continue;
    SkipOnFailure([&] { ShowPaiPicture(index, PaiPictureIndex(g_anGangPai(k), g_anGangSeat(k))); });
    g_anGangImage(k) = -1;
    return;
  }
  for (Integer k = 0; k < g_revealKouNum && k <= 4; ++k) {
    if (g_revealKouSlot(k) != index) continue;
    const Integer code = g_revealKou(k);
    // Mended: an entry without a tile moved a faceless picture into the row; it is passed over.
    if (code == 0) continue;
    // Mended: a bonus tile showed the honour of its rank; it shows its own picture.
    SkipOnFailure([&] { ShowPaiPicture(index, PaiPictureIndex(code, 0)); });
    const double sx = g_scaleX;
    const double sy = g_scaleY;
    SkipOnFailure([&] {
      f.MJ_Image(index).Move((kRevealLeft + kRevealStep * k) * sx, kRevealTop * sy,
                             kRevealWidth * sx, kRevealHeight * sy);
    });
    g_revealKouSlot(k) = -1;
    return;
  }
}

// The toolbar buttons whose hover picture shows get their normal one back.
void ResetToolbarHover() {
  for (int i = 0; i <= 8; ++i) {
    if (!g_anNiuHover(i)) continue;
    g_anNiuHover(i) = false;
    SkipOnFailure([&] { ShowButtonAtRest(i); });
  }
}

// The raised tile goes down once the pointer is neither over it nor over the strip it
// rose from; its own edge lines count as outside.
void LowerLeftTile(Single x, Single y) {
  if (!HoverApplies()) return;
  const HandInfo& own = custom(0);
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    plat::Image& tile = OwnSlotPicture(i);
    if (tile.Top() != own.handY - kRaise) continue;
    const bool outside = x <= tile.Left() || x >= tile.Left() + tile.Width() || y <= tile.Top() ||
                         y >= tile.Top() + tile.Height() + kRaise;
    if (outside) {
      MoveTop(tile, own.handY);
      return;
    }
  }
}

void HideVideo() {
  g_bVideoHover = FALSE16;
  if (g_videoShown < 1 || g_videoShown > 4) return;
  // Hidden through the component that showed it, even when it has been closed since.
  if (Prop_GameDll) Prop_GameDll->ShowVxVideo(static_cast<Integer>(g_videoShown - 1), false, 0);
  g_videoShown = 0;
}

void HideSideWindows() {
  HideChatLog();
  HideQuickPhrases();
  HideScoreWindow();
  HideHeroWindow();
  plat::TheForm<VosSet>().Hide();
  plat::TheForm<frmExit>().Hide();
}

}  // namespace

void MJ_Image_MouseMove(Integer Index, Integer, Integer, Single, Single) {
  SkipOnFailure([&] { RaiseUnderPointer(Index); });
  SkipOnFailure(ResetKouButtonHover);
}

void MJ_Image_MouseDown(Integer Index, Integer Button, Integer, Single, Single) {
  if (g_handPhase == 0) {
    ToggleHeldTile(Index);
    return;
  }
  if (g_bAtTable == 0 || g_actState == 3) return;
  const bool ownTile = IsHandImage(Index);
  if (ownTile && g_bMayDiscard != 0) {
    // Mended: a click that cannot discard (bonus tile, no tile, none due) stranded the turn.
    if (MayGo(FindHandImage(Index))) OwnDiscard(Index);
  } else if (Button == plat::kRightButton && !ownTile &&
             MainForm().Operation(kPassButton).Visible()) {
    RightButtonPass();
  }
  RevealAfterWin(Index);
}

void Pic1_MouseMove(Integer, Integer, Single X, Single Y) {
  SkipOnFailure(ResetToolbarHover);
  SkipOnFailure([&] { LowerLeftTile(X, Y); });
  SkipOnFailure(HidePlayerCard);
  SkipOnFailure(ResetKouButtonHover);
  MainFormT& f = MainForm();
  if (f.bankHover != 0) {
    f.bankHover = FALSE16;
    SkipOnFailure([&] { LoadGifResource(kBankNormalGif, "GIF", f.Bank); });
  }
  SkipOnFailure(HideVideo);
}

void Pic1_Click() {
  HideSideWindows();
}

void Pic2_Click() {
  HideSideWindows();
}
