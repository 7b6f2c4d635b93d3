// The start-up tune waits for the connection: the sound device opens once the connection
// has started, or where start-up stops without one, and the tune is loaded in every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "services/sound.h"
#include "support/startup_fixture.h"

namespace {

// connectionsBeforeTheSound is how many connection attempts had been logged when the sound device
// opened; ends marks the case where start-up throws ProgramEnded.
struct TuneCase {
  const char* what;
  const char* commandLine;
  std::size_t connectionsBeforeTheSound;
  bool ends;
};

class StartupTune : public StartupTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(StartupTune, OpensTheSoundDeviceOnceTheConnectionHasStarted) {
  const TuneCase& c = GetParam();
  P().commandLine = c.commandLine;
  // 99 stays in place if the device never opens, so the check below fails instead of passing by
  // chance.
  std::size_t connectionsAtOpen = 99;
  P().sound.onOpen = [&] { connectionsAtOpen = P().connectAttempts.size(); };
  if (c.ends) {
    EXPECT_THROW(Start(), plat::ProgramEnded);
  } else {
    Start();
  }
  EXPECT_EQ(connectionsAtOpen, c.connectionsBeforeTheSound);
  const auto& log = P().sound.log;
  EXPECT_NE(std::find(log.begin(), log.end(), "create " + g_wavePath(1)), log.end())
      << "the tune, loaded to loop";
}

// Both the direct line and the proxy line open the device after their single attempt. Kind 3 and
// the empty line open it with no attempt at all.
const TuneCase kTuneCases[] = {
    {"direct", "tester$secret$10.0.0.7$8000$一号桌$0$$1080$$$0$$$0$0$", 1, false},
    {"through a proxy", "tester$secret$10.0.0.7$8000$一号桌$5$10.0.0.9$1080$$$0$$$0$0$", 1, false},
    {"a proxy kind that starts none", "tester$secret$10.0.0.7$8000$一号桌$3$$1080$$$0$$$0$0$", 0,
     false},
    {"no command line", "", 0, true},
};
INSTANTIATE_TEST_SUITE_P(Kinds, StartupTune, ::testing::ValuesIn(kTuneCases),
                         [](const ::testing::TestParamInfo<TuneCase>& info) {
                           // Spaces become underscores because gtest accepts only letters, digits
                           // and underscores in test names.
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
