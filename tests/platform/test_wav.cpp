// WAV parsing against files built byte by byte, good and broken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/wav.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, low byte first: 0x1234 is written as 0x34, 0x12. Only the low 16 bits of v are
// kept.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Writes the low half first, so the whole 32-bit value comes out little-endian.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// declared lets a test write a size field that disagrees with the body. An odd-sized body gets one
// zero pad byte, which the size field never counts.
void PutChunk(Bytes& b, const char* id, const Bytes& body,
              std::optional<std::uint32_t> declared = {}) {
  b.insert(b.end(), id, id + 4);
  Put32(b, declared.value_or(static_cast<std::uint32_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) b.push_back(0);
}

// The defaults make plain 16-bit mono PCM at 22050 Hz. blockAlign is set independently of channels
// and bits, so a test can make them disagree.
struct Fmt {
  unsigned tag = 1;
  unsigned channels = 1;
  std::uint32_t rate = 22050;
  unsigned bits = 16;
  unsigned blockAlign = 2;
};

// The 16-byte PCM fmt body. The byte rate is derived as rate × blockAlign, so the defaults give
// 22050 × 2 = 44100.
Bytes FmtBody(const Fmt& f) {
  Bytes b;
  Put16(b, f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  Put32(b, f.rate * f.blockAlign);
  Put16(b, f.blockAlign);
  Put16(b, f.bits);
  return b;
}

Bytes Riff(const Bytes& chunks) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The size field counts the four "WAVE" bytes plus all chunks, but not the first eight bytes.
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// Eight bytes: four 16-bit mono frames, or four 8-bit stereo frames.
const Bytes kSamples = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12};

Bytes SimpleWav(const Fmt& f = {}, const Bytes& samples = kSamples) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody(f));
  PutChunk(chunks, "data", samples);
  return Riff(chunks);
}

