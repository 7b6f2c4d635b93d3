#include "services/tile_sizes.h"

#include "state/link_state.h"
#include "state/table_state.h"

void SetTileSizes(const SeatTileSizes& sizes) {
  for (int s = 0; s <= 3; ++s) {
    const TileSize size = sizes[static_cast<std::size_t>(s)];
    g_paiWidth(s) = RoundToInteger(size.width * double{g_scaleX});
    g_paiHeight(s) = RoundToInteger(size.height * double{g_scaleY});
  }
}
