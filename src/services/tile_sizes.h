// The tiles' sizes in design pixels by relative seat (own, left, opposite, right), and
// g_paiWidth and g_paiHeight set from them at the layout's scale.
#pragma once

#include <array>

struct TileSize {
  double width, height;
};
using SeatTileSizes = std::array<TileSize, 4>;

// Standing in a seat's row.
inline constexpr SeatTileSizes kStandingTiles = {{{48, 78}, {35, 66}, {36, 50}, {35, 66}}};
// Laid face up: the melds, the kou rows and the bonus stacks.
inline constexpr SeatTileSizes kLaidTiles = {{{45, 60}, {45, 35}, {34, 40}, {45, 35}}};
// The melds of a watched table and of a snapshot: the own ones a little lower.
inline constexpr SeatTileSizes kWatchedMelds = {{{45, 56}, {45, 35}, {34, 40}, {45, 35}}};
// A discard in the middle and in its discarder's river: filing it changes only its place.
inline constexpr SeatTileSizes kRiverTiles = {{{36, 50}, {48, 35}, {30, 36}, {48, 35}}};
// A hand turned face up at its end.
inline constexpr SeatTileSizes kRevealedTiles = {{{48, 60}, {45, 35}, {36, 39}, {45, 35}}};

// A design size at the layout's scale, rounded: the pixels a tile of that size takes.
struct TilePixels {
  int width, height;
};
TilePixels AtLayoutScale(const TileSize& size);

// Every seat's g_paiWidth and g_paiHeight: its design size at the layout's scale, rounded.
void SetTileSizes(const SeatTileSizes& sizes);
