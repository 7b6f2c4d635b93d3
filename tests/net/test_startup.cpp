// Start-up: the window's size and scale on four screens, the command line's fields, the
// watching mode, the login frame and the three ways of connecting, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "net/hall_link.h"
#include "platform/form.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/startup_fixture.h"

namespace {

// The line of StartupTest::kLine with one field replaced (1-based).
std::string WithField(int n, const std::string& value) {
  // Each pass of the loop skips one '$' mark, so after n-1 passes from is the first byte of field
  // n; for n = 4 in "a$b$c$d$" it lands on "d".
  std::string line = StartupTest::kLine;
  std::size_t from = 0;
  for (int i = 1; i < n; ++i)
    from = line.find('$', from) + 1;
  // The next '$' after from ends field n, so only that field's text is replaced and the marks on
  // both sides stay where they were.
  line.replace(from, line.find('$', from) - from, value);
  return line;
}

// A start-up test run once for each case of a table: every case starts its own program.
template <typename Case>
class StartupCases : public StartupTest, public ::testing::WithParamInterface<Case> {};

// One screen and what start-up should make of it: the screen in pixels, then the window and Pic1
// in twips, the scale put in both g_scaleX and g_scaleY, and how many skin pieces get painted on
// the window.
struct ScreenCase {
  int screenW, screenH;
  double width, height;                // window, twips
  double picLeft, picTop, picW, picH;  // Pic1, twips
  float scale;
  std::size_t framePieces;  // pieces of the skin painted on the window
};
using StartupScreens = StartupCases<ScreenCase>;

TEST_P(StartupScreens, TheScreenGivesTheWindowItsSizeFrameAndScale) {
  const ScreenCase& c = GetParam();
  // The trace names the screen, as in "1280x1024", so a failure says which row of the table broke.
  SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
  P().screenWidth = c.screenW;
  P().screenHeight = c.screenH;
  MainFormT& f = Start();
  EXPECT_EQ(f.Width(), c.width);
  EXPECT_EQ(f.Height(), c.height);
  EXPECT_EQ(f.Left(), 0);
  EXPECT_EQ(f.Top(), 0);
  EXPECT_EQ(f.Pic1.Left(), c.picLeft);
  EXPECT_EQ(f.Pic1.Top(), c.picTop);
  EXPECT_EQ(f.Pic1.Width(), c.picW);
  EXPECT_EQ(f.Pic1.Height(), c.picH);
  EXPECT_EQ(g_scaleX, c.scale);
  EXPECT_EQ(g_scaleY, c.scale);
  // The count is asserted before the corner is read, so that back() is never taken on an empty
  // list when a screen paints nothing.
  ASSERT_EQ(f.PaintOps().size(), c.framePieces);
  if (c.framePieces > 0) {
    // The last painting has the window's final size: its bottom-right corner.
    const plat::PaintOp& corner = f.PaintOps().back();
    // The corner piece is 120 twips square, so it starts 120 twips before the right and bottom
    // edges; on 1280x1024 that is 15600 - 120 = 15480 across.
    EXPECT_EQ(corner.dx, c.width - 120);
    EXPECT_EQ(corner.dy, c.height - 120);
  }
  // Only the rows with scale 0.78125 (800x600 and 1280x720) are small; those also get the Pic2
  // felt, 8-point system lines and moved Host and Zhuang labels.
  const bool small = c.scale < 1.0f;
  ASSERT_EQ(f.Pic1.PaintOps().size(), small ? 1u : 0u) << "the small felt painted on Pic1";
  if (small) {
    EXPECT_EQ(f.Pic1.PaintOps()[0].picture, f.Pic2.GetPicture());
    EXPECT_EQ(f.Sysmsg(0).GetFont().size, 8);
    EXPECT_EQ(f.Sysmsg(1).GetFont().size, 8);
    EXPECT_EQ(f.Host.Left(), 6);
    EXPECT_EQ(f.Zhuang.Left(), 45);
  }
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(P().ended);
}

// On 1024x768 and 800x600 the window is the screen at 15 twips a pixel (1024 x 15 = 15360, 800 x
// 15 = 12000) with no frame; on 1280x1024 it is Pic1's 15360 x 11520 plus 120 twips each side, 300
// on top and 120 below, giving 15600 x 11940.
const ScreenCase kScreens[] = {
    {1024, 768, 15360, 11520, 0, 0, 15360, 11520, 1.0f, 0},
    {800, 600, 12000, 9000, 0, 0, 12000, 9000, 0.78125f, 0},
    {1280, 1024, 15600, 11940, 120, 300, 15360, 11520, 1.0f, 16},
    {1280, 720, 15600, 10800, 120, 0, 15360, 10800, 0.78125f, 8},
};
INSTANTIATE_TEST_SUITE_P(FourScreens, StartupScreens, ::testing::ValuesIn(kScreens));

using EmptyCommandLine = StartupCases<const char*>;

// With no command line start-up warns the player, ends, and never tries to connect.
TEST_P(EmptyCommandLine, TellsThePlayerAndEnds) {
  P().commandLine = GetParam();
  EXPECT_THROW(Start(), plat::ProgramEnded);
  ASSERT_EQ(P().messageBoxes.size(), 1u);
  EXPECT_EQ(P().messageBoxes[0].text, "本游戏需从游戏大厅中启动！");
  EXPECT_EQ(P().messageBoxes[0].title, "警告");
  EXPECT_TRUE(P().connectAttempts.empty());
}

// A line of blanks is treated the same as an empty one.
INSTANTIATE_TEST_SUITE_P(NothingOrBlanks, EmptyCommandLine, ::testing::Values("", "    "));

// A second copy ends on purpose (failed stays false) and, ending this early, sends nothing to the
// hall.
TEST_F(StartupTest, ASecondInstanceTellsThePlayerAndEnds) {
  P().previousInstance = true;
  EXPECT_THROW(Start(), plat::ProgramEnded);
  EXPECT_FALSE(P().failed);
  ASSERT_EQ(P().messageBoxes.size(), 1u);
  EXPECT_EQ(P().messageBoxes[0].text, "Tarrow麻将游戏已经运行！");
  EXPECT_EQ(P().messageBoxes[0].title, "警告");
  EXPECT_TRUE(P().hallReceived.empty()) << "the hall's caption is not known yet";
}

// The fixture's default line connects directly to the server in fields 3 and 4, arms TimerBong for
// the login and links to the hall window.
TEST_F(StartupTest, ADirectConnectionArmsTheLoginAndTheHallIsRestoredAndLinked) {
  MainFormT& f = Start();
  EXPECT_EQ(P().connectAttempts, (std::vector<std::string>{"10.0.0.7:8000"}));
  EXPECT_TRUE(f.TimerBong.Enabled());
  EXPECT_TRUE(g_bLoginPending);
  EXPECT_EQ(g_hallCaption, kHall);
  EXPECT_TRUE(HallRestored());
  EXPECT_EQ(f.Caption(), "Tarrow麻将");
  EXPECT_EQ(f.Location.Caption(), "一号桌");
  EXPECT_EQ(f.Sysmsg(0).Items(), (std::vector<std::string>{"正在连接服务器..."}));
  EXPECT_EQ(custom(0).name, "tester");
  EXPECT_EQ(g_propUserName, "tester");
  EXPECT_EQ(g_bWatch, 0);
  EXPECT_EQ(g_countDownLen, 8);
  EXPECT_TRUE(f.MJ_Image.Exists(145)) << "the second layout pass ran";
  EXPECT_NE(std::find(P().sound.log.begin(), P().sound.log.end(), "create " + g_wavePath(1)),
            P().sound.log.end())
      << "the tune";

  // The hall's messages now reach its window procedure: no hand runs, so it hears 0x400.
  EXPECT_EQ(P().boundCaption, "Tarrow麻将");
  // Earlier messages to the hall are cleared, so only the answer to the message sent next is
  // counted.
  P().hallReceived.clear();
  P().HallSendToClient(HALL_PLAYING);
  ASSERT_EQ(P().hallReceived.size(), 1u);
  EXPECT_EQ(P().hallReceived[0].msg, HALL_LEFT);
}

// Field 11 switches on a hall and window caption of the program's own, read from fields 12 and 13.
struct OwnCaptionCase {
  const char* field11;
  const char* hall;     // the hall that is looked up
  const char* caption;  // the window's
  Integer countDownLen;
};
using OwnCaptionField = StartupCases<OwnCaptionCase>;

TEST_P(OwnCaptionField, ChoosesTheHallTheCaptionAndTheCountdown) {
  const OwnCaptionCase& c = GetParam();
  SCOPED_TRACE(c.field11);
  // The own hall's window must exist, or start-up would end the way it does when the hall is
  // missing.
  P().windows.insert("我的大厅");
  // Fields here: 1 name, 2 login, 3 and 4 server, 5 table, 6 proxy kind 0, 7 empty, 8 proxy port,
  // 11 the switch, 12 and 13 the captions, 14 and 15 zeros.
  P().commandLine = "tester$secret$10.0.0.7$8000$一号桌$0$$1080$$$" + std::string(c.field11) +
                    "$我的大厅$我的窗口$0$0$";
  MainFormT& f = Start();
  EXPECT_EQ(g_hallCaption, c.hall);
  EXPECT_TRUE(HallRestored(c.hall));
  EXPECT_EQ(f.Caption(), c.caption);
  EXPECT_EQ(P().boundCaption, c.caption);
  EXPECT_EQ(g_countDownLen, c.countDownLen);
}

// Only "1" turns the own captions on, and it also gives a one-second countdown; "0", empty and "2"
// keep the default hall, "Tarrow麻将" and 8.
const OwnCaptionCase kOwnCaptionCases[] = {
    {"1", "我的大厅", "我的窗口", 1},
    {"0", StartupTest::kHall, "Tarrow麻将", 8},
    {"", StartupTest::kHall, "Tarrow麻将", 8},
    {"2", StartupTest::kHall, "Tarrow麻将", 8},
};
INSTANTIATE_TEST_SUITE_P(OnOffAndOthers, OwnCaptionField, ::testing::ValuesIn(kOwnCaptionCases));

struct HostedCase {
  const char* hosted;  // TARMJ_HOSTED; nullptr: unset
  const char* field11;
  Integer flag;
};
using HostedSwitch = StartupCases<HostedCase>;

// The hall never sets the switch: tests and demos do, with or without a caption of their own.
TEST_P(HostedSwitch, OnlyTarmjHostedOneHandsTheTurnsToTheComputerPlayer) {
  const HostedCase& c = GetParam();
  SCOPED_TRACE(std::string(c.hosted ? c.hosted : "unset") + ", own caption " + c.field11);
  // A null value leaves the variable unset, which is a different case from the row that sets it to
  // an empty string.
  if (c.hosted) P().environment["TARMJ_HOSTED"] = c.hosted;
  P().windows.insert("我的大厅");
  P().commandLine = "tester$secret$10.0.0.7$8000$一号桌$0$$1080$$$" + std::string(c.field11) +
                    "$我的大厅$我的窗口$0$0$";
  Start();
  EXPECT_EQ(g_bHosted, c.flag);
}

// Only the value "1" gives -1, and it does so with field 11 either on or off; unset, "0", "2" and
// empty all give 0.
const HostedCase kHostedCases[] = {
    {nullptr, "0", 0}, {"0", "0", 0},  {"2", "0", 0},     {"", "0", 0},
    {"1", "0", -1},    {"1", "1", -1}, {nullptr, "1", 0},
};
INSTANTIATE_TEST_SUITE_P(UnsetOffOn, HostedSwitch, ::testing::ValuesIn(kHostedCases));

// With no windows at all, the hall cannot be found. By then the connection has already been
// started, so exactly one attempt is logged, and the window never becomes visible.
TEST_F(StartupTest, WithoutTheHallStartUpEndsAfterRestoringIt) {
  P().windows.clear();
  EXPECT_THROW(Start(), plat::ProgramEnded);
  EXPECT_FALSE(P().failed) << "an end the program is designed to have";
  EXPECT_FALSE(MainForm().Visible());
  EXPECT_EQ(P().connectAttempts.size(), 1u) << "the connection was started before";
}

// Here the sixth field holds the watched player's id and not a proxy kind; the server and the hall
// are the same as for a player.
TEST_F(StartupTest, ALineThatDoesNotEndWithTheMarkWatchesThePlayerAfterTheFifthField) {
  P().commandLine = "tester$secret$10.0.0.7$8000$一号桌$123456789";
  Start();
  EXPECT_EQ(g_bWatch, TRUE16);
  EXPECT_EQ(Detail(0).userId, 123456789.0);
  EXPECT_EQ(P().connectAttempts, (std::vector<std::string>{"10.0.0.7:8000"}));
  EXPECT_EQ(g_hallCaption, kHall);
}

// A bad id does not show a box; the program ends as failed, and the failure line quotes the text
// it could not read.
TEST_F(StartupTest, AWatchedIdThatIsNotANumberFailsStartUpWithoutABox) {
  P().commandLine = "tester$secret$10.0.0.7$8000$一号桌$12ab";
  EXPECT_THROW(Start(), plat::ProgramEnded) << "a watched id that is not a number";
  EXPECT_TRUE(P().messageBoxes.empty());
  EXPECT_EQ(P().failureLine, "tarmj: start-up: not a number: 12ab");
}

TEST_F(StartupTest, ASocks5ProxyKindConnectsToTheProxyForTheHandshake) {
  // The handshake's connection to the proxy, no login task, the scheduler stopped.
  P().commandLine = WithField(6, "5");
  MainFormT& f = Start();
  EXPECT_EQ(P().connectAttempts, (std::vector<std::string>{":1080"}));
  EXPECT_FALSE(g_bLoginPending);
  EXPECT_FALSE(f.TimerBong.Enabled());
}

TEST_F(StartupTest, AnyOtherProxyKindShowsTheConnectingLineAndNeverConnects) {
  // Kind 3 is neither direct (0) nor the proxy (5).
  P().commandLine = WithField(6, "3");
  MainFormT& f = Start();
  EXPECT_TRUE(P().connectAttempts.empty());
  EXPECT_FALSE(f.TimerBong.Enabled());
  EXPECT_FALSE(g_bLoginPending);
  EXPECT_EQ(f.Sysmsg(0).Items(), (std::vector<std::string>{"正在连接服务器..."}));
  EXPECT_TRUE(f.Visible());
  // Ten seconds of virtual time pass and still no late attempt shows up.
  P().Advance(10000);
  EXPECT_TRUE(P().connectAttempts.empty());
}

// One command-line field set to one value: with connectsTo set, start-up must connect there;
// without it, start-up must fail with a line that begins with the prefix plus line.
struct FieldCase {
  int field;
  std::string value;
  const char* connectsTo;  // nullptr: start-up fails
  const char* line = "";   // what the failure's line says (with "tarmj: start-up: ")
};
using CommandLineField = StartupCases<FieldCase>;

// A failed start-up shows no box; it ends as failed, with a line that says why.
TEST_P(CommandLineField, PortsGoTo65535AndAnyOtherFieldValueFailsStartUp) {
  const FieldCase& c = GetParam();
  SCOPED_TRACE(std::to_string(c.field) + ": '" + c.value.substr(0, 8) + "'");
  P().commandLine = WithField(c.field, c.value);
  if (c.connectsTo) {
    Start();
    EXPECT_EQ(P().connectAttempts, (std::vector<std::string>{c.connectsTo}));
  } else {
    EXPECT_THROW(Start(), plat::ProgramEnded);
    EXPECT_TRUE(P().connectAttempts.empty());
    EXPECT_TRUE(P().messageBoxes.empty());
    EXPECT_FALSE(MainForm().Visible());
    EXPECT_TRUE(P().failed);
    // rfind(x, 0) == 0 means failureLine starts with x; when line is empty, only the "tarmj:
    // start-up: " prefix is checked.
    EXPECT_EQ(P().failureLine.rfind(std::string("tarmj: start-up: ") + c.line, 0), 0u)
        << P().failureLine;
  }
}

// Field 4 takes 1 to 65535 and trims spaces (" 8001 " gives 8001), while 0, 65536, empty and
// non-digits fail. Field 8 takes 0 and 65535 but fails on -1 and empty; the direct connection
// stays at 8000 either way. Bad values in fields 6, 14, 15, a 256-byte field 9 and a name with a
// multi-byte character all fail too.
const FieldCase kFieldCases[] = {
    {4, "40000", "10.0.0.7:40000"},
    {4, "65535", "10.0.0.7:65535"},
    {4, " 8001 ", "10.0.0.7:8001"},
    {8, "65535", "10.0.0.7:8000"},
    {8, "0", "10.0.0.7:8000"},
    {8, "-1", nullptr},
    {4, "", nullptr},
    {4, "80a", nullptr, "not a number: 80a"},
    {4, "8\x1b]0;x\x07", nullptr, "not a number: 8?]0;x?"},  // the terminal's escapes shown
    {4, "0", nullptr},
    {4, "65536", nullptr},
    {8, "", nullptr},
    {6, "40000", nullptr},
    {14, "x", nullptr},
    {15, "", nullptr},
    {9, std::string(256, 'u'), nullptr},
    {1, "张三", nullptr,
     "the user name \"张三\" does not fit the login frame: it has a character that is not one "
     "byte"}};
INSTANTIATE_TEST_SUITE_P(PortsAndBadValues, CommandLineField, ::testing::ValuesIn(kFieldCases));

// bytes16to35 holds the expected twenty frame bytes, embedded zeros included.
struct LoginCase {
  const char* name;
  const char* login;
  const char* bytes16to35;
};
using LoginFrame = StartupCases<LoginCase>;

TEST_P(LoginFrame, CarriesTheNameAndTheLoginString) {
  const LoginCase& c = GetParam();
  SCOPED_TRACE(c.name);
  P().commandLine =
      std::string(c.name) + "$" + c.login + "$10.0.0.7$8000$一号桌$0$$1080$$$0$$$0$0$";
  Start();
  std::string got;
  for (int i = 16; i <= 35; ++i)
    got += static_cast<char>(g_loginFrame(i));
  // The explicit length of 20 keeps the embedded '\0' bytes, which a plain C-string constructor
  // would stop at.
  EXPECT_EQ(got, std::string(c.bytes16to35, 20));
  EXPECT_EQ(g_loginFrame(3), 18);
  EXPECT_EQ(g_loginFrame(14), 1);
  // Byte 38 lies just past a six-byte login, and 260 to 271 lie near the frame's end; all of them
  // stay zero.
  for (int i : {0, 1, 2, 4, 15, 38, 260, 261, 271})
    EXPECT_EQ(g_loginFrame(i), 0) << "byte " << i;
}

// The name goes in from byte 16 and the login from byte 32. "tester" fills 16 to 21, 22 to 31 stay
// zero, and "secret" takes 32 to 37. A 20-byte name runs on through 35, and the login covers only
// its own length of that tail: "pw" replaces "qr" and leaves "st".
const LoginCase kLoginCases[] = {
    {"tester", "secret", "tester\0\0\0\0\0\0\0\0\0\0secret"},
    {"abcdefghijklmnopqrst", "", "abcdefghijklmnopqrst"},
    {"abcdefghijklmnopqrst", "pw", "abcdefghijklmnoppwst"},
};
INSTANTIATE_TEST_SUITE_P(ShortLongAndOverlapping, LoginFrame, ::testing::ValuesIn(kLoginCases));

// Two start-ups in one test, for what is only known by comparing them.
class StartedTwice : public StartupTest {
 protected:
  // A program of its own again: the first start-up's window, timers and program-wide state
  // are gone, so the second sees nothing of the first.
  void Restart() {
    // TearDown has to come before SetUp so the second program starts with none of the first one's
    // windows, timers or globals.
    TearDown();
    SetUp();
  }
};

TEST_F(StartedTwice, ALongTableNameIsShownSmaller) {
  // The table name's font size with the default line, used as the yardstick.
  const double normal = [&] {
    Start();
    return MainForm().Location.GetFont().size;
  }();
  Restart();
  // An eleven-character table name is drawn two points smaller, and its text is kept whole.
  P().commandLine = WithField(5, "一二三四五六七八九十一");
  Start();
  EXPECT_EQ(MainForm().Location.GetFont().size, normal - 2);
  EXPECT_EQ(MainForm().Location.Caption(), "一二三四五六七八九十一");
}

}  // namespace
