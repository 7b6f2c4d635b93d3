// The chat log and quick-phrase windows: the phrase file they show, how their openers show,
// switch and hide them, where they stand over the table, and the log's own lines and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/startup_fixture.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

// kTw converts pixels to twips, the unit in which form positions are compared.
constexpr double kTw = plat::kTwipsPerPixel;

// chat.ini beside the program, written in the code page as the installation ships it.
void WritePhrases(const TempDir& folder, const std::string& text) {
  // The text is converted to GBK bytes and written in binary. The loader must therefore decode GBK
  // to give back the UTF-8 strings compared below.
  const plat::Bytes gbk = plat::Utf8ToGbk(text);
  std::ofstream(folder.File("chat.ini"), std::ios::binary)
      .write(reinterpret_cast<const char*>(gbk.data()), static_cast<std::streamsize>(gbk.size()));
}

class ChatWindowsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // Points the program folder at the temporary folder, so LoadQuickPhrases reads this test's
    // chat.ini.
    P().programFolder = folder.Path();
  }
  void WritePhraseFile(const std::string& text) const { WritePhrases(folder, text); }
  static Talk& Log() { return plat::TheForm<Talk>(); }
  static huifu& Phrases() { return plat::TheForm<huifu>(); }

  TempDir folder{"tarmj-chat"};
};

TEST_F(ChatWindowsTest, ThePhraseFileFillsBothListsOnce) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
    std::vector<std::string> text, voice;
  };
  // Phrase1 fills list 0, the text phrases, and Phrase2 fills list 1, the voice phrases. num sets
  // the count, keys 1..num are read, and missing keys become empty strings. A count that is no
  // number, or is below zero, gives an empty list. A leading number is read and rounded half to
  // even, so 2.5x gives 2.
  const Case cases[] = {
      {"three phrases, trimmed, and keys in any case",
       "[Phrase1]\nNUM=3\n1=  你好  \n2=快点吧\n3=hi\n[Phrase2]\nnum=2\n1=大家好！\n2=再见！\n",
       {"你好", "快点吧", "hi"},
       {"大家好！", "再见！"}},
      {"a count above the keys: the missing ones are empty phrases",
       "[Phrase1]\nnum=3\n2=b\n",
       {"", "b", ""},
       {}},
      {"a count that is no number", "[Phrase1]\nnum=abc\n1=a\n", {}, {}},
      {"a count below zero", "[Phrase1]\nnum=-1\n1=a\n", {}, {}},
      {"a count that starts with a number, rounded half to even",
       "[Phrase1]\nnum=2.5x\n1=a\n2=b\n3=c\n",
       {"a", "b"},
       {}},
      {"no file", nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the file first makes each case start without one. The no-file case must then leave
    // both lists empty, so nothing carries over from the case before.
    std::remove(folder.File("chat.ini").c_str());
    if (c.file) WritePhraseFile(c.file);
    LoadQuickPhrases();
    EXPECT_EQ(g_quickPhrases(0), c.text);
    EXPECT_EQ(g_quickPhrases(1), c.voice);
  }

  // A count of 300 is cut to 255 entries, so key 255 is the last one kept and key 256 is dropped.
  WritePhraseFile("[Phrase1]\nnum=300\n255=last\n256=beyond\n");
  LoadQuickPhrases();
  ASSERT_EQ(g_quickPhrases(0).size(), 255u) << "receivers tell no more phrases apart";
  EXPECT_EQ(g_quickPhrases(0).back(), "last");

  // The window shows what was read; it is not read again when the window is made.
  WritePhraseFile("[Phrase1]\nnum=1\n1=一\n[Phrase2]\nnum=1\n1=二\n");
  LoadQuickPhrases();
  // The file is removed before the window is made, yet the lists still show 一 and 二. The window
  // therefore fills from g_quickPhrases, not from the file.
  std::remove(folder.File("chat.ini").c_str());
  EXPECT_EQ(Phrases().List1.Items(), std::vector<std::string>{"一"});
  EXPECT_EQ(Phrases().List2.Items(), std::vector<std::string>{"二"});
  EXPECT_EQ(Phrases().List2.ToolTipText(), "双击后发送你想说的话");
  EXPECT_EQ(Phrases().Opacity(), 200);
}

TEST_F(ChatWindowsTest, AReceivedPhraseIsLookedUpInTheOwnLists) {
  g_quickPhrases(0) = {"a", "b"};
  g_quickPhrases(1) = {"v"};
  EXPECT_EQ(QuickPhrase(0, 1), "b");
  EXPECT_EQ(QuickPhrase(1, 0), "v");
  // An index of -1 or one past the end, or a list number other than 0 and 1, gives an empty string
  // instead of failing.
  for (auto [list, index] : {std::pair{0, -1}, {0, 2}, {1, 1}, {2, 0}})
    EXPECT_EQ(QuickPhrase(static_cast<Integer>(list), index), "") << list << " " << index;
}

