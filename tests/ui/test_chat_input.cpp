// The chat box and the quick phrases as the player uses them: keys typed into the box,
// avatars clicked, phrases double-clicked, and the chat lines that go out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "platform/geometry.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/sent_records.h"
#include "support/table_fixture.h"
#include "wiring/main_form_events.h"

namespace {

// A line as the server reads it: the text and the whisper's addressee.
struct Line {
  std::string text;
  // Taken from the record's value 1. It is 0 for an open line, so cases that list only text expect
  // no whisper.
  Integer to = 0;
  bool operator==(const Line&) const = default;
};

// Lets gtest print a Line when Sent() differs from the expected list.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.text << ", to " << l.to << "}";
}

// The own player "tester" at seat 4 with "ann" (2), "bob" (1) and "cy" (8) around, the
// chat box focused, every event bound as the program binds it.
class ChatInputTest : public TableTest {
 public:
  void Type(const std::string& text) { P().TypeText(MainForm(), text); }
  void Key(int keyCode) { P().PressKey(MainForm(), keyCode); }
  // Clicks the Tou control at relative position rel, where 0 is the own player.
  void Avatar(int rel) { P().ClickControl(MainForm().Tou(rel)); }
  void Wait(plat::Ms ms) { P().Advance(ms); }
  // The caret put n characters into the box, as the arrow keys would.
  static void CaretAt(int n) { MainForm().Chat.SetSelStart(n); }
  static std::string Box() { return MainForm().Chat.Text(); }

 protected:
  // A whisper carries the addressee's seat number, not rel. cy, clicked as avatar 3, is sent as 8,
  // and bob, avatar 2, as 1.
  void SetUp() override {
    TableTest::SetUp();
    LayOutMainForm();
    BindMainFormEvents(MainForm());
    // Phrase windows made later get their events from BindQuickPhraseEvents. TearDown removes the
    // hook so other tests do not inherit it.
    SetQuickPhraseCreation(BindQuickPhraseEvents);
    const Byte seats[] = {4, 2, 1, 8};
    const char* names[] = {"tester", "ann", "bob", "cy"};
    for (int rel = 0; rel <= 3; ++rel) {
      custom(rel).seat = seats[rel];
      Detail(rel).username = names[rel];
    }
    g_bAtTable = TRUE16;
    MainForm().Chat.SetFocus();
  }
  void TearDown() override {
    SetQuickPhraseCreation(nullptr);
    TableTest::TearDown();
  }

  static std::vector<std::string> Log() { return plat::TheForm<Talk>().Text1.Items(); }

  static std::vector<Integer> Values(const SentRecord& r) {
    return {r.value(0), r.value(1), r.value(2), r.value(3)};
  }
  // Keeps only CMD_CHAT records, pairing each text with value 1 as the addressee.
  static std::vector<Line> Sent() {
    std::vector<Line> lines;
    for (const SentRecord& r : QueuedRecords()) {
      if (r.cmd == CMD_CHAT) lines.push_back({r.text, r.value(1)});
    }
    return lines;
  }
};

