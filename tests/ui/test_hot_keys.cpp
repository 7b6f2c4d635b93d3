// The window's keys: the boss key in each handler's share, the function keys for the props
// component, Esc and the exit dialog, Alt then C and the chat log, and the window's
// restore after the boss key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat/chat_windows.h"
#include "net/exit_dialogs.h"
#include "results/result_forms.h"
#include "support/recording_props.h"
#include "support/window_fixture.h"
#include "ui/table_input.h"
#include "ui/vos_set.h"

namespace {

// The key code these tests use for F1. The props component's recorded call carries the same
// number, so "SetKeyDown 112" below is this key being passed on. kF1 + 1 and kF1 + 2 stand for F2
// and F3.
constexpr int kF1 = 112;

// Fixture on WindowTest that adds helpers to open every side window, to read a form's state in
// three values, and to press keys through the platform as a user would.
class HotKeysTest : public WindowTest {
 protected:
  // Every side window open, the table's turns at their full length.
  static void OpenSideWindows() {
    plat::TheForm<Information>().Show();
    ShowChatLog();
    plat::TheForm<huifu>().Show();
    plat::TheForm<VosSet>().Show();
    plat::TheForm<frmExit>().Show();
    plat::TheForm<Hero>().Show();
    plat::TheForm<Score>().Show();
    // These two values are the opposite of what the boss key leaves (a turn length of 0 and a
    // g_bHidden of TRUE16), so every case can see whether its handler changed them.
    g_countDownLen = 8;
    g_bHidden = 0;
  }
  template <typename F>
  static std::string StateOf() {
    // The registry is checked before TheForm is used, so that a form the handler unloaded reads
    // "unloaded" rather than "hidden". The cases depend on telling those two outcomes apart.
    if (!plat::FormRegistry::Instance().IsLoaded<F>()) return "unloaded";
    return plat::TheForm<F>().Visible() ? "shown" : "hidden";
  }
  // The key pressed in the window as a person presses it.
  void Press(int key, int shift = 0) { P().PressKey(MainForm(), key, shift); }
};

// The boss-key handlers share some effects: g_bHidden set, the chat log hidden, the window
// minimised, one minimise command to the hall and "SetKeyDown 112" to the props component. They
// differ in how they treat the other windows and the turn length. For example, Form_KeyDown leaves
// settings, exit and results shown and keeps the length at 8, while Sysmsg_KeyDown unloads the
// exit dialog and sets the length to 0.
TEST_F(HotKeysTest, EachHandlerRunsItsShareOfTheBossKey) {
  struct Case {
    const char* handler;
    std::function<void(Integer&)> press;
    const char* card;
    const char* phrases;
    const char* settings;
    const char* exit;
    const char* results;
    Integer countDownLen;
    std::vector<std::string> props;
  };
  const Case cases[] = {
      {"Form_KeyDown",
       [](Integer& k) { Form_KeyDown(k, 0); },
       "unloaded",
       "hidden",
       "shown",
       "shown",
       "shown",
       8,
       {"SetKeyDown 112"}},
      {"Sysmsg_KeyDown",
       [](Integer& k) { Sysmsg_KeyDown(1, k, 0); },
       "unloaded",
       "hidden",
       "hidden",
       "unloaded",
       "hidden",
       0,
       {"SetKeyDown 112"}},
      {"Chat_KeyDown",
       [](Integer& k) { Chat_KeyDown(k, 0); },
       "hidden",
       "shown",
       "hidden",
       "hidden",
       "hidden",
       0,
       {"SetKeyDown 112"}},
      {"Pic1_KeyDown",
       [](Integer& k) { Pic1_KeyDown(k, 0); },
       "hidden",
       "shown",
       "hidden",
       "hidden",
       "hidden",
       0,
       {"SetKeyDown 112"}},
      {"Pic2_KeyDown",
       [](Integer& k) { Pic2_KeyDown(k, 0); },
       "hidden",
       "shown",
       "hidden",
       "hidden",
       "hidden",
       0,
       {"SetKeyDown 112"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // Restored before each case, so that the window state of 1 checked below comes from this
    // handler alone.
    MainForm().SetWindowState(0);
    OpenSideWindows();
    // Installed again for each case, so props.calls holds only this handler's calls. The argument
    // 1 makes the component take calls, while 0 (used after the loop) leaves it out.
    RecordingPropsComponent& props = InstallRecordingProps(1);
    // The hall's minimise count adds up across cases, so each case checks its own increase of one
    // against this baseline.
    const int minimised = HallCommands(kMinimise);
    // The handlers take the key by reference, so it needs a variable rather than a literal.
    Integer key = kF1;
    c.press(key);
    EXPECT_EQ(g_bHidden, TRUE16);
    EXPECT_EQ(StateOf<Information>(), c.card);
    EXPECT_EQ(StateOf<Talk>(), "hidden");
    EXPECT_EQ(StateOf<huifu>(), c.phrases);
    EXPECT_EQ(StateOf<VosSet>(), c.settings);
    EXPECT_EQ(StateOf<frmExit>(), c.exit);
    EXPECT_EQ(StateOf<Hero>(), c.results);
    EXPECT_EQ(StateOf<Score>(), c.results);
    EXPECT_EQ(g_countDownLen, c.countDownLen);
    EXPECT_EQ(props.calls, c.props);
    EXPECT_EQ(MainForm().WindowState(), 1);
    EXPECT_EQ(HallCommands(kMinimise), minimised + 1);
  }
  // Without the component everything else runs.
  InstallRecordingProps(0);
  MainForm().SetWindowState(0);
  Integer key = kF1;
  Pic1_KeyDown(key, 0);
  EXPECT_EQ(MainForm().WindowState(), 1);
}

// With key preview on, the window's handler sees each key before the focused control's handler
// does. On the canvas, F1 therefore runs the boss key twice: the component gets two calls, the
// hall gets two minimise commands, and the canvas's share sets the turn length to 0.
TEST_F(HotKeysTest, WithKeyPreviewTheWindowsHandlerComesFirstForEveryKey) {
  MainFormT& f = MainForm();
  f.SetKeyPreview(true);
  RecordingPropsComponent& props = InstallRecordingProps(1);

  // F1 on the canvas: both sequences, the component told twice.
  f.SetFocusedControl(nullptr);
  Press(kF1);
  EXPECT_EQ(props.calls, (std::vector<std::string>{"SetKeyDown 112", "SetKeyDown 112"}));
  EXPECT_EQ(g_countDownLen, 0);
  EXPECT_EQ(HallCommands(kMinimise), 2);

  // F2 in the chat box: the box's own handler passes it, the window's keeps off it.
  f.SetWindowState(0);
  props.calls.clear();
  f.Chat.SetFocus();
  Press(kF1 + 1);
  EXPECT_EQ(props.calls, std::vector<std::string>{"SetKeyDown 113"});

  // F3 on the canvas: the window's handler passes it; the canvas only clears the pair.
  props.calls.clear();
  f.SetFocusedControl(nullptr);
  // A pending Alt is marked here, so the F3 press can show the canvas clearing it.
  g_hotkeyAltC(0) = 1;
  Press(kF1 + 2);
  EXPECT_EQ(props.calls, std::vector<std::string>{"SetKeyDown 114"});
  EXPECT_EQ(g_hotkeyAltC(0), 0);
  EXPECT_EQ(f.WindowState(), 0) << "only F1 is the boss key";
}

// Each Esc toggles the exit dialog and tells the component "setbankstate 2". For the Alt and C
// pair, the cases show that either order opens the log and that a third key between the two
// cancels it.
TEST_F(HotKeysTest, EscAndAltThenCOnTheCanvas) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  MainForm().SetFocusedControl(nullptr);
  Press(27);
  EXPECT_EQ(StateOf<frmExit>(), "shown");
  Press(27);
  EXPECT_EQ(StateOf<frmExit>(), "hidden");
  EXPECT_EQ(props.calls, (std::vector<std::string>{"setbankstate 2", "setbankstate 2"}));

  struct Case {
    std::vector<int> keys;
    bool opened;
  };
  const Case cases[] = {
      {{plat::kKeyAlt, plat::kKeyShift, 'C'}, false},  // another key between them cancels
      {{'C', plat::kKeyAlt}, true},
      {{plat::kKeyAlt, 'C'}, true},
  };
  for (const Case& c : cases) {
    plat::TheForm<Talk>().Hide();
    // Both entries are cleared so that a case never inherits half a pair from the case before it.
    g_hotkeyAltC(0) = g_hotkeyAltC(1) = 0;
    for (int key : c.keys)
      Press(key);
    // The message gives the key count and the first key, which is enough to tell the three cases
    // apart.
    EXPECT_EQ(StateOf<Talk>() == "shown", c.opened) << c.keys.size() << " " << c.keys[0];
    if (c.opened) {
      EXPECT_TRUE(plat::TheForm<Talk>().TopMost());
    }
  }
  // The last case left the log shown. Pressing the pair again must not toggle it closed.
  Press(plat::kKeyAlt);
  Press('C');
  EXPECT_EQ(StateOf<Talk>(), "shown") << "the pair opens the log, never closes it";
  plat::TheForm<frmExit>().Hide();
}

// With the ticker focused, Esc and the Alt and C pair do nothing, but F1 still minimises the
// window. Pic2_KeyDown moves focus to the chat box for any key except Esc, F1 included. Esc keeps
// the focus where it is and opens the exit dialog instead.
TEST_F(HotKeysTest, TheTickerTakesOnlyF1AndThePictureBoxHandsTheKeysToTheChatBox) {
  MainFormT& f = MainForm();
  f.SetFocusedControl(&f.Sysmsg(0));
  for (int key : {27, plat::kKeyAlt, int{'C'}})
    Press(key);
  EXPECT_NE(StateOf<frmExit>(), "shown");
  EXPECT_NE(StateOf<Talk>(), "shown");
  Press(kF1);
  EXPECT_EQ(f.WindowState(), 1);

  for (const Integer key : {Integer{'X'}, Integer{kF1}}) {
    // F1 minimises the window, so each pass starts restored and with no control focused.
    f.SetWindowState(0);
    f.SetFocusedControl(nullptr);
    Integer k = key;
    Pic2_KeyDown(k, 0);
    EXPECT_TRUE(f.Chat.HasFocus()) << key;
  }
  f.SetWindowState(0);
  f.SetFocusedControl(nullptr);
  Integer esc = 27;
  Pic2_KeyDown(esc, 0);
  EXPECT_FALSE(f.Chat.HasFocus());
  EXPECT_EQ(StateOf<frmExit>(), "shown");
}

// Every way the window comes back must restore the turn length to 8 and clear g_bHidden. None of
// them sends a restore command to the hall.
TEST_F(HotKeysTest, AWindowBackInViewGivesTheTurnsTheirLengthAgain) {
  MainFormT& f = MainForm();
  struct Case {
    const char* how;
    std::function<void()> back;
  };
  const Case cases[] = {
      {"the player restores it", [] { MainForm().SetWindowState(0); }},
      {"a display that did not minimise it: the first click",
       [this] { P().ClickControl(MainForm().Pic1); }},
      {"a display that did not minimise it: the first key", [this] { Press('A'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    f.SetFocusedControl(nullptr);
    Press(kF1);
    // ASSERT rather than EXPECT, because if the boss key did not take effect, the restore path
    // would have nothing to undo.
    ASSERT_EQ(g_countDownLen, 0);
    ASSERT_EQ(g_bHidden, TRUE16);
    c.back();
    EXPECT_EQ(f.WindowState(), 0);
    EXPECT_EQ(g_countDownLen, 8);
    EXPECT_EQ(g_bHidden, 0);
    EXPECT_EQ(HallCommands(kRestore), 0) << "the hall stays minimised";
  }
}

}  // namespace
