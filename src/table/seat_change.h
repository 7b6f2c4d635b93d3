// The random seat-change display: its picture and cycling caption over the table, the
// caption's timer and the web panel under them.
#pragma once

// How often the caption moves on to the next of its four texts.
inline constexpr int kShuffleIntervalMs = 300;

// Shown: picture and caption in front with the first text, the caption's timer running,
// the panel on the advertisement's address in front of the table (hidden when the address
// is no web address).
void ShowSeatChange();
// The seat change of the coming hand starts, after the ready: the seats' bits forgotten
// (the server seats everyone anew), the display shown, g_bShuffle served.
void StartSeatChangeDisplay();
// Taken down: picture, caption and panel hidden; the caption's timer and the seat-change
// flags stay as they are.
void HideSeatChange();
// Taken down with the seat change over: also g_bShuffle and g_bShuffleDone cleared. The
// timer still runs; the player details, leaving and start-up stop it themselves.
void EndSeatChange();
