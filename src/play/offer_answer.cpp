// The pass, the discard record, the discarded tile's place and the row it leaves.
#include "play/offer_answer.h"

#include "net/send_frame.h"
#include "platform/geometry.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/turn_clock.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

InstrRecord OwnRecord(Integer cmd) {
  InstrRecord rec;
  rec.cmd = cmd;
  rec.seat = custom(0).seat;
  return rec;
}

}  // namespace

void PassStep() {
  if (g_bAnswered != 0) return;
  InstrRecord pass = OwnRecord(CMD_ACTION);
  pass.value(0) = OP_PASS;
  SendInstruction(pass);
  g_bAnswered = TRUE16;
}

void SendDiscard(Integer tile) {
  InstrRecord discard = OwnRecord(CMD_DISCARD);
  discard.value(3) = WireDiscard(tile);
  SendInstruction(discard);
}

void LayOwnDiscard(Integer image, Integer tile) {
  MainFormT& f = MainForm();
  g_paiWidth(0) = RoundToInteger(36 * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(50 * double{g_scaleY});
  ShowPaiPicture(image, PaiPictureIndex(tile, 0));
  g_curPaiImage = image;
  g_lastSeat = 0;
  plat::Image& picture = f.MJ_Image(image);
  // Centred by the size it stands at before the move, as the table has always laid it: a
  // standing tile lands 6 pixels left of and 14 above the lying tile's true centre.
  const double canvasWidth = f.Pic1.Width() / plat::kTwipsPerPixel;
  const double canvasHeight = f.Pic1.Height() / plat::kTwipsPerPixel;
  picture.Move((canvasWidth - picture.Width()) / 2, (canvasHeight - picture.Height()) / 2,
               g_paiWidth(0), g_paiHeight(0));
  picture.ZOrder(1);
  picture.SetVisible(true);
}

void CloseOwnRow(Integer slot) {
  HandInfo& own = custom(0);
  g_paiWidth(0) = RoundToInteger(48 * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(78 * double{g_scaleY});
  for (Integer i = slot; i <= own.handStart + own.sum - 2; ++i)
    own.mj(i) = own.mj(i + 1);
  SortHand(0, ToInteger(own.sum - 1));
  own.sum = ToInteger(own.sum - 1);
  for (Integer i = own.handStart; i < own.handStart + own.sum; ++i) {
    plat::Image& p = MainForm().MJ_Image(own.mj(i).image);
    p.Move(own.handX + (i - g_meldNum(0)) * g_paiWidth(0), own.handY, p.Width(), p.Height());
  }
}

void RestartHalfCountdown() {
  g_countDown = static_cast<Integer>(g_countDownLen / 2);
  g_bTurnCount = true;
  g_turnTicks = 0;
  ShowTurnClock();
}
