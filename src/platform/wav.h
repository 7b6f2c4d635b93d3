// WAV files: validated and parsed before any audio library sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct WavData {
  int channels = 0;               // 1 or 2
  int sampleRate = 0;             // 4000..192000
  int bitsPerSample = 0;          // 8 or 16
  std::vector<std::uint8_t> pcm;  // whole frames only
};

// Accepts RIFF/WAVE with a PCM (format 1) fmt chunk and a data chunk; anything else, a
// truncated or empty file, or a text file gives nullopt. A data chunk that claims more
// bytes than the file holds is cut to what is there (whole frames).
std::optional<WavData> ParseWav(const std::vector<std::uint8_t>& bytes);
std::optional<WavData> LoadWavFile(const std::string& path);

}  // namespace plat
