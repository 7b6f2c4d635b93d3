// Sound: files are checked by our reader before Qt sees them, the PCM source loops, and
// volumes become gains.
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "platform/qt/qt_sound.h"
#include "qt_fixture.h"

namespace {

// Writes v as `bytes` little-endian bytes, low byte first, and keeps only that many: Le(0x1234, 2)
// gives 0x34 then 0x12.
std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A mono 16-bit PCM file of `frames` silent frames.
std::string Wave(int frames) {
  // Each mono 16-bit frame holds one two-byte sample, so 2205 frames make 4410 bytes, a tenth of a
  // second at 22050 Hz.
  const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
  // The RIFF size counts what follows it: 4 bytes of WAVE, the 24-byte fmt chunk and the 8-byte
  // data header, hence 36 plus the data. The fmt fields are PCM, one channel, 22050 Hz, 44100
  // bytes a second, 2-byte blocks and 16 bits.
  return "RIFF" + Le(36 + data, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(22050, 4) +
         Le(44100, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(data, 4) + std::string(data, '\0');
}

TEST_F(QtTest, OnlyValidWaveFilesMakeABuffer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  plat::SoundDevice& sound = P().Sound();
  sound.Open();  // false on a machine without audio: then no file makes a buffer
  struct Case {
    const char* name;
    std::string content;
    bool valid;
  } cases[] = {
      {"text.wav", "this is not a wave file\n", false},
      {"empty.wav", "", false},
      {"header.wav", Wave(100).substr(0, 30), false},
      {"good.wav", Wave(2205), true},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content.data(), static_cast<qint64>(c.content.size()));
    file.close();
    EXPECT_EQ(sound.CreateBuffer(path.toStdString()), c.valid && sound.IsOpen()) << c.name;
    EXPECT_EQ(sound.HasBuffer(), c.valid && sound.IsOpen()) << c.name;
    sound.Play(false);  // silent without a buffer
    sound.Stop();
  }
  EXPECT_FALSE(sound.CreateBuffer(dir.filePath("missing.wav").toStdString()));
  EXPECT_FALSE(sound.HasBuffer()) << "a failed load drops the previous buffer";
}

TEST(PcmSource, ServesThePcmOnceOrOverAndOver) {
  plat::PcmSource source({1, 2, 3, 4, 5});
  char out[12];
  source.SetLooping(true);
  // Five bytes looped over twelve wrap twice, 5 + 5 + 2, which leaves the position after the
  // second byte for the reads below.
  ASSERT_EQ(source.read(out, 12), 12);
  EXPECT_EQ(std::string(out, 12), std::string("\1\2\3\4\5\1\2\3\4\5\1\2"));

  source.SetLooping(false);
  ASSERT_EQ(source.read(out, 12), 3) << "to the end, then no more";
  EXPECT_EQ(std::string(out, 3), std::string("\3\4\5"));
  EXPECT_EQ(source.read(out, 12), 0);
  EXPECT_TRUE(source.AtEnd());

  source.Rewind();
  ASSERT_EQ(source.read(out, 2), 2);
  EXPECT_EQ(std::string(out, 2), std::string("\1\2"));
}

TEST(QtSoundVolume, HundredthsOfADecibelBecomeAmplitudeGains) {
  struct Case {
    long hundredthsDb;
    double gain;
  } cases[] = {{0, 1.0},          {-600, 0.501}, {-2000, 0.1},
               {-10000, 0.00001}, {500, 1.0},    {-20000, 0.00001}};
  for (const Case& c : cases) {
    EXPECT_NEAR(plat::QtSound::GainFor(c.hundredthsDb), c.gain, c.gain * 0.01) << c.hundredthsDb;
  }
}

}  // namespace