TEST_F(ChatInputTest, TypedLinesWhispersAndThePause) {
  // This log line is expected whenever Enter falls inside the 800 ms pause.
  const std::string tooFast = "（发送消息太快！）";
  struct Case {
    const char* what;
    std::function<void(ChatInputTest&)> play;
    std::vector<Line> sent;
    std::string box;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"a line goes out with the own name in front",
       [](ChatInputTest& t) {
         t.Type("hello");
         t.Key(plat::kKeyReturn);
       },
       {{"tester说道: hello"}},
       "",
       {}},
      {"an empty Enter sends nothing, says nothing, and still blocks for 800 ms",
       [](ChatInputTest& t) {
         t.Key(plat::kKeyReturn);
         t.Wait(799);
         // At 799 ms the pause from the empty Enter still holds, so early is cleared from the box
         // and only logged.
         t.Type("early");
         t.Key(plat::kKeyReturn);
         t.Wait(800);
         t.Type("later");
         t.Key(plat::kKeyReturn);
       },
       {{"tester说道: later"}},
       "",
       {tooFast}},
      {"two lines 0.5 s apart: the second is cleared and the log says why",
       [](ChatInputTest& t) {
         t.Type("one");
         t.Key(plat::kKeyReturn);
         t.Wait(500);
         t.Type("two");
         t.Key(plat::kKeyReturn);
       },
       {{"tester说道: one"}},
       "",
       {tooFast}},
      {"blanks alone send nothing",
       [](ChatInputTest& t) {
         t.Type("   ");
         t.Key(plat::kKeyReturn);
       },
       {},
       "",
       {}},
      {"the prefix and blanks send nothing; the prefix stays for the next line, which holds "
       "it no more and goes out open",
       [](ChatInputTest& t) {
         t.Avatar(2);
         t.Type("  ");
         t.Key(plat::kKeyReturn);
         EXPECT_EQ(g_whisperPrefix, "你对bob说: ");
         t.Wait(800);
         // The box was emptied by the blank Enter, so all is typed without the prefix and goes out
         // open.
         t.Type("all");
         t.Key(plat::kKeyReturn);
       },
       {{"tester说道: all"}},
       "",
       {}},
      {"a word, avatar 2, avatar 3: the addressee changes, the word stays, the whisper goes "
       "to seat 3's bits",
       [](ChatInputTest& t) {
         t.Type("hi");
         t.Avatar(2);
         EXPECT_EQ(t.Box(), "你对bob说: hi");
         t.Avatar(3);
         // Nine characters: 你 对 c y 说 : and a blank make seven, then h and i. Switching the
         // addressee swaps the prefix in front and keeps the word.
         EXPECT_EQ(MainForm().Chat.SelStart(), 9) << "the caret at the end";
         t.Key(plat::kKeyReturn);
       },
       {{"tester对cy说: hi", 8}},
       "",
       {}},
      {"Backspace right behind the prefix takes it out whole and ends the whisper",
       [](ChatInputTest& t) {
         t.Type("word");
         t.Avatar(2);
         // The prefix 你对bob说: with its blank is eight characters, so caret 8 sits just behind it.
         t.CaretAt(8);
         t.Key(plat::kKeyBack);
         EXPECT_EQ(t.Box(), "word");
         EXPECT_EQ(g_whisperSeat, 0);
         t.Key(plat::kKeyReturn);
       },
       {{"tester说道: word"}},
       "",
       {}},
      {"Backspace further in edits the text and keeps the whisper",
       [](ChatInputTest& t) {
         t.Avatar(2);
         t.Type("hix");
         // Backspace past the prefix removes only x, and the line still goes to bob's seat 1.
         t.Key(plat::kKeyBack);
         t.Key(plat::kKeyReturn);
       },
       {{"tester对bob说: hi", 1}},
       "",
       {}},
      {"Backspace at the very start deletes nothing and the next key typed takes the prefix "
       "out, with the key",
       [](ChatInputTest& t) {
         t.Avatar(2);
         t.CaretAt(0);
         t.Key(plat::kKeyBack);
         // Typing z takes out the prefix and the z alike, leaving an empty box with nothing sent.
         t.Type("z");
       },
       {},
       "",
       {}},
      {"text typed in front of the prefix is not protected: the prefix is found anywhere and "
       "taken off by its length from the front",
       [](ChatInputTest& t) {
         t.Avatar(2);
         t.Type("hi");
         t.CaretAt(0);
         // The box reads ab你对bob说: hi. Cutting the eight prefix characters from the front leaves :
         // hi, which goes out behind the whisper to bob.
         t.Type("ab");
         t.Key(plat::kKeyReturn);
       },
       {{"tester对bob说: : hi", 1}},
       "",
       {}},
      {"the own avatar, an empty seat's and any while not at the table do nothing",
       [](ChatInputTest& t) {
         t.Avatar(0);
         // An empty username makes relative seat 1 count as empty.
         Detail(1).username.clear();
         t.Avatar(1);
         g_bAtTable = 0;
         t.Avatar(2);
       },
       {},
       "",
       {}},
      {"Enter while watching sends nothing and leaves the text",
       [](ChatInputTest& t) {
         // This is the only case that leaves text in the box, so the prefix check after it is
         // skipped.
         g_bWatch = TRUE16;
         t.Type("look");
         t.Key(plat::kKeyReturn);
       },
       {},
       "look",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.play(*this);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Box(), c.box);
    EXPECT_EQ(Log(), c.log);
    // An empty box means the line was sent or dropped, and either way the prefix must be gone.
    if (c.box.empty()) {
      EXPECT_EQ(g_whisperPrefix, "") << "a prefix serves one line";
    }
    // The next case starts afresh.
    g_sendRead = g_sendWrite;
    // Catching g_sendRead up to g_sendWrite, just above, drops this case's records from what
    // Sent() reads.
    MainForm().Chat.SetText("");
    ClearChatLog();
    g_whisperPrefix.clear();
    g_whisperSeat = 0;
    g_bWatch = 0;
    g_bAtTable = TRUE16;
    Detail(1).username = "ann";
    MainForm().Chat.SetFocus();  // a click on an avatar that does nothing leaves the box
    // 1000 ms puts the next case past the 800 ms pause.
    P().Advance(1000);
  }
}

TEST_F(ChatInputTest, AKeyTypedClearsALogOfMoreThanAHundredLines) {
  // 100 lines survive a typed key, while a 101st line makes the same key clear the log.
  for (const int lines : {100, 101}) {
    ClearChatLog();
    for (int i = 0; i < lines; ++i)
      plat::TheForm<Talk>().Text1.AddItem("line");
    Type("x");
    EXPECT_EQ(Log().size(), lines == 100 ? 100u : 0u) << lines;
  }
}

