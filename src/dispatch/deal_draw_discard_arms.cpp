// The arms that move play on tile by tile: the deal (instruction 1) with the other seats'
// kou report in its 13th frame, the draw (5) and the discard (2) with its notice bubble and
// the computer player's count of seen tiles.
#include "dispatch/arms.h"
#include "platform/bounded.h"
#include "play/discard.h"
#include "play/kou_row.h"
#include "play/turn.h"
#include "props/props_component.h"
#include "props/props_display.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "watch/watch_play.h"

namespace {

// The 13th deal frame deals nothing: it reports what every seat set aside or declared.
constexpr Integer kReportFrame = 13;
// Its four entries, entry i at 20 + 2i (seat bit) and 21 + 2i (count; 0 = empty), with the
// honour mask of a wind declaration at 29 + 2i (a low nibble marks a declaration).
constexpr int kReportSeatOffset = 20;
constexpr int kReportCountOffset = 21;
constexpr int kReportMaskOffset = 29;
// The own deal frames counted so far; declarations count only at the second.
constexpr Integer kWindDeclarationFrame = 2;
constexpr Integer kWindDeclarationTiles = 4;
// value(0) of a discard that shows the notice bubble beside the discarder.
constexpr Integer kNoticeDiscard = 3;

void ApplyKouReport(const WireFrame& frame) {
  for (int i = 0; i <= 3; ++i) {
    const Byte count = frame(kReportCountOffset + 2 * i);
    if (count == 0) continue;
    // A seat byte beyond the four seat bits makes rel negative: the fault path, as ever.
    const auto rel = static_cast<Integer>(
        Mod(BitIndex(custom(0).seat) + 4 - BitIndex(frame(kReportSeatOffset + 2 * i)), 4));
    // The own choice was counted when the player made it.
    if (rel == 0) continue;
    const Byte mask = frame(kReportMaskOffset + 2 * i);
    if ((mask & 0xF) != 0 && g_windNum == kWindDeclarationFrame)
      BookKouReport(rel, kWindDeclarationTiles, 1, mask);
    else
      BookKouReport(rel, count, 0, 0);
  }
}

// The notice bubble of a marked discard, beside the discarder's avatar; the scheduler hides
// it two seconds later. Its pictures were never among the resources: the bubble shows the
// claim bubble's picture, which the main window gives it when it is made.
void ShowNoticeBubble(Integer rel) {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  plat::Image& bubble = f.tsSpeak(rel - 1);
  switch (rel) {
    case 1:
      bubble.Move(8 * sx, 280 * sy);
      break;
    case 2:
      bubble.Move(f.Tou(2).Left() + 0.8 * f.Tou(2).Width(),
                  f.Tou(2).Top() + 0.8 * f.Tou(2).Height());
      break;
    default:
      bubble.Move(936 * sx, 280 * sy);
      break;
  }
  f.Speak(rel - 1).SetVisible(false);
  bubble.ZOrder(0);
  bubble.SetVisible(true);
  g_bSpeakShow = TRUE16;
  g_speakTicks = 0;
  g_speakIndex = static_cast<Integer>(rel - 1);
}

// Number suits only: honours and bonus tiles give suit index 0. A rank outside 1..9 in a
// number suit takes the fault path.
void CountSeenTile(Integer pai) {
  const Byte suit = BitIndex(static_cast<Byte>(IntDiv(pai, 16) & 0xF));
  const Integer rank = static_cast<Integer>(pai & 0xF);
  if (suit > 0) g_aiSeen(suit, rank) = ToInteger(g_aiSeen(suit, rank) + 1);
}

}  // namespace

void OnDeal(InstrRecord& info, WireFrame& frameCopy) {
  if (custom(0).sum == 0 && Prop_GameDllState > 0) HidePropImages();
  g_bAfterKong = 0;
  if (g_bSound == TRUE16) {
    PlayWave(g_wavePath(3), false);
    SetWaveVolume(3000);
  }
  g_bRevealInit = 0;
  g_drawFrames = ToInteger(g_drawFrames + 1);
  if (g_drawFrames != kReportFrame) {
    if (g_bWatch != 0)
      WatchMoPai(info.seat, 4, info.value);
    else
      NextTurn(info.seat, 4, info.value, frameCopy);
    return;
  }
  ApplyKouReport(frameCopy);
}

void EnableOwnRow() {
  const HandInfo& own = custom(0);
  for (Integer k = own.handStart; k < own.handStart + own.sum; ++k)
    MainForm().MJ_Image(own.mj(k).image).SetEnabled(true);
}

void OnDraw(InstrRecord& info, WireFrame& frameCopy) {
  // An open kou offer is dropped unanswered: play has begun.
  g_bKouPending = 0;
  g_bReadyCount = false;
  g_handPhase = 1;
  EnableOwnRow();
  HideActionButtons();
  if (g_bWatch != 0)
    WatchMoPai(info.seat, 1, info.value);
  else
    NextTurn(info.seat, 1, info.value, frameCopy);
}

void OnDiscard(InstrRecord& info) {
  if (g_bSound != 0) PlayWave(g_wavePath(2), false);
  info.seat &= 0xF;
  if (g_bWatch == TRUE16) {
    WatchDiscard(info.seat, info.value(3), g_curPaiImage);
    return;
  }
  ShowDiscard(info.seat, info.value(3), g_curPaiImage);
  if (info.value(0) == kNoticeDiscard) {
    const auto rel =
        static_cast<Integer>(Mod(BitIndex(custom(0).seat) + 4 - BitIndex(info.seat), 4));
    if (rel != 0) ShowNoticeBubble(rel);
  }
  CountSeenTile(info.value(3));
}
