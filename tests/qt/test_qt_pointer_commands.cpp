// The test control channel's pointer and keyboard: `move`, `click` and `dblclick` reach the
// controls the way a person's mouse does, through the window, Qt's choice of widget and the
// view's hit-testing, in pixels of the main window, on whichever of the program's windows
// stands there; `key` and `type` reach the focused control of the active window.
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <QApplication>
#include <QListWidget>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system.h"
#include "qt_fixture.h"
#include "recorded_events.h"
#include "support/temp_dir.h"

namespace {

// Every position below is in pixels times this factor, so an expected coordinate such as 20 * kTw
// is 20 pixels in the control's units.
constexpr double kTw = plat::kTwipsPerPixel;

bool SendTo(const std::string& path, const std::string& text) {
  // Each command is one datagram on a Unix socket. The path is cut to one byte short of sun_path,
  // so the zeroed struct always keeps a terminating NUL. The socket is closed when `fd` goes out
  // of scope.
  plat::UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.data(), std::min(path.size(), sizeof a.sun_path - 1));
  // True only when the whole text went out in a single datagram.
  return sendto(fd.Get(), text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&a),
                sizeof a) == static_cast<ssize_t>(text.size());
}

// A table of 400 x 300 pixels: a tile picture, a smaller one over it that may be disabled,
// and a native list; every pointer event is recorded.
class Board : public plat::Form {
 public:
  Board() : plat::Form("Board") {
    // The form sits at the window's origin, so the form's own coordinates equal the pixel
    // positions the commands give.
    Move(0, 0, 400 * kTw, 300 * kTw);
    tile = &Add<plat::Image>("Tile");
    tile->SetStretch(true);
    tile->Move(10 * kTw, 10 * kTw, 100 * kTw, 100 * kTw);
    over = &Add<plat::Image>("Over");
    over->SetStretch(true);
    // Over spans 60..160 and Tile spans 10..110, so a point such as (70, 80) lies on both; Over,
    // added later, is the one on top.
    over->Move(60 * kTw, 60 * kTw, 100 * kTw, 100 * kTw);
    rooms = &Add<plat::ListBox>("Rooms");
    rooms->Move(250 * kTw, 10 * kTw, 140 * kTw, 150 * kTw);
    rooms->AddItem("东风");
    rooms->AddItem("南风");
    // The index is read when the click is handled, so the event records the row that the click
    // chose.
    rooms->OnClick = [this] { events.push_back({"Rooms", "click", rooms->ListIndex()}); };
    // Only the form and the two pictures record pointer events. A click on the list or the text
    // box therefore shows up only through that control's own handlers.
    for (plat::Control* c : std::initializer_list<plat::Control*>{this, tile, over})
      RecordPointerEvents(*c, events);
    line = &Add<plat::TextBox>("Line");
    line->Move(250 * kTw, 200 * kTw, 140 * kTw, 24 * kTw);
    // A key press records the character code, and a key down records the key code, so the two can
    // be told apart in the results.
    line->OnKeyPress = [this](int& ascii) { events.push_back({"Line", "press", ascii}); };
    line->OnKeyDown = [this](int& code, int) { events.push_back({"Line", "down", code}); };
    rooms->OnKeyDown = [this](int& code, int) { events.push_back({"Rooms", "down", code}); };
  }
  std::vector<Event> events;
  plat::Image* tile;
  plat::Image* over;
  plat::ListBox* rooms;
  plat::TextBox* line;
};

// A small window of the program's own that stands over the board, 100 x 80 pixels.
class Over : public plat::Form {
 public:
  Over() : plat::Form("Over") {
    SetBorderStyle(0);
    Move(100 * kTw, 100 * kTw, 100 * kTw, 80 * kTw);
    // Records its own pointer events in its own list, apart from the board's.
    RecordPointerEvents(*this, events);
  }
  std::vector<Event> events;
};

