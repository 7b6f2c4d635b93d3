// The computer player's time-out and hosted plays.
#include "ai/auto_play.h"

#include <string>

#include "platform/failure.h"
#include "platform/platform.h"
#include "play/offer_answer.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

void WithdrawButtons() {
  MainFormT& f = MainForm();
  for (int i = 0; i <= 4; ++i) {
    f.Operation(i).SetEnabled(false);
    f.Operation(i).SetVisible(false);
    LoadGifResource(GifId(g_operationGif(3 * i)), "GIF", f.Operation(i));
  }
  for (int i = 0; i <= 4; ++i) {
    f.Gang(i).SetEnabled(false);
    f.Gang(i).SetVisible(false);
  }
  for (int i = 0; i <= 5; ++i) {
    f.Chi(i).SetEnabled(false);
    f.Chi(i).SetVisible(false);
  }
}

// The newest concealed tile goes, unless it is a bonus tile; the rest of the row stays
// where it stands until the next draw lays it out.
void DiscardNewest() {
  HandInfo& own = custom(0);
  g_bMayDiscard = FALSE16;
  g_paiWidth(0) = RoundToInteger(36 * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(50 * double{g_scaleY});
  // Mended: an empty row ended the program and a tileless slot was sent; the pass goes alone.
  if (own.sum < 1) return;
  const Integer slot = ToInteger(own.handStart + own.sum - 1);
  const Integer tile = own.mj(slot).pai;
  if (tile == 0) return;
  if (((tile >> 4) & 15) == SUIT_HUA) return;
  SendDiscard(tile);
  LayOwnDiscard(own.mj(slot).image, tile);
  own.sum = ToInteger(own.sum - 1);
}

}  // namespace

void AutoPlayTimeout() {
  try {
    WithdrawButtons();
    PassStep();
    if (IsDiscardDue(0)) DiscardNewest();
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHall();
    plat::Plat().EndProgram(std::string("AutoPlayTimeout: ") + failure.what());
  }
}

void AutoPlay() {
  // PENDING: claim buttons hidden; an open offer answered (win, kong, pong, chow or pass);
  // on a discard turn the chosen tile discarded.
}
