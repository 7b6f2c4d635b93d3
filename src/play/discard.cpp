// The discard announcement.
#include "play/discard.h"

#include <string>

#include "platform/failure.h"
#include "platform/platform.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The voice's suit: characters and dots swap their files for a player who hears the
// "00" dialect.
Integer VoiceSuit(Integer pai) {
  const Integer suit = static_cast<Integer>(Mod(IntDiv(pai, 16), 16));
  if (Detail(0).voiceDialect != "00") return suit;
  if (suit == SUIT_WAN) return SUIT_TONG;
  if (suit == SUIT_TONG) return SUIT_WAN;
  return suit;
}

void Announce(Byte seat, Integer pai) {
  g_curPai = pai;
  if (pai == 0) return;
  plat::Plat().Sleep(50);
  const Integer r = static_cast<Integer>(Mod(BitIndex(custom(0).seat) + 4 - BitIndex(seat), 4));
  if (g_bSound != 0) {
    const std::string file = VoiceFile(
        Detail(r), std::to_string(VoiceSuit(pai)) + std::to_string(Mod(pai, 16)) + ".wav");
    if (!file.empty()) PlayWave(file, false);
  }
  g_lastSeat = static_cast<Byte>(r);
  if (r == 0) return;

  HandInfo& hand = custom(r);
  // Mended: an empty row, or one whose last slot has no picture, gave a meld's picture to
  // the middle and left the row at -1 tiles; the discard is kept without a picture.
  const Integer image =
      hand.sum > 0 ? hand.mj(hand.handStart + hand.sum - 1).image : static_cast<Integer>(-1);
  if (!IsTilePicture(image)) {
    g_curPaiImage = -1;
    return;
  }
  const TileSize size = kRiverTiles[static_cast<std::size_t>(r)];
  g_paiWidth(r) = RoundToInteger(size.width * double{g_scaleX});
  g_paiHeight(r) = RoundToInteger(size.height * double{g_scaleY});
  g_curPaiImage = image;
  ShowPaiPicture(g_curPaiImage, PaiPictureIndex(pai, r));
  MainFormT& f = MainForm();
  plat::Image& p = f.MJ_Image(g_curPaiImage);
  // Centred by the size the picture has before it takes the middle size.
  const double canvasW = f.Pic1.Width() / plat::kTwipsPerPixel;
  const double canvasH = f.Pic1.Height() / plat::kTwipsPerPixel;
  p.Move((canvasW - p.Width()) / 2, (canvasH - p.Height()) / 2, g_paiWidth(r), g_paiHeight(r));
  p.ZOrder(r == 3 ? 1 : 0);
  hand.sum = ToInteger(hand.sum - 1);
}

}  // namespace

void ShowDiscard(Byte seat, Integer pai, Integer) {
  try {
    Announce(seat, pai);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("ShowDiscard: ") + failure.what());
  }
}
