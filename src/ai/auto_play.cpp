// The computer player's time-out and hosted plays.
#include "ai/auto_play.h"

#include <string>

#include "ai/decisions.h"
#include "platform/failure.h"
#include "play/chow_search.h"
#include "play/claim_requests.h"
#include "play/hand_records.h"
#include "play/kong_search.h"
#include "play/offer_answer.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

constexpr Integer kChow = 0;
constexpr Integer kPong = 1;
constexpr Integer kKong = 2;
constexpr Integer kWin = 3;
constexpr Integer kOffered = 2;
constexpr Integer kConcealedKong = 0x20;
constexpr Integer kScratch = 4;
constexpr Long kFullVolume = 3000;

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

// A claim of the offer still open.
bool IsOffered(Integer button) {
  return g_claimOffer(button) == kOffered && g_bAnswered == 0;
}

void ClaimVoice(const std::string& ending) {
  if (g_bSound == 0) return;
  const std::string file = VoiceFile(Detail(0), ending);
  if (file.empty()) return;
  PlayWave(file, false);
  SetWaveVolume(kFullVolume);
}

// A win on another seat's discard shows the tile standing at the end of the own row; on
// the own draw the tile is already there.
void TakeWin() {
  g_bAnswered = TRUE16;
  ClaimVoice("a9.wav");
  g_paiWidth(0) = RoundToInteger(48 * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(78 * double{g_scaleY});
  if (!IsDiscardDue(0)) {
    const HandInfo& own = custom(0);
    MainFormT& f = MainForm();
    const double lastLeft = f.MJ_Image(own.mj(own.handStart + own.sum - 1).image).Left();
    plat::Image& tile = f.MJ_Image(g_curPaiImage);
    tile.Move(lastLeft + g_paiWidth(0), own.handY, g_paiWidth(0), g_paiHeight(0));
    ShowPaiPicture(g_curPaiImage, PaiPictureIndex(g_curPai, 0));
  }
  Send_Hu();
}

// A kong is left when the only one is a lone wild tile, or when the hand's leftover tiles
// are too poor for it. True when a kong request went out.
bool TakeKong() {
  if (IsWildGangOnly() || !IsGangWorth()) return false;
  if ((g_gangFlags & kConcealedKong) != 0) SortHand(0, custom(0).sum);
  FindGang();
  // Mended: a kong judged worth it that the search cannot find (the red dragon's single-tile
  // kong, or the wild tile's while two are held) answered nothing and, on the own draw, held
  // the discard back; the offer now goes on to the other claims and the pass.
  return g_bAnswered != 0;
}

// The chow request names its partners as slots of the scratch row, which holds the usable
// kou tiles before the concealed row: the decision's own slots are turned into those.
void TakeChow() {
  const Integer first = custom(0).mj(g_aiClaim).pai;
  const Integer second = custom(0).mj(g_aiClaim2).pai;
  FillScratch();
  const auto scratchSlot = [](Integer code) {
    const HandInfo& scratch = custom(kScratch);
    for (Integer k = scratch.handStart; k < scratch.handStart + scratch.sum; ++k)
      if (scratch.mj(k).pai == code) return k;
    throw plat::RuntimeFailure("chow partner missing from the scratch row");
  };
  g_chiList(0) = scratchSlot(first);
  g_chiList(1) = scratchSlot(second);
  Send_ChiPai(g_chiList(0), g_chiList(1));
}

// The tile the evaluation values least goes, and the row closes behind it.
void DiscardChosen() {
  HandInfo& own = custom(0);
  // Mended: an empty row sent a meld tile (or nothing) as the discard and left the row one
  // tile below empty; the pass goes alone.
  if (own.sum < 1) return;
  const Integer slot = DiscardSlotOf(ChooseDiscard());
  // The evaluation has valued every slot, so the chosen one holds a tile.
  const Integer tile = static_cast<Integer>(own.mj(slot).pai & 0xFF);
  if (((tile >> 4) & 15) == SUIT_HUA) return;
  SendDiscard(tile);
  LayOwnDiscard(own.mj(slot).image, tile);
  g_bMayDiscard = FALSE16;
  CloseOwnRow(slot);
}

}  // namespace

void AutoPlayTimeout() {
  try {
    WithdrawButtons();
    PassStep();
    if (IsDiscardDue(0)) DiscardNewest();
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("AutoPlayTimeout: ") + failure.what());
  }
}

void AutoPlay() {
  try {
    WithdrawButtons();
    bool claimed = false;
    if (IsOffered(kWin)) {
      TakeWin();
      claimed = true;
    }
    if (!claimed && IsOffered(kKong)) claimed = TakeKong();
    if (!claimed && IsOffered(kPong) && DecideClaim(2, static_cast<Byte>(g_curPai & 0xFF))) {
      g_bAnswered = TRUE16;
      claimed = true;
      ClaimVoice("a2.wav");
      Send_PengPai(ToByte(g_aiClaim));
    }
    if (!claimed && IsOffered(kChow) && DecideClaim(1, static_cast<Byte>(g_curPai & 0xFF))) {
      g_bAnswered = TRUE16;
      claimed = true;
      ClaimVoice("a1.wav");
      TakeChow();
    }
    PassStep();
    if (!claimed && IsDiscardDue(0)) DiscardChosen();
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("AutoPlay: ") + failure.what());
  }
}
