// RIFF/WAVE parsing: checks every length against the buffer before trusting it.
#include "platform/wav.h"

#include <algorithm>
#include <cstring>

#include "platform/system.h"

namespace plat {
namespace {

constexpr std::size_t kMaxWavBytes = 64u << 20;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr std::uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsId(const std::uint8_t* p, const char (&id)[5]) {
  return std::memcmp(p, id, 4) == 0;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
};

std::optional<Format> ParseFormat(const std::uint8_t* body, std::size_t size) {
  if (size < 16) return std::nullopt;
  const std::uint16_t tag = Le16(body);
  if (tag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then the sub-format that says what the samples are.
    if (size < 40 || std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) {
      return std::nullopt;
    }
  } else if (tag != kFormatPcm) {
    return std::nullopt;
  }
  Format f;
  f.channels = Le16(body + 2);
  f.sampleRate = static_cast<int>(std::min<std::uint32_t>(Le32(body + 4), 1u << 30));
  f.blockAlign = Le16(body + 12);
  f.bitsPerSample = Le16(body + 14);
  if (f.channels < 1 || f.channels > 2) return std::nullopt;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return std::nullopt;
  if (f.sampleRate < 4000 || f.sampleRate > 192000) return std::nullopt;
  // The byte rate is often wrong in files written by careless tools and is not needed;
  // the block align decides how the data is cut, so it has to agree.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return std::nullopt;
  return f;
}

}  // namespace

std::optional<WavData> ParseWav(const std::vector<std::uint8_t>& bytes) {
  const std::size_t size = bytes.size();
  const std::uint8_t* data = bytes.data();
  if (size < 12 || !IsId(data, "RIFF") || !IsId(data + 8, "WAVE")) return std::nullopt;
  // The RIFF size is not trusted: streaming writers leave it 0 or wrong. The buffer's end is
  // the only bound.
  std::optional<Format> format;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmSize = 0;
  std::size_t pos = 12;
  while (size - pos >= 8 && !(format && pcm)) {
    const std::uint8_t* header = data + pos;
    const std::size_t left = size - pos - 8;
    const std::uint32_t declared = Le32(header + 4);
    const std::size_t present = declared < left ? declared : left;
    const std::uint8_t* body = header + 8;
    if (IsId(header, "fmt ") && !format) {
      // A fmt chunk cut short by the end of the file cannot be trusted.
      if (declared > left) return std::nullopt;
      format = ParseFormat(body, declared);
      if (!format) return std::nullopt;
    } else if (IsId(header, "data") && !pcm) {
      pcm = body;
      pcmSize = present;
    }
    if (declared >= left) break;
    // Chunks start on even offsets; an odd-sized chunk is followed by a pad byte.
    pos += 8 + static_cast<std::size_t>(declared) + (declared & 1u);
    if (pos > size) break;
  }
  if (!format || !pcm) return std::nullopt;
  const std::size_t frameBytes = static_cast<std::size_t>(format->blockAlign);
  const std::size_t usable = pcmSize - pcmSize % frameBytes;
  if (usable == 0) return std::nullopt;
  WavData wav;
  wav.channels = format->channels;
  wav.sampleRate = format->sampleRate;
  wav.bitsPerSample = format->bitsPerSample;
  wav.pcm.assign(pcm, pcm + usable);
  return wav;
}

std::optional<WavData> LoadWavFile(const std::string& path) {
  const auto bytes = ReadFileLimited(path, kMaxWavBytes);
  if (!bytes) return std::nullopt;
  return ParseWav(*bytes);
}

}  // namespace plat
