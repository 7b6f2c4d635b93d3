// Player-detail frames: decoding one into a PlayerDetail and seating the four players of a
// watched table.
#pragma once

#include <string>

#include "state/records.h"
#include "state/wire.h"

// Overwrites every decoded field of rec from the frame; voiceFlag and tilesShown keep
// their values.
void ReadPlayerDetail(PlayerDetail& rec, const WireFrame& frame);
// Empties what belongs to one table: name, face, location, title, sex, coins, spares and
// counts. The player key, name tag, voice and id stay: the hall's next table may seat the
// same player.
void ClearTableFields(PlayerDetail& rec);
// Watch mode, once the four detail frames are in g_collectBuf: finds the watched player,
// seats everyone relative to him, marks the dealer, sets the wall start and shows the
// four avatars, names, coins and titles.
void SeatWatchedPlayers();
