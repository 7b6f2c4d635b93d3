// Sound playback on the platform's sound device.
#include "services/sound.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

bool IsAsciiAlnum(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

}  // namespace

plat::Bounded<std::string, 1, 6> g_wavePath;
std::string g_voicePath;
Integer g_bMusic = TRUE16;
Integer g_bEffects = TRUE16;
Integer g_bSound = TRUE16;

std::string LocalVoiceFolder() {
  return plat::Plat().ProgramFolder() + "/../common/tarmj/";
}

std::string MandarinVoiceFolder() {
  return plat::Plat().ProgramFolder() + "/../common/mj/";
}

void InitSoundPaths() {
  static const char* const kFiles[] = {"majiang.wav", "dapai.wav", "qupai.wav",
                                       "xipai.wav",   "zhise.wav", "tishi.wav"};
  const std::string music = plat::Plat().ProgramFolder() + "/../common/music/";
  for (long i = 1; i <= 6; ++i)
    g_wavePath(i) = music + kFiles[i - 1];
  g_voicePath = LocalVoiceFolder();
}

// Mended: the server's dialect and voice codes went into the path as they came, so a code
// could lead the path out of the voice folder; only letters and digits make a name.
std::string VoiceFile(const PlayerDetail& d, const std::string& ending) {
  if (!IsAsciiAlnum(d.voiceDialect) || !IsAsciiAlnum(d.voiceCode)) return "";
  return g_voicePath + "v" + d.voiceDialect + d.voiceCode + std::to_string(d.sex) +
         std::to_string(d.voiceFlag) + ending;
}

void InitDirectSound() {
  plat::Plat().Sound().Open();
}

void PlayWave(const std::string& path, bool looped) {
  plat::SoundDevice& device = plat::Plat().Sound();
  if (device.HasBuffer()) device.Stop();
  device.DropBuffer();
  if (!device.IsOpen() || !device.CreateBuffer(path)) return;
  device.Play(looped);
}

void StopWave() {
  plat::SoundDevice& device = plat::Plat().Sound();
  if (!device.HasBuffer()) return;
  device.Stop();
  device.Rewind();
}

void SetWaveVolume(Long v) {
  plat::SoundDevice& device = plat::Plat().Sound();
  if (!device.HasBuffer() || v < 0 || v > 3000) return;
  device.SetVolume(v - 3000);
}

void StopMusic() {}

void InitSoundState() {
  g_wavePath.Fill("");
  g_voicePath.clear();
  g_bMusic = g_bEffects = g_bSound = TRUE16;
}
