/*
 * Scales each seat's design tile size by g_scaleX and g_scaleY, rounds it, and stores the result
 * in g_paiWidth and g_paiHeight for seats 0 to 3.
 */
#include "services/tile_sizes.h"

#include "state/link_state.h"
#include "state/table_state.h"

TilePixels AtLayoutScale(const TileSize& size) {
  return {RoundToInteger(size.width * double{g_scaleX}),
          RoundToInteger(size.height * double{g_scaleY})};
}

void SetTileSizes(const SeatTileSizes& sizes) {
  for (int s = 0; s <= 3; ++s) {
    const TilePixels px = AtLayoutScale(sizes[static_cast<std::size_t>(s)]);
    g_paiWidth(s) = static_cast<Integer>(px.width);
    g_paiHeight(s) = static_cast<Integer>(px.height);
  }
}
