// The players' voice files: which names exist, what each says, and their synthesis by
// espeak-ng.
#pragma once

#include <string>
#include <vector>

namespace artgen {

// One phrase of a voice set: the file-name ending before ".wav" and the words.
struct VoiceLine {
  std::string suffix;
  std::string text;
};
const std::vector<VoiceLine>& VoiceLines();

// The voice fields the generated sets cover (see README.md).
inline constexpr const char* kVoiceDialect = "00";
const std::vector<std::string>& VoiceCodes();
const std::vector<int>& VoiceFlags();

// Synthesises every set into <commonDir>/tarmj and <commonDir>/mj with the espeak-ng
// program at `espeak`; prints what failed and returns false on any failure.
bool WriteVoices(const std::string& commonDir, const std::string& espeak);

}  // namespace artgen
