// The sound server's stream: the gain applied to the samples handed over, and a stream that
// feeds a looping buffer until stopped and a buffer played once until its end, against a
// PulseAudio of the test's own (skipped where none is installed, unless scripts/deps has
// installed it).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_pulse_stream.h"
#include "platform/qt/qt_sound.h"
#include "qt_fixture.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::int16_t> Samples(const std::vector<char>& bytes) {
  std::vector<std::int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::vector<char> Bytes(const std::vector<std::int16_t>& samples) {
  std::vector<char> out(samples.size() * 2);
  std::memcpy(out.data(), samples.data(), out.size());
  return out;
}

TEST(PulseStreamGain, SamplesAreScaledAroundTheirMiddle) {
  std::vector<char> wide = Bytes({1000, -1000, 32767, -32768, 0});
  plat::ApplyGain(wide.data(), wide.size(), false, 0.5);
  EXPECT_EQ(Samples(wide), (std::vector<std::int16_t>{500, -500, 16384, -16384, 0}));

  std::vector<char> narrow = {char(128), char(255), char(0), char(138)};
  plat::ApplyGain(narrow.data(), narrow.size(), true, 0.5);
  EXPECT_EQ(narrow, (std::vector<char>{char(128), char(192), char(64), char(133)}));

  std::vector<char> full = Bytes({1234, -4321});
  plat::ApplyGain(full.data(), full.size(), false, 1.0);
  EXPECT_EQ(Samples(full), (std::vector<std::int16_t>{1234, -4321}));
}

// The looping tune wakes the program and the sound server only when the server asks for
// more: it holds two seconds and asks once a second and a half has played, in whole frames,
// whatever the tune's format.
TEST(PulseStreamBuffer, TheServerHoldsTwoSecondsAndAsksForMoreLessThanOnceASecond) {
  struct Case {
    int rate, channels;
    bool eightBit;
  } cases[] = {{22050, 1, false}, {44100, 2, false}, {11025, 1, true}, {8000, 2, true}};
  for (const Case& c : cases) {
    const std::uint32_t frame = static_cast<std::uint32_t>(c.channels) * (c.eightBit ? 1 : 2);
    const std::uint32_t perSecond = frame * static_cast<std::uint32_t>(c.rate);
    const plat::PulseBuffer b = plat::PulseBufferFor(c.rate, c.channels, c.eightBit);
    EXPECT_EQ(b.target, 2 * perSecond) << c.rate;
    EXPECT_EQ(b.request % frame, 0u) << c.rate;
    EXPECT_GE(b.request, perSecond * 3 / 2 - frame) << c.rate;
    EXPECT_LT(b.request, b.target) << "room left to stay gapless at " << c.rate;
  }
}

// A PulseAudio with a null sink, for this test only.
class OwnSoundServer {
 public:
  OwnSoundServer() : dir_("tarmj-pulse") {
    const std::string socket = dir_.File("native");
    pid_ = fork();
    if (pid_ == 0) {
      setenv("PULSE_RUNTIME_PATH", dir_.Path().c_str(), 1);
      setenv("HOME", dir_.Path().c_str(), 1);
      const std::string load =
          "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket;
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--log-target=stderr", "--log-level=0",
             "--load=module-null-sink sink_name=test", load.c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = std::filesystem::exists(socket);
    const char* old = getenv("PULSE_SERVER");
    if (old) oldServer_ = old;
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  }
  ~OwnSoundServer() {
    if (oldServer_.empty()) {
      unsetenv("PULSE_SERVER");
    } else {
      setenv("PULSE_SERVER", oldServer_.c_str(), 1);
    }
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string oldServer_;
};

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaitFor(const std::function<bool()>& pred, int ms) {
  for (int i = 0; i < ms / 10 && !pred(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pred();
}

TEST(PulseStreamServer, ALoopFeedsUntilStoppedAndASoundOnceUntilItsEnd) {
  if (!Installed("pulseaudio")) {
    if (getenv("TARMJ_DEPS_INSTALLED")) FAIL() << "scripts/deps has run, yet no pulseaudio";
    GTEST_SKIP() << "no pulseaudio on this machine";
  }
  OwnSoundServer server;
  ASSERT_TRUE(server.Ready());
  std::unique_ptr<plat::PulseStream> stream = plat::PulseStream::Connect(22050, 1, false);
  ASSERT_NE(stream, nullptr);

  // A tenth of a second of samples, looped for longer than the server holds.
  plat::PcmSource loop(std::vector<std::uint8_t>(4410, 1));
  loop.SetLooping(true);
  stream->Start(&loop);
  std::this_thread::sleep_for(std::chrono::milliseconds(2400));
  EXPECT_TRUE(stream->Feeding());
  stream->Stop();
  EXPECT_FALSE(stream->Feeding());

  plat::PcmSource once(std::vector<std::uint8_t>(4410, 1));
  stream->Start(&once);
  EXPECT_TRUE(WaitFor([&] { return !stream->Feeding(); }, 2000)) << "handed over whole";
  stream->WithSource([&] { EXPECT_TRUE(once.AtEnd()); });
}

TEST(PulseStreamServer, NoServerMeansNoStream) {
  TempDir dir("tarmj-nopulse");
  const char* old = getenv("PULSE_SERVER");
  const std::string saved = old ? old : "";
  setenv("PULSE_SERVER", ("unix:" + dir.File("none")).c_str(), 1);
  EXPECT_EQ(plat::PulseStream::Connect(22050, 1, false), nullptr);
  if (old) {
    setenv("PULSE_SERVER", saved.c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
}

}  // namespace
