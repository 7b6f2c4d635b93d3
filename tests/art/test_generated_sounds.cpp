// The sounds and voices the build puts into the shared common/ folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/wav.h"
#include "services/sound.h"
#include "state/records.h"

namespace {

#ifdef TARMJ_COMMON_DIR
// kCommon is the folder the build generated into. When the build defines no folder it stays empty,
// and the table-sound test then skips itself.
const std::string kCommon = TARMJ_COMMON_DIR;
#else
const std::string kCommon;
#endif
#ifdef TARMJ_HAVE_VOICES
// kHaveVoices is true only when the build defines TARMJ_HAVE_VOICES. Without it the voice test
// skips rather than failing on files that were never made.
constexpr bool kHaveVoices = true;
#else
constexpr bool kHaveVoices = false;
#endif

// Seconds are PCM bytes divided by bytes per second. For example, at 22050 Hz, mono and 16-bit
// there are 44100 bytes a second, so 88200 bytes give 2.0 s.
double Seconds(const plat::WavData& w) {
  return static_cast<double>(w.pcm.size()) / (w.sampleRate * w.channels * w.bitsPerSample / 8);
}

// Each generated file must load and must be 22050 Hz, mono and 16-bit, with a length within
// [minSeconds, maxSeconds], both ends inclusive. The ASSERT leaves this helper at once, so a file
// that cannot be loaded is never dereferenced.
void ExpectPcm(const std::string& path, double minSeconds, double maxSeconds) {
  std::optional<plat::WavData> w = plat::LoadWavFile(path);
  ASSERT_TRUE(w.has_value()) << path;
  EXPECT_EQ(w->channels, 1) << path;
  EXPECT_EQ(w->bitsPerSample, 16) << path;
  EXPECT_EQ(w->sampleRate, 22050) << path;
  EXPECT_GE(Seconds(*w), minSeconds) << path;
  EXPECT_LE(Seconds(*w), maxSeconds) << path;
}

TEST(GeneratedSounds, TableSoundsArePcmOfTheirLength) {
  if (kCommon.empty()) GTEST_SKIP() << "built without the generator";
  struct Case {
    const char* file;
    double min, max;
  };
  for (const Case& c :
       {Case{"majiang.wav", 20, 30}, Case{"dapai.wav", 0.1, 0.6}, Case{"qupai.wav", 0.1, 0.8},
        Case{"xipai.wav", 0.3, 1.5}, Case{"zhise.wav", 0.3, 1.2}, Case{"tishi.wav", 0.1, 0.6}}) {
    ExpectPcm(kCommon + "/music/" + c.file, c.min, c.max);
  }
}

// v + dialect + voice code + sex + voice flag + ending: every ending a caller builds.
std::vector<std::string> Endings() {
  std::vector<std::string> e;
  for (int suit : {1, 2, 4, 8}) {
    // Suit 1 has ranks 1..7 and suits 2, 4 and 8 have ranks 1..9, giving 7 + 27 = 34 tile endings.
    // The 13 calls and 9 phrases below bring the total to 56, the factor checked at the end.
    for (int rank = 1; rank <= (suit == 1 ? 7 : 9); ++rank) {
      e.push_back(std::to_string(suit) + std::to_string(rank));
    }
  }
  for (const char* call :
       {"a1", "a2", "a3", "a9", "b1", "b2", "01", "02", "03", "04", "05", "08", "09"}) {
    e.push_back(call);
  }
  for (int phrase = 1; phrase <= 9; ++phrase)
    e.push_back("d" + std::to_string(phrase));
  return e;
}

TEST(GeneratedSounds, VoiceSetsFollowTheNameRule) {
  if (!kHaveVoices) GTEST_SKIP() << "espeak-ng was not available at build time";
  int checked = 0;
  for (const char* folder : {"tarmj", "mj"}) {
    for (const char* code : {"10", "20", "30"}) {
      for (int sex : {0, 1}) {
        for (int flag : {0, 2}) {
          // The names the client itself builds for such a player.
          PlayerDetail d;
          d.voiceDialect = "00";
          d.voiceCode = code;
          d.sex = static_cast<Byte>(sex);
          d.voiceFlag = static_cast<Byte>(flag);
          // g_voicePath is the root that VoiceFile builds from. It is set for each folder and
          // cleared after the loops so that later tests do not inherit it.
          g_voicePath = kCommon + "/" + folder + "/";
          for (const std::string& ending : Endings()) {
            ExpectPcm(VoiceFile(d, ending + ".wav"), 0.2, 5);
            ++checked;
          }
        }
      }
    }
  }
  g_voicePath.clear();
  // 2 folders x 3 voice codes x 2 sexes x 2 flags x 56 endings = 1344 files looked at.
  EXPECT_EQ(checked, 2 * 3 * 2 * 2 * 56);
}

}  // namespace