class QtPointerCommands : public QtTest {
 protected:
  void SetUp() override {
    // The variable is set before the base SetUp runs, so anything that setup starts already sees
    // the control path.
    setenv("TARMJ_TEST_CONTROL", tmp.File("control").c_str(), 1);
    QtTest::SetUp();
    board = &plat::TheForm<Board>();
    board->Show();
    // Lets the board's window appear before any command arrives.
    P().Pump(10);
  }
  void TearDown() override {
    QtTest::TearDown();
    // Removed only after the base teardown, so nothing still running in it loses the variable.
    unsetenv("TARMJ_TEST_CONTROL");
  }

  // Sends the commands and lets the loop run them.
  void Run(const std::vector<std::string>& commands) {
    // The commands wait in the socket and are run in order during the single pump that follows;
    // the first failed send stops Run.
    for (const std::string& c : commands)
      ASSERT_TRUE(SendTo(tmp.File("control"), c)) << c;
    P().Pump(50);
  }

  // Created with the fixture, before SetUp, so its path exists when SetUp puts it in the
  // environment.
  TempDir tmp{"tarmj-qt-pointer"};
  Board* board = nullptr;
};

TEST_F(QtPointerCommands, MoveAndClickReachTheHandlersOfTheControlUnderThePointer) {
  struct Case {
    const char* what;
    std::vector<std::string> commands;
    bool overEnabled;
    std::vector<Event> want;
  };
  // Worked example: Tile starts at (10, 10), so "move 30 40" reaches it at (20, 30). Over starts
  // at (60, 60), so "click 70 80" reaches it at (10, 20). With Over disabled, the same point
  // reaches Tile at (60, 70).
  const Case cases[] = {
      {"a move raises MouseMove where the pointer is, in the control's units",
       {"move 30 40"},
       true,
       {{"Tile", "move", 0, 20 * kTw, 30 * kTw}}},
      {"a click takes the pointer there, then presses and releases the left button",
       {"click 30 40"},
       true,
       {{"Tile", "move", 0, 20 * kTw, 30 * kTw},
        {"Tile", "down", plat::kLeftButton, 20 * kTw, 30 * kTw},
        {"Tile", "up", plat::kLeftButton, 20 * kTw, 30 * kTw},
        {"Tile", "click"}}},
      {"a click where the pointer already is does not move it",
       {"move 30 40", "click 30 40"},
       true,
       {{"Tile", "move", 0, 20 * kTw, 30 * kTw},
        {"Tile", "down", plat::kLeftButton, 20 * kTw, 30 * kTw},
        {"Tile", "up", plat::kLeftButton, 20 * kTw, 30 * kTw},
        {"Tile", "click"}}},
      {"the right button, on the topmost control",
       {"click 70 80 right"},
       true,
       {{"Over", "move", 0, 10 * kTw, 20 * kTw},
        {"Over", "down", plat::kRightButton, 10 * kTw, 20 * kTw},
        {"Over", "up", plat::kRightButton, 10 * kTw, 20 * kTw},
        {"Over", "click"}}},
      {"through a disabled control to the one below",
       {"click 70 80 left"},
       false,
       {{"Tile", "move", 0, 60 * kTw, 70 * kTw},
        {"Tile", "down", plat::kLeftButton, 60 * kTw, 70 * kTw},
        {"Tile", "up", plat::kLeftButton, 60 * kTw, 70 * kTw},
        {"Tile", "click"}}},
      {"the bare form, off every control",
       {"click 200 250 right"},
       true,
       {{"Board", "move", 0, 200 * kTw, 250 * kTw},
        {"Board", "down", plat::kRightButton, 200 * kTw, 250 * kTw},
        {"Board", "up", plat::kRightButton, 200 * kTw, 250 * kTw},
        {"Board", "click"}}},
      {"two clicks in a row are two clicks, not a double click",
       {"click 200 250", "click 200 250"},
       true,
       {{"Board", "move", 0, 200 * kTw, 250 * kTw},
        {"Board", "down", plat::kLeftButton, 200 * kTw, 250 * kTw},
        {"Board", "up", plat::kLeftButton, 200 * kTw, 250 * kTw},
        {"Board", "click"},
        {"Board", "down", plat::kLeftButton, 200 * kTw, 250 * kTw},
        {"Board", "up", plat::kLeftButton, 200 * kTw, 250 * kTw},
        {"Board", "click"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets Over's state itself, so the cases do not depend on their order.
    board->over->SetEnabled(c.overEnabled);
    // Start each case with the pointer elsewhere.
    Run({"move 399 299"});
    board->events.clear();
    Run(c.commands);
    EXPECT_EQ(board->events, c.want);
  }
}

TEST_F(QtPointerCommands, AClickOnANativeListChoosesTheRowUnderThePointer) {
  // NativeWidget gives the real Qt widget behind the list; the cast fails, and the test stops, if
  // it is not a QListWidget.
  auto* list = dynamic_cast<QListWidget*>(ViewOf(*board).NativeWidget(*board->rooms));
  ASSERT_NE(list, nullptr);
  const QRect second = list->visualItemRect(list->item(1));
  ASSERT_FALSE(second.isEmpty());
  // The item's rectangle is in the viewport's coordinates; mapping it to the window gives the
  // main-window pixels that `click` takes.
  const QPoint at = list->viewport()->mapTo(WindowOf(*board), second.center());
  Run({"click " + std::to_string(at.x()) + " " + std::to_string(at.y())});
  EXPECT_EQ(board->rooms->ListIndex(), 1);
  EXPECT_EQ(board->events, (std::vector<Event>{{"Rooms", "click", 1}}))
      << "the list's own choice, and nothing for the form beneath it";
}

// Expects one full click, then the double-click event and a second release, with no second press
// between them.
TEST_F(QtPointerCommands, ADoubleClickIsAClickAndTheWindowSystemsDoubleClick) {
  Run({"move 399 299"});
  board->events.clear();
  Run({"dblclick 30 40"});
  std::vector<std::string> seen;
  for (const Event& e : board->events)
    seen.push_back(e.who + " " + e.what);
  EXPECT_EQ(seen, (std::vector<std::string>{"Tile move", "Tile down", "Tile up", "Tile click",
                                            "Tile dblclick", "Tile up"}));
}

TEST_F(QtPointerCommands, APointWhereAnotherWindowStandsReachesThatWindow) {
  Over& over = plat::TheForm<Over>();
  const QPoint origin = WindowOf(*board)->geometry().topLeft();
  // Over is placed 100 pixels right of and below the board's origin on screen, so it covers board
  // pixels 100..199 by 100..179. Board pixel (110, 120) is therefore (10, 20) inside Over, while
  // (30, 40) still lands on Tile.
  over.Move((origin.x() + 100) * kTw, (origin.y() + 100) * kTw, over.Width(), over.Height());
  over.Show();
  P().Pump(20);
  board->events.clear();
  Run({"click 110 120", "dblclick 30 40"});
  EXPECT_EQ(over.events,
            (std::vector<Event>{{"Over", "move", 0, 10 * kTw, 20 * kTw},
                                {"Over", "down", plat::kLeftButton, 10 * kTw, 20 * kTw},
                                {"Over", "up", plat::kLeftButton, 10 * kTw, 20 * kTw},
                                {"Over", "click"}}));
  // Only the first event is checked: it shows that the double click at (30, 40) went past Over to
  // the Tile underneath.
  ASSERT_FALSE(board->events.empty()) << "beside the window the board takes the pointer";
  EXPECT_EQ(board->events.front().who, "Tile");
  // The window system reports the activation later, as it does on a desktop.
  EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == WindowOf(*board); }, 2000))
      << "a click activates its window";
}

