// The table sounds (background tune and five effects), synthesised, and the WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

inline constexpr int kSampleRate = 22050;

// Writes 16-bit mono PCM at kSampleRate; false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples);

struct TableSound {
  const char* file;  // majiang.wav, dapai.wav, ...
  std::vector<std::int16_t> (*make)();
};
const std::vector<TableSound>& TableSounds();

// Writes every table sound into `dir`; false on the first failure.
bool WriteTableSounds(const std::string& dir);

}  // namespace artgen