TEST_F(ChatInputTest, TheBoxReportsItsFocusAndHoldsAHundredCharacters) {
  EXPECT_EQ(g_bChatFocus, TRUE16);
  MainForm().SetFocusedControl(nullptr);
  EXPECT_EQ(g_bChatFocus, FALSE16);
  MainForm().Chat.SetFocus();
  // 120 characters are typed and only the first 100 are kept.
  Type(std::string(120, 'a'));
  EXPECT_EQ(Box(), std::string(100, 'a'));
}

// The phrase file of the tests: three text phrases, the third key missing, and four voice
// phrases, read as start-up reads it.
class QuickPhraseSending : public ChatInputTest {
 protected:
  void SetUp() override {
    ChatInputTest::SetUp();
    // Text list 0 has an empty third phrase and voice list 1 has four. The voice details below
    // feed the sound file name checked later.
    g_quickPhrases(0) = {"你好", "快点吧", ""};
    g_quickPhrases(1) = {"大家好！", "快点出牌吧。", "这牌打得好！", "再见！"};
    // Readies the sound service whose log Played() reads.
    InitDirectSound();
    g_voicePath = "/voices/";
    Detail(0).voiceDialect = "00";
    Detail(0).voiceCode = "10";
    Detail(0).sex = 1;
    Detail(0).voiceFlag = 0;
  }
  // The phrase window open on a list (0 text, 1 voice) and a line double-clicked there.
  void DoubleClick(int list, int line) {
    if (list == 0) {
      imgword1_Click();
    } else {
      imgword2_Click();
    }
    plat::ListBox& phrases =
        list == 0 ? plat::TheForm<huifu>().List1 : plat::TheForm<huifu>().List2;
    // Replays selection then double-click, in the order a user makes them.
    phrases.UserSelect(line);
    phrases.RaiseDblClick();
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> files;
    // Each played file is logged as create followed by its path, and the seven characters of that
    // prefix are cut off.
    for (const std::string& entry : platform->sound.log)
      if (entry.starts_with("create ")) files.push_back(entry.substr(7));
    return files;
  }
};

TEST_F(QuickPhraseSending, ATextPhraseGoesOutWithItsNumberAndTheTypedTextIsDropped) {
  Type("typed");
  DoubleClick(0, 1);
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, "tester说道: 快点吧");
  EXPECT_EQ(sent[0].seat, 4);
  EXPECT_EQ(Values(sent[0]), (std::vector<Integer>{0, 0, 0, 2}));
  EXPECT_EQ(Box(), "");
  EXPECT_FALSE(plat::TheForm<huifu>().Visible());
  EXPECT_TRUE(MainForm().Chat.HasFocus());
  EXPECT_TRUE(Played().empty()) << "a text phrase has no voice";
}

TEST_F(QuickPhraseSending, AVoicePhraseWhileWhisperingPlaysTheOwnVoiceWhenTheSoundIsOn) {
  for (const Integer sound : {TRUE16, FALSE16}) {
    SCOPED_TRACE(sound);
    g_sendRead = g_sendWrite;
    platform->sound.log.clear();
    g_bSound = sound;
    Avatar(3);
    DoubleClick(1, 2);
    const std::vector<SentRecord> sent = QueuedRecords();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "tester对cy说: 这牌打得好！");
    // Value 0 is list 1, value 1 is cy's seat 8, and value 3 is again the line plus one. The
    // phrase also spends the whisper prefix.
    EXPECT_EQ(Values(sent[0]), (std::vector<Integer>{1, 8, 97, 3}));
    EXPECT_EQ(g_whisperPrefix, "");
    // The own voice file plays only with g_bSound set, while the record goes out either way.
    EXPECT_EQ(Played(), sound ? std::vector<std::string>{"/voices/v001010d3.wav"}
                              : std::vector<std::string>{});
  }
}

TEST_F(QuickPhraseSending, PhrasesTakeNoPauseGoOutWhileWatchingAndAMissingOneIsEmpty) {
  g_bWatch = TRUE16;
  // A phrase still goes out while watching, and three double-clicks in a row meet no pause.
  DoubleClick(0, 0);
  DoubleClick(1, 3);
  // The missing third text phrase goes out as the name with an empty text.
  DoubleClick(0, 2);
  EXPECT_EQ(Sent(),
            (std::vector<Line>{{"tester说道: 你好"}, {"tester说道: 再见！"}, {"tester说道: "}}));
}

TEST_F(QuickPhraseSending, AnEmptyListSendsNothing) {
  g_quickPhrases(0).clear();
  imgword1_Click();
  // With no phrases the double-click has no line to send.
  plat::TheForm<huifu>().List1.RaiseDblClick();
  EXPECT_TRUE(QueuedRecords().empty());
}

}  // namespace
