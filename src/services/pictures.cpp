// Picture id tables, the tile picture rule and picture loading.
#include "services/pictures.h"

#include <climits>

#include "platform/form.h"
#include "platform/platform.h"
#include "services/codes.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"

plat::Bounded<std::string, 0, 19> g_anNiuGif;
plat::Bounded<std::string, 0, 224> g_paiGif;
plat::Bounded<std::string, 0, 17> g_operationGif;
plat::Bounded<std::string, 0, 15> g_diceGif;
plat::Bounded<std::string, 0, 7> g_wordGif;
plat::Bounded<std::string, 0, 19> g_touGif;
plat::Bounded<std::string, 0, 7> g_switchGif;
plat::Bounded<std::string, 0, 3> g_zhiNanGif;
plat::Bounded<std::string, 0, 3> g_koupaiGif;
plat::Bounded<std::string, 0, 5> g_windGif;
plat::Bounded<std::string, 0, 2> g_tsSpeakGif;
plat::Bounded<std::string, 1, 30> g_fengGif;
plat::Bounded<std::string, 0, 8> g_speakGif;
plat::Bounded<std::string, 0, 5> g_dieFaceGif;

namespace {

// 146 tile picture slots, the MJ_Image controls 0..145, and 225 tile picture indexes, 0..224.
// Indexes from 180 on are the bonus tiles.
constexpr Integer kTileSlots = 146;
constexpr Integer kPaiPictures = 225;
constexpr Integer kBonusBase = 180;

// Entry i of a table gets the id rule(i), written as decimal digits.
template <typename Table, typename Rule>
void Fill(Table& table, Rule rule) {
  // The bounds are inclusive, so g_fengGif, bounded 1..30, gets entries 1 to 30 and g_paiGif gets
  // all 225.
  for (long i = Table::kLower; i <= Table::kUpper; ++i)
    table(i) = std::to_string(rule(i));
}

}  // namespace

void InitGifTables() {
  // Exact on purpose: only the full-size window uses the full-size pictures.
  const bool fullSize = g_scaleX == 1.0f;
  // Below full size, toolbar entries from 2 on use the small set: entry 4 names 379 + 4 = 383
  // instead of 105. Entries 0 and 1 name 101 and 102 either way.
  Fill(g_anNiuGif, [&](long i) { return fullSize || i < 2 ? 101 + i : 379 + i; });
  // Index 179 names 380 and index 180 names 501, so index 224 names 545, the last bonus picture.
  Fill(g_paiGif, [](long i) { return i < kBonusBase ? 201 + i : 501 + i - kBonusBase; });
  // 160 names no resource; entries 15..17 belong to no button.
  Fill(g_operationGif, [](long i) { return i <= 8 ? 141 + i : 144 + i; });
  Fill(g_diceGif, [](long i) { return 161 + i; });
  Fill(g_wordGif, [](long i) { return 183 + i; });
  Fill(g_koupaiGif, [](long i) { return 552 + i; });
  Fill(g_tsSpeakGif, [](long i) { return 418 + i; });
  Fill(g_windGif, [](long i) { return 550 + i; });
  Fill(g_speakGif, [](long i) { return 556 + i; });
  Fill(g_fengGif, [](long i) { return 570 + i; });
  // Entries 10..19 name 401..410, the female avatars.
  Fill(g_touGif, [](long i) { return i < 10 ? 191 + i : 391 + i; });
  Fill(g_switchGif, [](long i) { return 130 + i; });
  // Full size takes the 100 by 100 compass at 565..568; any other scale takes the 78 by 78 one at
  // 126..129.
  Fill(g_zhiNanGif, [&](long i) { return fullSize ? 565 + i : 126 + i; });
  Fill(g_dieFaceGif, [](long i) { return 601 + i; });
}

void ClearGifTables() {
  g_anNiuGif.Fill("");
  g_paiGif.Fill("");
  g_operationGif.Fill("");
  g_diceGif.Fill("");
  g_wordGif.Fill("");
  g_touGif.Fill("");
  g_switchGif.Fill("");
  g_zhiNanGif.Fill("");
  g_koupaiGif.Fill("");
  g_windGif.Fill("");
  g_tsSpeakGif.Fill("");
  g_fengGif.Fill("");
  g_speakGif.Fill("");
  g_dieFaceGif.Fill("");
}

// The tile's high nibble is its suit and the low nibble its rank. A bonus tile of rank 4 in view 2
// gives 180 + 18 + 3 = 201, which g_paiGif turns into id 522.
Integer PaiPictureIndex(Integer tile, Integer view) {
  const Integer suit = static_cast<Integer>((tile >> 4) & 0xF);
  const Integer rank = static_cast<Integer>(tile & 0xF);
  if (suit == SUIT_HUA) return static_cast<Integer>(kBonusBase + 9 * view + rank - 1);
  // Other suits count 36 per view and 9 per BitIndex of the suit. So rank 3 in view 1 with
  // BitIndex 2 gives 36 + 18 + 2 = 56.
  return static_cast<Integer>(36 * view + 9 * BitIndex(static_cast<Byte>(suit)) + rank - 1);
}

long GifId(const std::string& text) {
  return WholeInteger(text).value_or(0);
}

Integer LoadGifResource(long id, const std::string& kind, plat::Control& target) {
  // Ids outside int's range are refused before the narrowing cast. A failed resource load returns
  // 0 without touching the target.
  if (id < INT_MIN || id > INT_MAX) return 0;
  plat::Picture picture = plat::Plat().ResourcePicture(static_cast<int>(id), kind);
  if (!picture) return 0;
  // Only images, picture boxes and forms take a picture. An image is set through Image; the other
  // two are set through Container.
  switch (target.Kind()) {
    case plat::ControlKind::Image:
      static_cast<plat::Image&>(target).SetPicture(std::move(picture));
      return 1;
    case plat::ControlKind::PictureBox:
    case plat::ControlKind::Form:
      static_cast<plat::Container&>(target).SetPicture(std::move(picture));
      return 1;
    default:
      return 0;  // a control without a picture
  }
}

bool IsTilePicture(Integer image) {
  return image >= 0 && image < kTileSlots;
}

bool ShowsPaiPicture(Integer slot, Integer index) {
  if (!IsTilePicture(slot) || index < 0 || index >= kPaiPictures) return false;
  // The slot and index are range-checked first, because g_paiGif and the control array accept only
  // those bounds. The id is then checked against int before the platform is asked for the
  // resource.
  const long id = GifId(g_paiGif(index));
  if (id < INT_MIN || id > INT_MAX) return false;
  // The backends hand out one shared picture per resource.
  const plat::Picture shown = MainForm().MJ_Image(slot).GetPicture();
  // Compares picture handles, so a slot with no picture, or with another resource's picture, gives
  // false.
  return shown && shown == plat::Plat().ResourcePicture(static_cast<int>(id), "GIF");
}

void ShowPaiPicture(Integer slot, Integer index) {
  // Mended: negative slots and indexes (-1 is a real value of the image fields) used to
  // reach the control array; they are ignored like the too large ones.
  if (slot < 0 || slot >= kTileSlots || index < 0 || index >= kPaiPictures) return;
  plat::Image& image = MainForm().MJ_Image(slot);
  // The load result is ignored, so the slot is shown again even when the load failed, keeping its
  // previous picture.
  image.SetVisible(false);
  LoadGifResource(GifId(g_paiGif(index)), "GIF", image);
  image.SetVisible(true);
}
