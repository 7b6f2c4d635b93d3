// The snapshot's tile sort and the face-up wall tile laid on the wall's tail.
#include "table/tile_sort.h"

#include <string>
#include <utility>

#include "platform/failure.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kSlots = 146;
// Mended: the side was counted in 34 slots while the table lays its wall 36 to a side, so
// an indicator on the last slots of a side took the next side's view and size, and one on
// the last side the own standing view. The spare pictures 144 and 145 give side 4, the own
// standing view, which keeps the picture's size and place.
constexpr Integer kSideSlots = 36;
constexpr Integer kLaidSides = 4;

struct Indicator {
  double width, height;  // design pixels
  double raise;          // plain pixels above the tail picture
};
constexpr Indicator kIndicator[kLaidSides] = {
    {36, 50, 22}, {48, 35, 20}, {30, 36, 16}, {48, 35, 20}};

Integer SuitOf(Integer code) {
  return static_cast<Integer>(IntDiv(code, 16) & 15);
}
Integer RankOf(Integer code) {
  return static_cast<Integer>(code & 15);
}

// Only a tile has a face: a suit of 1..9 or an honour of 1..7.
bool IsFaceTile(Integer code) {
  const Integer suit = SuitOf(code);
  const Integer rank = RankOf(code);
  if (code < 0 || code > 255) return false;
  if (suit == SUIT_FENG) return rank >= 1 && rank <= 7;
  return (suit == SUIT_TIAO || suit == SUIT_WAN || suit == SUIT_TONG) && rank >= 1 && rank <= 9;
}

void RestoreAndEnd(const char* where, const plat::RuntimeFailure& failure) {
  RestoreHallAndFail(std::string(where) + failure.what());
}

}  // namespace

void SortTiles(TileList& tiles, Byte n) {
  try {
    for (int i = 0; i <= n - 2; ++i) {
      for (int j = i + 1; j <= n - 1; ++j) {
        const Integer si = SuitOf(tiles(i));
        const Integer sj = SuitOf(tiles(j));
        if (si < sj || (si == sj && RankOf(tiles(i)) > RankOf(tiles(j))))
          std::swap(tiles(i), tiles(j));
      }
    }
  } catch (const plat::RuntimeFailure& failure) {
    RestoreAndEnd("SortTiles: ", failure);
  }
}

void ShowWallTile(Integer slot) {
  // Mended: an indicator that is no tile gave a negative picture index or one of another
  // view, and a tail outside the wall reached past the pictures; the slot then stays as
  // the wall shows it.
  if (!IsFaceTile(g_wildArg) || g_wallTail < 0 || g_wallTail >= kSlots) return;
  try {
    MainFormT& f = MainForm();
    plat::Image& tile = f.MJ_Image(slot);
    const Integer side = static_cast<Integer>(IntDiv(g_wallTail, kSideSlots));
    if (side < kLaidSides) {
      const Indicator& ind = kIndicator[side];
      const plat::Image& tail = f.MJ_Image(g_wallTail);
      tile.Move(tail.Left(), tail.Top() - ind.raise, RoundToInteger(ind.width * double{g_scaleX}),
                RoundToInteger(ind.height * double{g_scaleY}));
    }
    ShowPaiPicture(slot, PaiPictureIndex(g_wildArg, side));
    // An odd tail is the lower tile of its stack: the indicator stays where it was layered.
    if (g_wallTail % 2 == 0) tile.ZOrder(0);
    tile.SetVisible(true);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreAndEnd("ShowWallTile: ", failure);
  }
}
