// Sound playback: one buffer for everything, the tune ended by any other sound, volume
// bounds, a missing device or file, and the voice-file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "services/sound.h"
#include "support/game_fixture.h"
#include "support/sound_files.h"

namespace {

// programFolder is pointed at the SoundFolder before InitSoundPaths, so the wave and voice paths
// are built from it.
class SoundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    P().programFolder = folder.ProgramFolder();
    InitSoundPaths();
  }
  // Start-up's sound steps.
  void StartUp() {
    // With g_bSound set, start-up opens the device, stops anything playing, loops tune 1 and sets
    // full volume, in that order. With it clear, none of these run.
    if (g_bSound != 0) {
      InitDirectSound();
      StopWave();
      PlayWave(g_wavePath(1), true);
      SetWaveVolume(3000);
    }
  }
  plat::HeadlessSound& Device() { return P().sound; }
  // The headless device logs each action as a line of text; this counts how often a line appears.
  long Count(const std::string& line) {
    return std::count(Device().log.begin(), Device().log.end(), line);
  }

  SoundFolder folder;
};

TEST_F(SoundTest, PathsLieBesideTheProgramFolder) {
  EXPECT_EQ(g_wavePath(1), folder.ProgramFolder() + "/../common/music/majiang.wav");
  EXPECT_EQ(g_wavePath(6), folder.ProgramFolder() + "/../common/music/tishi.wav");
  EXPECT_EQ(g_voicePath, folder.ProgramFolder() + "/../common/tarmj/");
  EXPECT_EQ(MandarinVoiceFolder(), folder.ProgramFolder() + "/../common/mj/");
}

// All sounds share one buffer, so playing effect 2 replaces the looping tune. The tune is never
// restarted, even a minute later and after another effect, so the log shows one looped play and
// two single plays.
TEST_F(SoundTest, AnEffectDuringTheTuneStopsTheTuneForGood) {
  StartUp();
  ASSERT_TRUE(Device().playing && Device().looping);
  // SetWaveVolume(3000) is full volume, which the device holds as 0.
  EXPECT_EQ(Device().volume, 0);

  PlayWave(g_wavePath(2), false);
  EXPECT_TRUE(Device().playing);
  EXPECT_FALSE(Device().looping);
  EXPECT_EQ(Device().bufferPath, g_wavePath(2));
  P().Advance(60000);
  PlayWave(g_wavePath(6), false);
  EXPECT_EQ(Count("play looped"), 1) << "nothing restarts the tune";
  EXPECT_EQ(Count("play once"), 2);
}

// A path that does not exist and a file that is not a wave both leave no buffer and nothing
// playing. The later volume and stop calls then never reach the device, so only the two start-up
// stops are logged.
TEST_F(SoundTest, AMissingOrBadFileLeavesNoBuffer) {
  const std::string bad = folder.Root() + "/common/music/bad.wav";
  std::ofstream(bad) << "not a wave file";
  // Start-up runs on each pass, so each path replaces a freshly started tune.
  for (const std::string& path : {folder.Root() + "/common/music/missing.wav", bad}) {
    StartUp();
    PlayWave(path, false);
    EXPECT_FALSE(Device().HasBuffer()) << path;
    EXPECT_FALSE(Device().playing) << path;
    SetWaveVolume(3000);
    StopWave();
  }
  EXPECT_EQ(Count("stop"), 2) << "the tune was stopped each time; nothing after";
}

// The device gets the setting minus 3000, so 1500 becomes -1500. Settings outside 0 to 3000 are
// ignored and the last value stays. The order matters: 3001 and -1 follow 0 and leave -3000, and
// 100000 follows 3000 and leaves 0.
TEST_F(SoundTest, VolumeAcceptsOnly0To3000) {
  StartUp();
  struct Case {
    Long v;
    long volume;  // what the device holds afterwards
  };
  for (const Case& c : {Case{0, -3000}, Case{3001, -3000}, Case{-1, -3000}, Case{1500, -1500},
                        Case{3000, 0}, Case{100000, 0}}) {
    SetWaveVolume(c.v);
    EXPECT_EQ(Device().volume, c.volume) << c.v;
  }
}

// Stopping rewinds the buffer rather than releasing it, so a later volume change still reaches the
// device.
TEST_F(SoundTest, StopWaveRewindsAndKeepsTheBuffer) {
  StartUp();
  StopWave();
  EXPECT_FALSE(Device().playing);
  EXPECT_TRUE(Device().HasBuffer());
  EXPECT_EQ(Device().log.back(), "rewind");
  SetWaveVolume(0);
  EXPECT_EQ(Device().volume, -3000);
}

// With sound off the device is never opened. With sound on but no device it is opened once, and
// every play, volume and stop call after that does nothing.
TEST_F(SoundTest, NothingPlaysWithoutTheDevice) {
  struct Case {
    bool soundOn;
    bool deviceAvailable;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    Device().log.clear();
    Device().deviceAvailable = c.deviceAvailable;
    g_bSound = c.soundOn ? TRUE16 : FALSE16;
    StartUp();
    PlayWave(g_wavePath(2), false);
    PlayWave(g_wavePath(1), true);
    SetWaveVolume(3000);
    StopWave();
    EXPECT_FALSE(Device().playing);
    EXPECT_EQ(Count("play once") + Count("play looped"), 0);
    EXPECT_EQ(Count("open"), c.soundOn ? 1 : 0);
  }
}

// The name is g_voicePath + "v" + dialect + code + the sex digit + the voice flag + the suffix:
// "sc", "02", 1, 2 and "a1.wav" give vsc0212a1.wav. Any character other than an ASCII letter or
// digit in the dialect or code, such as a dot, slash, space or Chinese character, gives an empty
// name.
TEST_F(SoundTest, VoiceFileNeedsLettersAndDigits) {
  g_voicePath = "/v/";
  PlayerDetail d;
  d.sex = 1;
  d.voiceFlag = 2;
  struct Case {
    const char* dialect;
    const char* code;
    const char* file;
  };
  const Case cases[] = {
      {"sc", "02", "/v/vsc0212a1.wav"}, {"", "", "/v/v12a1.wav"}, {"..", "x", ""},
      {"sc", "0/../../etc", ""},        {"s c", "1", ""},         {"四川", "1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    d.voiceDialect = c.dialect;
    d.voiceCode = c.code;
    EXPECT_EQ(VoiceFile(d, "a1.wav"), c.file);
  }
}

}  // namespace
