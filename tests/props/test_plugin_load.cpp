// The props plug-in's load from the program's folder, its close and its start again on the
// kept component, with the real sample plug-in and broken ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "props/plugin_component.h"
#include "props/props_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "support/plugin_folder.h"
#include "support/table_fixture.h"

namespace {

// SetUp builds a program folder in the platform and seats the player at the table. The user name
// and login string set here come back as the first two fields of each logged Initdll line.
class PropsLoad : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    folder.MakeProgramFolder(P());
    MainForm();
    g_bAtTable = TRUE16;
    g_propUserName = "tester";
    g_loginString = "secret";
  }
  void TearDown() override {
    // The component goes while its library is still loaded, as at the program's end.
    InitPropsState();
    TableTest::TearDown();
  }
  // Counts exact matches of a line in the plug-in's log, for repeated calls such as two Initdll
  // lines against one create.
  long Count(const std::string& line) const {
    const std::vector<std::string> log = folder.Log();
    return std::count(log.begin(), log.end(), line);
  }
  PluginFolder folder;
};

// With no plug-in file the state becomes −1 and no component is kept, while the bank and key
// preview are still switched on.
TEST_F(PropsLoad, AMissingFileSwitchesThePlugInOffForTheRun) {
  EXPECT_FALSE(InitGameDll());
  EXPECT_EQ(Prop_GameDllState, -1);
  EXPECT_EQ(Prop_GameDll, nullptr);
  EXPECT_TRUE(MainForm().Bank.Visible()) << "the bank shows in any case";
  EXPECT_TRUE(MainForm().KeyPreview());
}

// Each case gets its own folder with one kind of broken plug-in. Unlike a missing file, a failed
// creation leaves the state at 0, so a second InitGameDll tries again and fails the same way.
TEST_F(PropsLoad, APlugInThatCannotBeCreatedLeavesTheStateForTheNextTry) {
  struct Case {
    const char* what;
    const char* fake;  // nullptr: a text file
  };
  const Case cases[] = {
      {"not a library", nullptr}, {"no entry", "no_entry"},       {"another version", "other_abi"},
      {"no table", "no_table"},   {"no instance", "no_instance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PluginFolder own;
    own.MakeProgramFolder(P());
    if (c.fake) {
      own.InstallFake(c.fake);
    } else {
      own.InstallText("not a library\n");
    }
    Prop_GameDllState = 0;
    EXPECT_FALSE(InitGameDll());
    EXPECT_EQ(Prop_GameDllState, 0);
    EXPECT_EQ(Prop_GameDll, nullptr);
    EXPECT_EQ(g_bPropPump, 0);
    EXPECT_FALSE(InitGameDll()) << "the next player record tries again";
    EXPECT_EQ(Prop_GameDllState, 0);
  }
}

// The component is created but refuses to start, so it is released (nullptr) and the pump stays at
// 0, as for a creation failure.
TEST_F(PropsLoad, ARefusalReleasesTheComponentAndKeepsThePumpOff) {
  folder.InstallFake("refuses");
  EXPECT_FALSE(InitGameDll());
  EXPECT_EQ(Prop_GameDllState, 0);
  EXPECT_EQ(Prop_GameDll, nullptr);
  EXPECT_EQ(g_bPropPump, 0);
}

// An empty log shows that nothing was created from the installed sample while away from the table.
TEST_F(PropsLoad, OffTheTableNothingIsCreated) {
  folder.InstallSample();
  g_bAtTable = 0;
  EXPECT_FALSE(InitGameDll());
  EXPECT_EQ(Prop_GameDllState, -1);
  EXPECT_EQ(Prop_GameDll, nullptr);
  EXPECT_TRUE(folder.Log().empty());
}

// Argument 0 gives state 1 and a single picture, and argument 2 gives state 2 and 15 pictures, all
// hidden and disabled. The logged Initdll carries user, login, "DLL", 0, "newvxp", the layout mode
// and the argument.
TEST_F(PropsLoad, TheSamplePlugInLoadsWithChestsOnlyForItsArgument) {
  folder.InstallSample();
  struct Case {
    Integer arg;
    Integer state;
    int pictures;  // chest pictures loaded
  };
  for (const Case& c : {Case{0, 1, 1}, Case{2, 2, 15}}) {
    SCOPED_TRACE(c.arg);
    // Resets the props state so that each case loads from scratch.
    InitPropsState();
    g_propInitArg = c.arg;
    EXPECT_TRUE(InitGameDll());
    EXPECT_EQ(Prop_GameDllState, c.state);
    EXPECT_EQ(g_bPropPump, TRUE16);
    MainFormT& f = MainForm();
    EXPECT_EQ(f.ImgProp.Count(), c.pictures);
    for (int i = 0; i < c.pictures; ++i) {
      EXPECT_FALSE(f.ImgProp(i).Visible()) << i;
      EXPECT_FALSE(f.ImgProp(i).Enabled()) << i;
    }
    EXPECT_TRUE(f.Proponeself.Visible());
    ExitGameDll(0);
  }
  const std::vector<std::string> log = folder.Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "create");
  EXPECT_EQ(log[1], "Initdll tester secret DLL 0 newvxp 1 0");
  EXPECT_EQ(Count("Initdll tester secret DLL 0 newvxp 1 2"), 1);
}