TEST_F(ChatWindowsTest, OpenersShowSwitchAndCloseTheWindowsEachOther) {
  LayOutMainForm();
  // The shown window and its visible list after each step: "log", "text", "voice", "".
  const auto shown = [] {
    if (Log().Visible()) return std::string("log");
    if (!Phrases().Visible()) return std::string();
    return std::string(Phrases().List1.Visible() ? "text" : "voice");
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::function<void()>, const char*>> steps;
  };
  // Each step pairs an opener with what must show after it. The same opener twice closes its
  // window. The other phrase opener switches lists within the same window. The log and the phrase
  // window close each other.
  const Case cases[] = {
      {"the chat log label opens and closes the log", {{Lbchat_Click, "log"}, {Lbchat_Click, ""}}},
      {"text phrases, then voice phrases in the same window, then closed",
       {{imgword1_Click, "text"}, {imgword2_Click, "voice"}, {imgword2_Click, ""}}},
      {"the voice list switched back to the text list, then closed",
       {{imgword2_Click, "voice"}, {imgword1_Click, "text"}, {imgword1_Click, ""}}},
      {"the phrases close the log, and the log the phrases",
       {{Lbchat_Click, "log"}, {imgword1_Click, "text"}, {Lbchat_Click, "log"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [step, after] : c.steps) {
      step();
      EXPECT_EQ(shown(), after);
      if (Phrases().Visible()) {
        EXPECT_TRUE(Phrases().TopMost());
        // Whenever the phrase window shows, exactly one of its two lists is visible.
        EXPECT_NE(Phrases().List1.Visible(), Phrases().List2.Visible());
      }
    }
    // Hiding both windows after each case lets the next case start with nothing shown.
    Log().Hide();
    Phrases().Hide();
  }
  EXPECT_TRUE(Log().TopMost());
  EXPECT_EQ(Log().Opacity(), 200);
  EXPECT_GT(Phrases().Activations(), 0) << "the voice list brings the window to the front";
}

TEST_F(ChatWindowsTest, BothWindowsStandOverTheLowerMiddleOfTheTable) {
  struct Case {
    float scale;
    double top, left;  // twips, from the canvas at full size and from the window when reduced
  };
  // At scale 1 the offsets are 0.66 and 0.3 of the 1024x768 canvas. At scale 0.78125 they are 0.6
  // and 0.22 of the 800x600 window, so the top offset is 0.6 * 600 = 360 px.
  const Case cases[] = {
      {1.0f, 0.66 * 768 * kTw, 0.3 * 1024 * kTw},
      {0.78125f, 0.6 * 600 * kTw, 0.22 * 800 * kTw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Clearing the registry makes LayOutMainForm build fresh forms at the new scale.
    plat::FormRegistry::Instance().Clear();
    MainFormT& f = LayOutMainForm(c.scale);
    const double width = c.scale < 1.0f ? 800 : 1024;
    const double height = c.scale < 1.0f ? 600 : 768;
    f.Move(300 * kTw, 200 * kTw, width * kTw, height * kTw);
    f.Pic1.Move(0, 0, width * kTw, height * kTw);
    for (const auto& open : {Lbchat_Click, imgword1_Click}) {
      open();
      plat::Form& shown = Log().Visible() ? static_cast<plat::Form&>(Log()) : Phrases();
      // Each position is the main form's origin at (300, 200) px plus the case's offset, so the
      // windows follow the main form.
      EXPECT_DOUBLE_EQ(shown.Top(), 200 * kTw + c.top);
      EXPECT_DOUBLE_EQ(shown.Left(), 300 * kTw + c.left);
    }
  }
}

TEST_F(ChatWindowsTest, TheLogKeepsLongLinesWholeAndClosesOnAltThenC) {
  LayOutMainForm();
  const std::string line(60, 'w');
  AddToChatLog("first");
  AddToChatLog(line);
  plat::ListBox& lines = Log().Text1;
  std::string joined;
  for (std::size_t i = 1; i < lines.Items().size(); ++i)
    joined += lines.Items()[i].substr(1);  // each wrapped entry starts with a blank
  EXPECT_EQ(joined, line);
  EXPECT_EQ(lines.TopIndex(), lines.ListCount() - 1) << "scrolled to the newest line";
  EXPECT_FALSE(Log().Visible()) << "receiving never shows the log";

  struct Case {
    std::vector<int> keys;
    bool closed;
  };
  // Alt and C close the log in either order. A Shift in between, or Alt pressed twice, does not.
  const Case cases[] = {
      {{plat::kKeyAlt, 'C'}, true},
      {{'C', plat::kKeyAlt}, true},
      {{plat::kKeyAlt, plat::kKeyShift, 'C'}, false},
      {{plat::kKeyAlt, plat::kKeyAlt}, false},
  };
  for (const Case& c : cases) {
    ShowChatLog();
    Log().SetFocusedControl(&lines);
    // The hotkey flags are cleared before each case so that keys from the previous case cannot
    // complete the pair.
    g_hotkeyAltC(0) = g_hotkeyAltC(1) = 0;
    for (int key : c.keys)
      P().PressKey(Log(), key);
    EXPECT_EQ(!Log().Visible(), c.closed) << c.keys.size();
    Log().Hide();
  }
  // Whatever the first click on the hidden log does, a click on Label1 while the log is shown must
  // leave it hidden.
  Log().Label1.RaiseClick();
  ShowChatLog();
  Log().Label1.RaiseClick();
  EXPECT_FALSE(Log().Visible());
}

class PhrasesAtStartUp : public StartupTest {};

TEST_F(PhrasesAtStartUp, StartUpReadsThePhraseFileBesideTheProgram) {
  TempDir folder("tarmj-chat");
  P().programFolder = folder.Path();
  WritePhrases(folder, "[Phrase1]\nnum=1\n1=一\n[Phrase2]\nnum=1\n1=二\n");
  // Start must load the phrase file itself, since nothing else in this test does.
  Start();
  EXPECT_EQ(g_quickPhrases(0), std::vector<std::string>{"一"});
  EXPECT_EQ(g_quickPhrases(1), std::vector<std::string>{"二"});
}

}  // namespace