// Builds a fmt with tag 0xFFFE and 22 extension bytes. Only the first byte of the sub-format
// varies: 0x01 is accepted as PCM and 0x03 is rejected.
Bytes ExtensibleWav(std::uint8_t subFormatFirstByte) {
  Bytes body = FmtBody({.tag = 0xFFFE});
  Put16(body, 22);   // cbSize
  Put16(body, 16);   // valid bits
  Put32(body, 0x4);  // channel mask
  body.insert(body.end(), {subFormatFirstByte, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                           0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  Bytes chunks;
  PutChunk(chunks, "fmt ", body);
  PutChunk(chunks, "data", kSamples);
  return Riff(chunks);
}

TEST(WavParse, ReadsSixteenBitMono) {
  const auto wav = ParseWav(SimpleWav());
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->sampleRate, 22050);
  EXPECT_EQ(wav->bitsPerSample, 16);
  EXPECT_EQ(wav->pcm, kSamples);
}

TEST(WavParse, AcceptsVariants) {
  Bytes oddChunkFirst;
  PutChunk(oddChunkFirst, "LIST", {'a', 'b', 'c'});  // odd size: a pad byte follows
  PutChunk(oddChunkFirst, "fmt ", FmtBody({}));
  PutChunk(oddChunkFirst, "data", kSamples);

  Bytes claimsTooMuch;
  PutChunk(claimsTooMuch, "fmt ", FmtBody({}));
  // The data chunk claims 1000 bytes but holds 7. After the pad is popped, the file ends inside
  // that data, and the parser keeps the 6 bytes that make whole 2-byte frames.
  PutChunk(claimsTooMuch, "data", {1, 2, 3, 4, 5, 6, 7}, 1000);
  Bytes cutClaim = Riff(claimsTooMuch);
  cutClaim.pop_back();  // the pad byte PutChunk added is not part of the data

  struct Case {
    const char* name;
    Bytes file;
    int channels;
    int bits;
    Bytes pcm;
  };
  // Frames are cut to whole block-align units. Six bytes at a block align of 4 keep one frame of 4
  // bytes, while eight bytes at a block align of 2 are kept whole.
  const Case cases[] = {
      {"chunk of odd size before fmt", Riff(oddChunkFirst), 1, 16, kSamples},
      {"extensible with PCM samples", ExtensibleWav(0x01), 1, 16, kSamples},
      {"8-bit stereo", SimpleWav({.channels = 2, .bits = 8, .blockAlign = 2}), 2, 8, kSamples},
      {"16-bit stereo cut to whole frames",
       SimpleWav({.channels = 2, .blockAlign = 4}, {1, 2, 3, 4, 5, 6}),
       2,
       16,
       {1, 2, 3, 4}},
      {"data claims more than the file holds", cutClaim, 1, 16, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wav = ParseWav(c.file);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->channels, c.channels);
    EXPECT_EQ(wav->bitsPerSample, c.bits);
    EXPECT_EQ(wav->pcm, c.pcm);
  }
}

TEST(WavParse, RejectsWhatIsNotPlayablePcm) {
  const Bytes good = SimpleWav();
  const std::string text = "RIFF is a container; this is just text about it.\n";
  Bytes noData;
  PutChunk(noData, "fmt ", FmtBody({}));
  Bytes dataFirstNoFmt;
  PutChunk(dataFirstNoFmt, "data", kSamples);
  Bytes shortFmt;
  Bytes fmt14 = FmtBody({});
  fmt14.resize(14);
  PutChunk(shortFmt, "fmt ", fmt14);
  PutChunk(shortFmt, "data", kSamples);
  Bytes hugeChunkSize;
  PutChunk(hugeChunkSize, "JUNK", {}, 0xFFFFFFFF);

  struct Case {
    const char* name;
    Bytes file;
  };
  // In SimpleWav, bytes 0–11 are the RIFF header, 12–19 the fmt chunk header, 20–35 the fmt body
  // and 36 on the data chunk. The cuts at 20, 30 and 36 therefore end before fmt's body, inside
  // it, and just before data. The rate cases sit one below 4000 and one above 192000.
  const Case cases[] = {
      {"empty", {}},
      {"text", Bytes(text.begin(), text.end())},
      {"truncated header", Bytes(good.begin(), good.begin() + 20)},
      {"cut inside fmt", Bytes(good.begin(), good.begin() + 30)},
      {"cut before data", Bytes(good.begin(), good.begin() + 36)},
      {"not WAVE",
       [&] {
         Bytes b = good;
         // Byte 8 is the first letter of "WAVE".
         b[8] = 'A';
         return b;
       }()},
      {"float samples", SimpleWav({.tag = 3, .bits = 32, .blockAlign = 4})},
      {"extensible with float samples", ExtensibleWav(0x03)},
      {"three channels", SimpleWav({.channels = 3, .blockAlign = 6})},
      {"24-bit", SimpleWav({.bits = 24, .blockAlign = 3})},
      {"rate too low", SimpleWav({.rate = 3999})},
      {"rate too high", SimpleWav({.rate = 192001})},
      {"block align disagrees", SimpleWav({.blockAlign = 4})},
      {"no data chunk", Riff(noData)},
      {"no fmt chunk", Riff(dataFirstNoFmt)},
      {"fmt too short", Riff(shortFmt)},
      {"chunk size past the end", Riff(hugeChunkSize)},
      {"less than one frame", SimpleWav({}, {0x01})},
      {"no frames", SimpleWav({}, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseWav(c.file).has_value());
  }
}

class WavFileTest : public ::testing::Test {
 protected:
  TempDir dir_{"tarmj-wav"};
};

TEST_F(WavFileTest, LoadsFromDisk) {
  const std::string path = dir_.File("ding.wav");
  const Bytes file = SimpleWav();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  const auto wav = LoadWavFile(path);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->pcm, kSamples);
}

TEST_F(WavFileTest, MissingDirectoryOrOversizedFileGivesNothing) {
  EXPECT_FALSE(LoadWavFile(dir_.File("missing.wav")).has_value());
  // A directory at the path gives nothing, just like a missing file.
  EXPECT_FALSE(LoadWavFile(dir_.Path()).has_value());
  // Sparse, so it costs no disk; its size alone has to turn it away.
  const std::string big = dir_.File("big.wav");
  UniqueFd fd(open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_TRUE(fd.Valid());
  const Bytes head = SimpleWav();
  ASSERT_EQ(write(fd.Get(), head.data(), head.size()), static_cast<ssize_t>(head.size()));
  // The file grows to (64 << 20) + 1 = 67108865 bytes, one byte over 64 MiB, with a valid WAV at
  // its head.
  ASSERT_EQ(ftruncate(fd.Get(), (64 << 20) + 1), 0);
  EXPECT_FALSE(LoadWavFile(big).has_value());
}

}  // namespace
}  // namespace plat
