// The sound settings window: its layout, each option's switch and the cancel button that
// takes every change back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "props/props_component.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/table_state.h"
#include "support/game_fixture.h"
#include "support/gif_resources.h"
#include "support/recording_props.h"
#include "support/sound_files.h"
#include "ui/vos_set.h"

namespace {

// Everything the window may change.
struct Settings {
  // music, effects and sound hold g_bMusic, g_bEffects and g_bSound as Now reads them, and the
  // defaulted == compares every field at once, so one expectation checks all the options and all
  // the switch pictures.
  Integer music, effects, sound;
  std::string voicePath;
  std::vector<std::string> voices;  // per seat: dialect, code
  std::vector<std::string> switches;
  bool operator==(const Settings&) const = default;
};

// gtest uses this to print both sides when an EXPECT_EQ or EXPECT_NE on Settings fails; without
// it, gtest would show the object as raw bytes.
std::ostream& operator<<(std::ostream& os, const Settings& s) {
  os << s.music << " " << s.effects << " " << s.sound << " " << s.voicePath;
  for (const auto& v : s.voices)
    os << " " << v;
  for (const auto& v : s.switches)
    os << " " << v;
  return os;
}

// Each test starts with the tune looping, voice details set for four seated players, and the one
// VosSet form ready to be shown.
class VosSetTest : public GameTest {
 protected:
  // Pictures are set up first. The program folder is set before InitSoundPaths runs, and
  // DirectSound before the first PlayWave. Wave 1 then loops, giving the music switch a tune to
  // stop and the cancel button a tune to bring back.
  void SetUp() override {
    GameTest::SetUp();
    AddGifResources(P());
    InitGifTables();
    P().programFolder = folder.ProgramFolder();
    InitSoundPaths();
    InitDirectSound();
    PlayWave(g_wavePath(1), true);
    // Four seated players as the player details leave them.
    const char* dialects[] = {"00", "01", "00", "02"};
    const char* codes[] = {"20", "20", "10", "20"};
    // Seats 0 and 1 have sex 1 and code 20, which the Mandarin switch turns into 30. Seats 2 and 3
    // keep their codes, so one switch covers both cases.
    const Byte sexes[] = {1, 1, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // Each value goes into both the player detail and the matching global, so the two agree
      // before any click.
      Detail(k).voiceDialect = g_voiceDialect(k) = dialects[k];
      Detail(k).voiceCode = g_voiceCode(k) = codes[k];
      Detail(k).sex = sexes[k];
    }
  }

  // TheForm hands back the same VosSet each time. The confirm test relies on this: it keeps using
  // the w from its first call after calling Window() again.
  VosSet& Window() {
    VosSet& w = plat::TheForm<VosSet>();
    w.Show();
    return w;
  }
  // The key of option switch i's picture, or "none" when the switch has no picture, so that a
  // snapshot can still be taken and compared.
  std::string SwitchPicture(int i) {
    const plat::Picture& p = plat::TheForm<VosSet>().Command2(i).GetPicture();
    return p ? p->Key() : "none";
  }
  // voices holds dialect then code for seats 0 to 3, eight entries in all, followed by the four
  // switch pictures.
  Settings Now() {
    Settings s{g_bMusic, g_bEffects, g_bSound, g_voicePath, {}, {}};
    for (int k = 0; k < 4; ++k) {
      s.voices.push_back(Detail(k).voiceDialect);
      s.voices.push_back(Detail(k).voiceCode);
    }
    for (int i = 0; i < 4; ++i)
      s.switches.push_back(SwitchPicture(i));
    return s;
  }
  // The click goes through the platform, so the button's handler runs as it would for a real
  // click.
  void Click(plat::Image& button) { P().ClickControl(button); }

