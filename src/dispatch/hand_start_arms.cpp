// The arms of a hand's start (instruction 4: the held props frames sent, the walls built,
// the dealer marked, the dice rolled and the wall broken, the multiple displays) and of a
// running hand's header for a joining client, with the wall start it restores (instruction 41).
#include <string>

#include "dispatch/arms.h"
#include "net/exit_dialogs.h"
#include "net/send_frame.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/hand_start_animations.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

constexpr int kDiceMultipleOffset = 18;  // 0..255; 0 = no dice multiple this hand
constexpr int kSeats = 4;
constexpr Integer kWallStacks = 12;  // stacks of a side counted for the wall break
// Instruction 41: the dealer's wind by the index of its seat bit.
constexpr const char* kDealerWind[4] = {"北", "西", "南", "东"};

// A props frame the send task captured at the last hand's end leaves now, from the own
// seat; one whose hold flag is still set stays held.
void SendHeldFrame(WireFrame& frame, Integer hold) {
  if (frame(kCmdOffset) == 0 || hold != 0) return;
  frame(kSeatOffset) = custom(0).seat;
  QueueFrame(frame);
  frame(kCmdOffset) = 0;
}

void CloseExitDialog() {
  plat::FormRegistry& forms = plat::FormRegistry::Instance();
  if (!forms.IsLoaded<frmExit>()) return;
  frmExit& dialog = plat::TheForm<frmExit>();
  if (dialog.Visible()) plat::UnloadForm(dialog);
}

Integer DealerSeat(Byte seatBit) {
  for (Integer rel = 0; rel < kSeats; ++rel) {
    if (custom(rel).seat == seatBit) return rel;
  }
  return -1;
}

// The second pair of dice is the multiple display's pair of faces; their sum is the
// multiple's number.
void ShowDiceMultiple(const InstrRecord& info) {
  MainFormT& f = MainForm();
  g_diceMultiple = Msg(kDiceMultipleOffset);
  if (g_diceMultiple != 0) {
    for (int i = 0; i <= 2; ++i)
      f.lbfont(i).SetVisible(false);
    f.lblDifen.SetCaption(std::to_string(info.value(2) + info.value(3)));
    f.lblDifen.SetVisible(true);
    f.imgBeishu.SetVisible(true);
    // Without a roll the faces are as they came: one outside 1..6 ends the program here.
    LoadGifResource(GifId(g_dieFaceGif(info.value(2) - 1)), "GIF", f.imgsezi(0));
    LoadGifResource(GifId(g_dieFaceGif(info.value(3) - 1)), "GIF", f.imgsezi(1));
    f.imgsezi(0).SetVisible(true);
    f.imgsezi(1).SetVisible(true);
    return;
  }
  f.lblDifen.SetVisible(false);
  f.imgBeishu.SetVisible(false);
  f.imgsezi(0).SetVisible(false);
  f.imgsezi(1).SetVisible(false);
  for (int i = 0; i <= 2; ++i) {
    f.lbfont(i).SetVisible(false);
    f.lbfont(i).ZOrder(0);
  }
}

void ShowWealthMultiple() {
  MainFormT& f = MainForm();
  const bool shown = isWealthMutiple != 0;
  if (shown) g_wealthText = f.lbwealth.Caption();
  f.Imgwealth.SetVisible(shown);
  f.lbwealth.SetVisible(shown);
}

// The wall start of the restored hand, as the spectator seating finds it; with no seat
// matching the dealer it stays.
void RestoreDealerWallStart() {
  for (Integer q = 0; q < kSeats; ++q) {
    if (custom(q).seat != g_restoreDealer) continue;
    RestoreWallStart(q);
    return;
  }
}

void ShowDealerAndResetClaims() {
  MainFormT& f = MainForm();
  f.ZhiNan.SetVisible(true);
  f.Host.SetVisible(true);
  f.Zhuang.SetVisible(true);
  f.Zhuang.ZOrder(0);
  g_aiSeen.Fill(0);
  for (int k = 0; k <= 4; ++k) {
    f.Operation(k).SetVisible(false);
    f.Operation(k).SetEnabled(false);
    LoadGifResource(GifId(g_operationGif(3 * k)), "GIF", f.Operation(k));
  }
}

}  // namespace

void OnHandStart(InstrRecord& info) {
  MainFormT& f = MainForm();
  SendHeldFrame(g_heldFrame1, g_bHold129);
  SendHeldFrame(g_heldFrame2, g_bHold386);
  g_bHold129 = 0;
  g_bRoundEnd = 0;
  g_dispatchState = 1;
  g_bShuffleAllowed = 0;
  g_bHandStarted = TRUE16;
  g_bSpeakBox = TRUE16;
  CloseExitDialog();
  g_bSessionOver = 0;
  if (g_bWatch == TRUE16) {
    ResetRound();
    ClearDesk();
    InitGameData();
    g_bDeskInit = TRUE16;
  }
  g_bBlink = true;
  g_blinkTicks = 0;
  g_dispatchState = 1;
  g_bPlaying = TRUE16;
  for (int k = 0; k < kSeats; ++k)
    f.OK(k).SetVisible(false);
  g_bHistory = TRUE16;
  g_juNum = ToInteger(g_juNum + 1);

  ClearDesk();
  PlayWallAnimation();
  // Mended: a table reset inside the animations' waits (the hall's leave order, the exit
  // dialog) left no seat to match, and the arm ended the program; it now returns quietly.
  if (g_bPlaying == 0) return;

  const Integer dealer = DealerSeat(info.seat);
  if (dealer >= 0) {
    custom(dealer).dealer = TRUE16;
    PlayDiceAnimation(dealer, info.value);
    if (g_bPlaying == 0) return;
    const auto side = static_cast<Integer>(
        Mod(dealer + 13 - info.value(0) - info.value(1), kSeats));  // 0..3 once rolled
    StartWall(side, static_cast<Integer>(Mod(info.value(2) + info.value(3), kWallStacks)));
  }

  ShowDiceMultiple(info);
  ShowWealthMultiple();
  if (dealer < 0) {
    plat::Platform& p = plat::Plat();
    p.MessageBox("有玩家退出，游戏结束！", "");
    RestoreHall();
    p.EndProgram("OnHandStart: the dealer sits at no seat of the table");
  }
  ShowDealerAndResetClaims();
}

void OnHandRestore(InstrRecord& info) {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 2; ++i)
    g_anNiuDown(i) = true;
  ResetRound();
  ClearDesk();
  InitGameData();
  g_bDeskInit = TRUE16;
  info.seat = info.seat & 15;
  for (int i = 0; i <= 2; ++i) {
    f.AnNiu(i).SetEnabled(false);
    LoadGifResource(GifId(g_anNiuGif(2 * i + 1)), "GIF", f.AnNiu(i));
  }
  f.Zhuang.SetCaption(kDealerWind[BitIndex(info.seat)]);
  f.Host.SetVisible(true);
  f.Zhuang.SetVisible(true);
  f.Zhuang.ZOrder(0);
  g_restoreDealer = info.seat;
  g_wildPai = info.value(2);
  g_wildArg = info.value(3);
  g_restoreDice(0) = info.value(0);
  g_restoreDice(1) = info.value(1);
  // Mended: only the spectator seating set the wall start, so a player reconnecting in
  // the same run rebuilt the wall from a head the hand's draws had already moved (and a
  // fresh client from 0); the player's table now starts from the same place.
  RestoreDealerWallStart();
}
