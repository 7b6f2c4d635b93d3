// Player-detail frames: decoding one into a PlayerDetail, seating the four players of a
// watched table, and the voice-file name of a player.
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
// The player's voice file: g_voicePath & "v" & dialect & code & sex & flag & ending.
// Empty (play nothing) when the dialect or voice code is not ASCII letters and digits.
std::string VoiceFile(const PlayerDetail& d, const std::string& ending);
// A number as the original wrote it in text (coin labels): whole numbers below 10^15 in
// full, others with 15 significant digits.
std::string NumberText(Double v);