TEST_F(QtPointerCommands, KeysAndTextGoToTheFocusedControlOfTheActiveWindow) {
  // Catches keys that reach the window's surface when no box has the focus.
  board->OnSurfaceKeyDown = [this](int& code, int) {
    board->events.push_back({"Board", "key", code});
  };
  Run({"key F2"});
  // F2 arrives as kKeyF1 + 1, so the function keys are expected to be numbered in a row.
  EXPECT_EQ(board->events, (std::vector<Event>{{"Board", "key", plat::kKeyF1 + 1}}))
      << "with no box focused, the window's surface";
  board->events.clear();
  board->SetFocusedControl(board->rooms);
  // Lets the change of focus take effect before any key is sent.
  P().Pump(10);
  Run({"key F1", "key Esc"});
  EXPECT_EQ(board->events, (std::vector<Event>{{"Rooms", "down", plat::kKeyF1},
                                               {"Rooms", "down", plat::kKeyEscape}}));

  // (300, 212) lies inside the line, which spans 250..389 by 200..223.
  Run({"click 300 212"});  // into the line
  ASSERT_EQ(board->FocusedControl(), board->line);
  board->events.clear();
  // Backspace removes the typed x, "key c" adds c, and Alt changes no text, which gives "Ab 1中文c".
  // The characters that are not ASCII raise no key events at all. Backspace and Enter come through
  // as 8 and 13. Key-down codes are the upper-case key codes, not characters. Alt raises a key
  // down only, and no key press.
  Run({"type Ab 1中文x", "key Backspace", "key c", "key Alt", "key Enter"});
  EXPECT_EQ(board->line->Text(), "Ab 1中文c");
  std::vector<int> pressed;
  std::vector<int> down;
  for (const Event& e : board->events) {
    if (e.who == "Line") (e.what == "press" ? pressed : down).push_back(e.button);
  }
  EXPECT_EQ(pressed, (std::vector<int>{'A', 'b', ' ', '1', 'x', 8, 'c', 13}))
      << "the Chinese came through the input method, as a commit";
  EXPECT_EQ(down, (std::vector<int>{'A', 'B', ' ', '1', 'X', 8, 'C', plat::kKeyAlt, 13}));
}