  // Provides the program folder that SetUp hands to the platform, for as long as the fixture
  // lives.
  SoundFolder folder;
};

TEST_F(VosSetTest, LoadLaysOutTheSwitchesAndButtons) {
  VosSet& w = Window();
  EXPECT_EQ(w.Caption(), "音效设置");
  EXPECT_EQ(w.Opacity(), 200);
  struct Box {
    plat::Image* c;
    double left, top, width, height;
    const char* picture;
  };
  // Command1 holds confirm (0) and cancel (1); Command2 holds the four option switches. The first
  // three switches start on GIF/134, and the dialect switch starts on GIF/136, the picture it
  // shows for the local voices.
  const Box boxes[] = {
      {&w.Command1(0), 28, 264, 65, 30, "GIF/130"},  {&w.Command1(1), 119, 264, 65, 30, "GIF/132"},
      {&w.Command2(0), 127, 43, 65, 30, "GIF/134"},  {&w.Command2(1), 127, 99, 65, 30, "GIF/134"},
      {&w.Command2(2), 127, 155, 65, 30, "GIF/134"}, {&w.Command2(3), 127, 211, 65, 30, "GIF/136"},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.c->Name() + std::to_string(b.c->Index()));
    EXPECT_DOUBLE_EQ(b.c->Left(), b.left);
    EXPECT_DOUBLE_EQ(b.c->Top(), b.top);
    EXPECT_DOUBLE_EQ(b.c->Width(), b.width);
    EXPECT_DOUBLE_EQ(b.c->Height(), b.height);
    EXPECT_TRUE(b.c->Visible());
    ASSERT_NE(b.c->GetPicture(), nullptr);
    EXPECT_EQ(b.c->GetPicture()->Key(), b.picture);
  }
  // No switch starts out marked as changed.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(w.m_changed(i), 0);
}

TEST_F(VosSetTest, EachOptionSwitchesAtOnce) {
  VosSet& w = Window();
  // Music off stops the tune and swaps the switch to GIF/135. Turning it on again restarts the
  // tune looping at volume 0.
  Click(w.Command2(0));
  EXPECT_EQ(g_bMusic, FALSE16);
  EXPECT_FALSE(P().sound.playing);
  EXPECT_EQ(SwitchPicture(0), "GIF/135");
  Click(w.Command2(0));
  EXPECT_EQ(g_bMusic, TRUE16);
  EXPECT_TRUE(P().sound.playing && P().sound.looping);
  EXPECT_EQ(P().sound.volume, 0);
  EXPECT_EQ(SwitchPicture(0), "GIF/134");

  Click(w.Command2(1));
  EXPECT_EQ(g_bEffects, FALSE16);
  EXPECT_EQ(SwitchPicture(1), "GIF/135");
  Click(w.Command2(2));
  EXPECT_EQ(g_bSound, FALSE16);
  EXPECT_EQ(SwitchPicture(2), "GIF/135");
  EXPECT_TRUE(w.Visible()) << "an option does not close the window";
}

TEST_F(VosSetTest, SwitchingTheTuneOffStopsWhateverPlays) {
  VosSet& w = Window();
  // A one-shot wave replaces the looping tune, and music off stops that wave as well.
  PlayWave(g_wavePath(2), false);
  Click(w.Command2(0));
  EXPECT_FALSE(P().sound.playing);
}

