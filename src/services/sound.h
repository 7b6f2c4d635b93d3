// Sound playback: the paths of the sound and voice files, a player's voice-file name, the
// three sound switches and the one sound buffer that every effect, voice and the looped
// tune go through.
#pragma once

#include <string>

#include "platform/bounded.h"
#include "state/records.h"
#include "state/types.h"

// 1 majiang.wav (the tune, looped), 2 dapai.wav (discard), 3 qupai.wav (deal),
// 4 xipai.wav (wall), 5 zhise.wav (dice), 6 tishi.wav (countdown warning).
extern plat::Bounded<std::string, 1, 6> g_wavePath;
// The voice folder, ending in "/": the local-dialect set or the Mandarin set.
extern std::string g_voicePath;
extern Integer g_bMusic;    // the background tune is on
extern Integer g_bEffects;  // the system-sounds option; gates no sound
extern Integer g_bSound;    // all sounds are on; every caller tests it before PlayWave

// The two voice folders of the program folder.
std::string LocalVoiceFolder();
std::string MandarinVoiceFolder();

// The player's voice file: g_voicePath & "v" & dialect & code & sex & flag & ending.
// Empty (play nothing) when the dialect or voice code is not ASCII letters and digits.
std::string VoiceFile(const PlayerDetail& d, const std::string& ending);

// Fills g_wavePath and chooses the local-dialect voices.
void InitSoundPaths();
// Opens the sound device; when there is none every later call does nothing.
void InitDirectSound();
// Plays a WAV file once, or looped, replacing whatever plays (so any sound ends the
// tune for good). A missing or bad file leaves no buffer.
void PlayWave(const std::string& path, bool looped);
// Stops the current buffer and rewinds it; it stays current.
void StopWave();
// Volume v - 3000 hundredths of a decibel for v in 0..3000; other values are ignored.
void SetWaveVolume(Long v);
// Stops the music segment; none is ever loaded, so it does nothing.
void StopMusic();

// The switches on and the paths empty, as before start-up.
void InitSoundState();