TEST_F(QtPointerCommands, WhatCannotBeDoneIsReportedAndNothingHappens) {
  struct Case {
    const char* command;
    const char* reported;
  };
  // Malformed commands report how the command is written, and well-formed ones with a bad value
  // quote that value. 400 and 300 lie one pixel past the board's last column and row, and key
  // names must match their case exactly, so "enter" is refused.
  const Case cases[] = {
      {"move", "move: write move X Y"},
      {"move 30", "move: write move X Y"},
      {"move 30 40 50", "move: write move X Y"},
      {"move x 40", "move: write move X Y"},
      {"move 30.5 40", "move: write move X Y"},
      {"move -1 40", "'-1 40'"},
      {"move 400 40", "'400 40'"},
      {"move 30 300", "'30 300'"},
      {"click 30", "click: write click X Y [left|right]"},
      {"click 30 40 middle", "'30 40 middle'"},
      {"click 30 40 right left", "'30 40 right left'"},
      {"click 30 999", "'30 999'"},
      {"dblclick 30", "dblclick: write dblclick X Y"},
      {"dblclick 30 40 left", "'30 40 left'"},
      {"key", "key: write key NAME"},
      {"key Tab", "'Tab'"},
      {"key F13", "'F13'"},
      {"key F0", "'F0'"},
      {"key ab", "'ab'"},
      {"key enter", "'enter'"},
      {"type", "type: write type TEXT"},
  };
  board->events.clear();
  // All the reports are captured together, and the check only asks that each one appears somewhere
  // in the output.
  testing::internal::CaptureStderr();
  for (const Case& c : cases)
    Run({c.command});
  const std::string err = testing::internal::GetCapturedStderr();
  for (const Case& c : cases)
    EXPECT_NE(err.find(c.reported), std::string::npos) << c.command << ": " << c.reported << " in\n"
                                                       << err;
  // No refused command may reach a control or leave text behind.
  EXPECT_TRUE(board->events.empty());
  EXPECT_EQ(board->line->Text(), "");
}

TEST_F(QtPointerCommands, AModalWindowKeepsThePointerFromTheTable) {
  // The click is sent before the message box opens, so it is run by the box's own loop while the
  // box is up.
  ASSERT_TRUE(SendTo(tmp.File("control"), "click 30 40"));
  // The command arrives while the message box runs its loop; then the box is closed.
  P().Loop().Post(P().Now() + 300, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  testing::internal::CaptureStderr();
  P().MessageBox("请稍候", "tarmj");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("click: a modal window keeps the pointer from the main window"),
            std::string::npos)
      << err;
  EXPECT_TRUE(board->events.empty());
  Run({"click 30 40"});
  // Four events: the move, the press, the release and the click.
  EXPECT_EQ(board->events.size(), 4u) << "once the box has gone, the table takes clicks again";
}

}  // namespace