// The chest data is scaled to the layout. At scale 1 (mode 1) the first chest's left is 288 and
// the picture size 64. At 0.78125 (mode 2) these become 288 × 0.78125 = 225 and 64 × 0.78125 = 50,
// while the animation values 50 and 20 stay unscaled.
TEST_F(PropsLoad, TheChestDataComesInAtTheLayoutsScale) {
  folder.InstallSample();
  g_propInitArg = 2;
  for (const auto& [scale, mode, left] :
       {std::tuple{1.0f, 1, 288L}, std::tuple{0.78125f, 2, 225L}}) {
    SCOPED_TRACE(mode);
    InitPropsState();
    g_scaleX = g_scaleY = scale;
    ASSERT_TRUE(InitGameDll());
    EXPECT_EQ(Count("Initdll tester secret DLL 0 newvxp " + std::to_string(mode) + " 2"), 1);
    EXPECT_EQ(g_baoPosCount, 15);
    EXPECT_EQ(g_baoPos(0, 0), left);
    EXPECT_EQ(g_baoPicSize(0), mode == 1 ? 64 : 50);
    EXPECT_EQ(g_baoAnim(0), 50);
    EXPECT_EQ(g_baoAnim(1), 20);
    ExitGameDll(0);
  }
}

// After ExitGameDll(0) the state and pump are back at 0 but the instance is kept. The second
// InitGameDll reuses it: one create, two Initdll lines, one InitExit 0.
TEST_F(PropsLoad, AClosedComponentIsStartedAgainOnTheKeptInstance) {
  folder.InstallSample();
  ASSERT_TRUE(InitGameDll());
  ExitGameDll(0);
  EXPECT_EQ(Prop_GameDllState, 0);
  EXPECT_EQ(g_bPropPump, 0);
  EXPECT_NE(Prop_GameDll, nullptr) << "kept";
  ASSERT_TRUE(InitGameDll());
  EXPECT_EQ(Count("create"), 1);
  EXPECT_EQ(Count("Initdll tester secret DLL 0 newvxp 1 0"), 2);
  EXPECT_EQ(Count("InitExit 0"), 1);
}

// ExitGameDll(1) cuts the picture array back to one hidden picture, empties and hides the label,
// stops both timers and clears both flags. A second call finds the component closed and sends no
// further InitExit.
TEST_F(PropsLoad, TheCloseStopsItsTimersAndPutsThePicturesAway) {
  folder.InstallSample();
  g_propInitArg = 2;
  ASSERT_TRUE(InitGameDll());
  MainFormT& f = MainForm();
  f.ImgProp(3).SetVisible(true);
  f.LbProp.SetCaption("道具");
  f.LbProp.SetVisible(true);
  f.TimerPropLabel.SetEnabled(true);
  g_bPropLabel = TRUE16;
  g_bBaoCountdown = TRUE16;
  ExitGameDll(1);
  EXPECT_EQ(Count("InitExit 1"), 1);
  EXPECT_EQ(f.ImgProp.Count(), 1);
  EXPECT_FALSE(f.ImgProp(0).Visible());
  EXPECT_FALSE(f.LbProp.Visible());
  EXPECT_EQ(f.LbProp.Caption(), "");
  EXPECT_FALSE(f.TimerPropLabel.Enabled());
  EXPECT_FALSE(f.TimerProp.Enabled());
  EXPECT_EQ(g_bPropLabel, 0);
  EXPECT_EQ(g_bBaoCountdown, 0);
  ExitGameDll(1);
  EXPECT_EQ(Count("InitExit 1"), 1) << "closed once";
}

}  // namespace