TEST_F(VosSetTest, CancelTakesBackEveryOption) {
  struct Case {
    const char* what;
    std::vector<int> clicks;
    bool leavesAChange;  // before the cancel
  };
  // Two clicks on one switch bring it back to where it started, so the even repeats leave no
  // change. Three dialect clicks end on Mandarin, which is a change.
  const Case cases[] = {
      {"tune", {0}, true},
      {"system sounds", {1}, true},
      {"function sounds", {2}, true},
      {"dialect", {3}, true},
      {"tune off and on", {0, 0}, false},
      {"dialect twice", {3, 3}, false},
      {"all", {0, 1, 2, 3}, true},
      {"dialect three times", {3, 3, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VosSet& w = Window();
    // Taken after Window(), so the snapshot includes the switch pictures as they are shown.
    const Settings before = Now();
    for (int i : c.clicks)
      Click(w.Command2(i));
    if (c.leavesAChange) {
      EXPECT_NE(Now(), before);
    }
    // The sound log length is checked after the cancel only when nothing changed, because undoing
    // a change may log sound work.
    const std::size_t logged = P().sound.log.size();
    Click(w.Command1(1));
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(P().sound.playing && P().sound.looping) << "the tune plays as before";
    if (!c.leavesAChange) {
      EXPECT_EQ(P().sound.log.size(), logged) << "nothing to undo";
    }
    // Cancel clears every changed mark, so the next case starts clean on the same form.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(w.m_changed(i), 0);
  }
}

// Confirm keeps effects off. The second opening's cancel turns sound back on but leaves effects
// off, and switch 1 still shows GIF/135, so cancel undoes only what changed since the last
// opening.
TEST_F(VosSetTest, ConfirmKeepsTheChangesAndCancelThenTakesBackOnlyNewOnes) {
  VosSet& w = Window();
  Click(w.Command2(1));
  Click(w.Command1(0));
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(g_bEffects, FALSE16);

  Window();
  Click(w.Command2(2));
  Click(w.Command1(1));
  EXPECT_EQ(g_bEffects, FALSE16);
  EXPECT_EQ(g_bSound, TRUE16);
  EXPECT_EQ(SwitchPicture(1), "GIF/135");
}

// The second click also puts back the dialects 01 and 02 of seats 1 and 3, which the Mandarin
// switch had set to 00.
TEST_F(VosSetTest, DialectSwitchGoesBothWaysAndRestoresTheReceivedCodes) {
  VosSet& w = Window();
  Click(w.Command2(3));
  EXPECT_EQ(g_voicePath, MandarinVoiceFolder());
  EXPECT_EQ(SwitchPicture(3), "GIF/137");
  const std::vector<std::string> mandarin = {"00", "30", "00", "30", "00", "10", "00", "20"};
  EXPECT_EQ(Now().voices, mandarin) << "male voice 20 becomes 30; female voices stay";

  Click(w.Command2(3));
  EXPECT_EQ(g_voicePath, LocalVoiceFolder());
  EXPECT_EQ(SwitchPicture(3), "GIF/136");
  const std::vector<std::string> local = {"00", "20", "01", "20", "00", "10", "02", "20"};
  EXPECT_EQ(Now().voices, local);

  Click(w.Command2(3));
  EXPECT_EQ(g_voicePath, MandarinVoiceFolder()) << "Mandarin can be chosen again";
  EXPECT_EQ(Now().voices, mandarin);
}

// After Mandarin is confirmed, seat 2 becomes sex 1 with code " 020". The cancel returns to
// Mandarin and turns that code into 30, just as the text "20" would be, so the code is read by its
// value.
TEST_F(VosSetTest, CancelOfTheDialectReadsTheVoiceCodeAsANumber) {
  VosSet& w = Window();
  Click(w.Command2(3));  // to Mandarin
  Click(w.Command1(0));
  Detail(2).sex = 1;
  Detail(2).voiceCode = g_voiceCode(2) = " 020";
  Window();
  Click(w.Command2(3));  // back to the local voices
  Click(w.Command1(1));  // cancel: Mandarin again, the codes tested by their value
  EXPECT_EQ(g_voicePath, MandarinVoiceFolder());
  EXPECT_EQ(Detail(2).voiceCode, "30");
}

// In states 1 and 2 the plug-in is told once when function sounds go off; in states 0 and -1 it is
// told nothing.
TEST_F(VosSetTest, FunctionSoundsReachThePlugInOnlyWhenItIsActive) {
  struct Case {
    Integer state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, {"rec_state 1 0"}},
      {2, {"rec_state 1 0"}},
      {0, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    // Each case installs a fresh recording component with its own state.
    RecordingPropsComponent& props = InstallRecordingProps(c.state);
    VosSet& w = Window();
    Click(w.Command2(2));
    Click(w.Command1(1));  // the cancel does not tell the plug-in
    EXPECT_EQ(props.calls, c.calls) << "state " << c.state;
    EXPECT_EQ(g_bSound, TRUE16);
  }
}

}  // namespace
