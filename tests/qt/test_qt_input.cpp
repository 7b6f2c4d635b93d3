// Input through the windows: clicks and pointer capture, keys, native lists and text boxes
// kept in step with the model, and the window's own state.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolTip>
#include <QWindow>

#include "qt_fixture.h"
#include "recorded_events.h"

namespace {

// Forms and controls here measure in twips and Qt in pixels, so n * kTw is n pixels; the Qt points
// the tests send are pixels, and the coordinates the model reports are twips.
constexpr double kTw = plat::kTwipsPerPixel;

// Two overlapping images on a form that works in twips; every mouse event is recorded.
class Board : public plat::Form {
 public:
  // The form is 400 by 300 pixels. A covers pixels 10 to 110 each way and B covers 50 to 150, so
  // they overlap from 50 to 110. B is added after A, and the first click case shows that the later
  // control stands on top there.
  Board() : plat::Form("Board") {
    Move(0, 0, 400 * kTw, 300 * kTw);
    a = &Add<plat::Image>("A");
    a->SetStretch(true);
    a->Move(10 * kTw, 10 * kTw, 100 * kTw, 100 * kTw);
    b = &Add<plat::Image>("B");
    b->SetStretch(true);
    b->Move(50 * kTw, 50 * kTw, 100 * kTw, 100 * kTw);
    // The form and both images record into the same list, so each event names which of the three
    // received it: "Board", "A" or "B".
    for (plat::Control* c : std::initializer_list<plat::Control*>{this, a, b})
      RecordPointerEvents(*c, events);
  }
  // Filled in arrival order by RecordPointerEvents; tests compare it whole against an expected
  // list and clear it between steps.
  std::vector<Event> events;
  plat::Image* a;
  plat::Image* b;
};

TEST_F(QtTest, ClickReachesTheTopmostEnabledControlInItsContainersUnits) {
  // Worked example: window pixel (75, 75) lies in both images, so B takes it at 75 - 50 = 25
  // pixels. With B disabled or hidden, A takes it at 75 - 10 = 65. Pixel (300, 250) is outside
  // both, so the form gets it in its own coordinates.
  struct Case {
    const char* what;
    bool bEnabled;
    bool bVisible;
    QPointF at;
    std::string who;
    double x, y;  // of MouseDown, relative to the control, in twips
  } cases[] = {
      {"the top control", true, true, {75, 75}, "B", 25 * kTw, 25 * kTw},
      {"through a disabled control", false, true, {75, 75}, "A", 65 * kTw, 65 * kTw},
      {"through a hidden control", true, false, {75, 75}, "A", 65 * kTw, 65 * kTw},
      {"outside every control", true, true, {300, 250}, "Board", 300 * kTw, 250 * kTw},
  };
  // Each case gets a freshly built Board and unloads it at the end, so B's enabled and visible
  // settings and the recorded events never carry into the next case.
  for (const Case& c : cases) {
    Board& f = plat::TheForm<Board>();
    f.Show();
    f.b->SetEnabled(c.bEnabled);
    f.b->SetVisible(c.bVisible);
    Click(WindowOf(f), c.at);
    // Down and up both carry button 1 and the same point; the click carries neither.
    const std::vector<Event> want = {
        {c.who, "down", 1, c.x, c.y}, {c.who, "up", 1, c.x, c.y}, {c.who, "click"}};
    EXPECT_EQ(f.events, want) << c.what;
    plat::UnloadForm(f);
  }
}

// Pixel (20, 20) is inside A only, since B starts at 50. With the right button (button 2) still
// held, the move and the release at (300, 250) still go to A, measured from A's corner: 300 - 10 =
// 290 and 250 - 10 = 240, even though that point is outside A.
TEST_F(QtTest, PressedControlKeepsThePointerUntilReleaseAndClicksOnlyWhereItWasPressed) {
  Board& f = plat::TheForm<Board>();
  f.Show();
  QWidget* w = WindowOf(f);
  SendMouse(w, QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseMove, {300, 250}, Qt::NoButton, Qt::RightButton);
  SendMouse(w, QEvent::MouseButtonRelease, {300, 250}, Qt::RightButton, Qt::NoButton);
  const std::vector<Event> want = {{"A", "down", 2, 10 * kTw, 10 * kTw},
                                   {"A", "move", 2, 290 * kTw, 240 * kTw},
                                   {"A", "up", 2, 290 * kTw, 240 * kTw}};
  EXPECT_EQ(f.events, want);

  f.events.clear();
  // Press and release at the same place on A give down, up and click. The third event being a
  // click shows that the right button clicks too.
  Click(w, {20, 20}, Qt::RightButton);
  ASSERT_EQ(f.events.size(), 3u);
  EXPECT_EQ(f.events[2], (Event{"A", "click"})) << "either button clicks";

  f.events.clear();
  // With no button held, the move is routed by position again, so (300, 250) reaches the form
  // itself.
  SendMouse(w, QEvent::MouseMove, {300, 250}, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].who, "Board") << "without a button held the pointer is free again";
}

// Only B gets a pointer and a tip. Pixel (20, 20) is over A alone, and (120, 120) is inside B (50
// to 150) but past A (10 to 110).
TEST_F(QtTest, PointerShowsTheHandAndTheTipOfTheControlUnderIt) {
  Board& f = plat::TheForm<Board>();
  f.b->SetMousePointer(plat::kPointerCustom);
  f.b->SetToolTipText("摸牌");
  f.Show();
  QWidget* w = WindowOf(f);
  // The help event is sent directly rather than posted, so the tip is shown before sendEvent
  // returns and can be checked straight away.
  QHelpEvent none(QEvent::ToolTip, QPoint(20, 20), w->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(w, &none);
  EXPECT_FALSE(QToolTip::isVisible()) << "A has no tip";
  QHelpEvent tip(QEvent::ToolTip, QPoint(120, 120), w->mapToGlobal(QPoint(120, 120)));
  QCoreApplication::sendEvent(w, &tip);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString("摸牌"));

  // All controls share one native window, so the cursor is the window's and changes as the pointer
  // crosses from B back to A.
  SendMouse(w, QEvent::MouseMove, {120, 120}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor) << "our own hand";
  EXPECT_EQ(w->cursor().pixmap().size(), QSize(32, 32));
  EXPECT_EQ(w->cursor().hotSpot(), QPoint(11, 1)) << "the fingertip";
  SendMouse(w, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// The pointer is set inside A's own MouseDown handler, and the window's cursor must show it at
// that press. Once it is set back to the arrow, a one-pixel move shows the arrow again.
TEST_F(QtTest, PointerShowsTheMoveArrowsFromThePressThatStartsADragAndThenTheArrow) {
  Board& f = plat::TheForm<Board>();
  f.a->OnMouseDown = [&](int, int, double, double) { f.a->SetMousePointer(plat::kPointerSizeAll); };
  f.Show();
  QWidget* w = WindowOf(f);
  SendMouse(w, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
  SendMouse(w, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(w->cursor().shape(), Qt::SizeAllCursor) << "at the press, before any move";
  SendMouse(w, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
  f.a->SetMousePointer(plat::kPointerArrow);
  SendMouse(w, QEvent::MouseMove, {21, 20}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// After the first click, Qt delivers a DblClick event in place of the second press. The expected
// list shows it replaces both the second down and the click, leaving only its release.
TEST_F(QtTest, DoubleClickRaisesDblClickInsteadOfTheSecondPressAndClick) {
  Board& f = plat::TheForm<Board>();
  f.Show();
  QWidget* w = WindowOf(f);
  Click(w, {20, 20});
  SendMouse(w, QEvent::MouseButtonDblClick, {20, 20}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(w, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
  std::vector<std::string> seen;
  for (const Event& e : f.events)
    seen.push_back(e.what);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click", "dblclick", "up"}));
}

TEST_F(QtTest, ControlUnloadedByItsOwnMouseDownIsForgotten) {
  class Tiles : public plat::Form {
   public:
    // Tile 0 covers pixels 0 to 50; tile 1 is loaded and shifted to start at 100. The click at
    // (120, 20) therefore lands on tile 1, and tile 1's MouseDown unloads it, so the release and
    // click that follow have no control to reach.
    Tiles() : plat::Form("Tiles") {
      Move(0, 0, 200 * kTw, 100 * kTw);
      tiles = &AddArray<plat::Image>("Tile");
      tiles->operator()(0).SetStretch(true);
      tiles->operator()(0).Move(0, 0, 50 * kTw, 50 * kTw);
      tiles->Load(1);
      tiles->operator()(1).SetVisible(true);
      tiles->operator()(1).SetLeft(100 * kTw);
      // The handler unloads the very element whose event is being dispatched, by its index.
      tiles->OnMouseDown = [this](int index, int, int, double, double) { tiles->Unload(index); };
      tiles->OnClick = [this](int) { ++clicks; };
    }
    plat::ControlArray<plat::Image>* tiles;
    int clicks = 0;
  };
  Tiles& f = plat::TheForm<Tiles>();
  f.Show();
  Click(WindowOf(f), {120, 20});  // ASan reports any touch of the unloaded tile
  EXPECT_FALSE(f.tiles->Exists(1));
  EXPECT_EQ(f.clicks, 0);
}

// A key code with its shift mask, compared whole through the defaulted operator==.
struct Key {
  int code;
  int shift;
  bool operator==(const Key&) const = default;
};

class Keyboard : public plat::Form {
 public:
  // The form and its text box each log key-downs separately. KeyPress may rewrite the character it
  // is given: zero drops it, and another value replaces it. Change is counted to show how often
  // the text really changed.
  Keyboard() : plat::Form("Keyboard") {
    Move(0, 0, 300 * kTw, 100 * kTw);
    chat = &Add<plat::TextBox>("Chat");
    chat->Move(10 * kTw, 10 * kTw, 200 * kTw, 24 * kTw);
    OnKeyDown = [this](int& code, int shift) { formKeys.push_back({code, shift}); };
    chat->OnKeyDown = [this](int& code, int shift) { boxKeys.push_back({code, shift}); };
    chat->OnKeyPress = [this](int& ascii) {
      presses.push_back(ascii);
      if (ascii == 'q') ascii = 0;  // refused
      if (ascii == 'a') ascii = 'A';
    };
    chat->OnChange = [this] { ++changes; };
  }
  std::vector<Key> formKeys, boxKeys;
  std::vector<int> presses;
  int changes = 0;
  plat::TextBox* chat;
};

TEST_F(QtTest, KeysOnTheFormArriveAsTheKeyCodesTheGameCodeReads) {
  Board& f = plat::TheForm<Board>();
  std::vector<Key> keys;
  // This goes through OnSurfaceKeyDown on a form that has no text box, so every key reaches the
  // form.
  f.OnSurfaceKeyDown = [&](int& code, int shift) { keys.push_back({code, shift}); };
  f.Show();
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    Key want;
  } cases[] = {
      {Qt::Key_F1, {}, {112, 0}},
      {Qt::Key_F12, {}, {123, 0}},
      {Qt::Key_A, Qt::ShiftModifier, {65, plat::kShiftMask}},
      {Qt::Key_7, Qt::ControlModifier | Qt::AltModifier, {55, plat::kCtrlMask | plat::kAltMask}},
      {Qt::Key_Escape, {}, {27, 0}},
      {Qt::Key_Return, {}, {13, 0}},
      {Qt::Key_Left, {}, {37, 0}},
      {Qt::Key_Down, {}, {40, 0}},
      {Qt::Key_Space, {}, {32, 0}},
  };
  for (const Case& c : cases) {
    // Clearing before each key means exactly one key-down is expected per key sent.
    keys.clear();
    SendKey(WindowOf(f), c.qtKey, c.mods);
    EXPECT_EQ(keys, std::vector<Key>{c.want}) << c.qtKey;
  }
}

TEST_F(QtTest, TypingInATextBoxGoesThroughTheModel) {
  Keyboard& f = plat::TheForm<Keyboard>();
  // With KeyPreview set, the form sees each key-down as well as the box, so both lists must match.
  f.SetKeyPreview(true);
  f.Show();
  f.chat->SetFocus();
  // The line edit behind the model's text box, so keys go in the way the user's typing does.
  auto* edit = dynamic_cast<QLineEdit*>(ViewOf(f).NativeWidget(*f.chat));
  ASSERT_NE(edit, nullptr);

  SendKey(edit, Qt::Key_X, {}, "x");
  SendKey(edit, Qt::Key_Q, {}, "q");
  SendKey(edit, Qt::Key_A, {}, "a");
  // F5 carries no text, so it raises KeyDown but no KeyPress and changes nothing. That leaves
  // Change at 2, one for x and one for A. The key codes are upper case even for typed lower-case
  // letters.
  SendKey(edit, Qt::Key_F5);
  EXPECT_EQ(f.chat->Text(), "xA") << "q refused, a turned into A";
  EXPECT_EQ(edit->text(), "xA");
  EXPECT_EQ(f.chat->SelStart(), 2);
  EXPECT_EQ(f.changes, 2);
  EXPECT_EQ(f.presses, (std::vector<int>{'x', 'q', 'a'}));
  const std::vector<Key> keys = {{'X', 0}, {'Q', 0}, {'A', 0}, {116, 0}};
  EXPECT_EQ(f.formKeys, keys) << "the form previews every key once, F5 included";
  EXPECT_EQ(f.boxKeys, keys);

  // Setting the text from code moves Change from 2 to 3.
  f.chat->SetText("你好");
  EXPECT_EQ(edit->text(), QString("你好"));
  EXPECT_EQ(f.changes, 3) << "a change by the program raises Change once, not again from Qt";

  // Home then Right puts the caret after the first character, so the x typed next goes between the
  // two characters.
  SendKey(edit, Qt::Key_Home);
  SendKey(edit, Qt::Key_Right);
  EXPECT_EQ(f.chat->SelStart(), 1) << "the caret the user moves is where the model has it";
  EXPECT_EQ(f.changes, 3) << "a caret that moves is no change";
  SendKey(edit, Qt::Key_X, {}, "x");
  EXPECT_EQ(f.chat->Text(), "你x好");
}

TEST_F(QtTest, ListBoxFollowsTheModelAndReportsTheUsersChoice) {
  class Lobby : public plat::Form {
   public:
    // The list starts with two items and no choice. Every Click records ListIndex, so the clicks
    // list shows which changes of the current row raised the event.
    Lobby() : plat::Form("Lobby") {
      Move(0, 0, 300 * kTw, 200 * kTw);
      rooms = &Add<plat::ListBox>("Rooms");
      rooms->Move(10 * kTw, 10 * kTw, 150 * kTw, 150 * kTw);
      rooms->OnClick = [this] { clicks.push_back(rooms->ListIndex()); };
      rooms->AddItem("东风");
      rooms->AddItem("南风");
    }
    plat::ListBox* rooms;
    std::vector<int> clicks;
  };
  Lobby& f = plat::TheForm<Lobby>();
  f.Show();
  auto* list = dynamic_cast<QListWidget*>(ViewOf(f).NativeWidget(*f.rooms));
  ASSERT_NE(list, nullptr);
  // The short pump lets any queued focus handling run before checking that nothing was chosen.
  list->setFocus();
  P().Pump(10);
  EXPECT_TRUE(f.clicks.empty()) << "taking the focus chooses nothing";
  EXPECT_EQ(f.rooms->ListIndex(), -1);

  f.rooms->AddItem("西风");
  // Index 1 inserts rather than appends, giving 东风, 北风, 南风, 西风, so the appended 西风 ends up at row
  // 3.
  f.rooms->AddItem("北风", 1);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(1)->text(), QString("北风"));
  EXPECT_EQ(list->item(3)->text(), QString("西风"));

  // Choosing from code raises one Click (2), and the user's row change raises one more (3), with
  // neither echoed back through the other side.
  f.rooms->SetListIndex(2);
  EXPECT_EQ(list->currentRow(), 2);
  list->setCurrentRow(3);  // as the user's click does
  EXPECT_EQ(f.rooms->ListIndex(), 3);
  EXPECT_EQ(f.clicks, (std::vector<int>{2, 3})) << "one Click each, no echo";

  // Removing row 0 shifts the chosen row 3 down to 2. Neither this nor Clear raises Click, as the
  // unchanged count shows.
  f.rooms->RemoveItem(0);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentRow(), 2);
  f.rooms->Clear();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(f.clicks.size(), 2u);

  f.rooms->SetVisible(false);
  EXPECT_TRUE(list->isHidden());
}

TEST_F(QtTest, WindowFollowsTheFormAndTheUsersMinimiseReachesTheModel) {
  class Dialog : public plat::Form {
   public:
    Dialog() : plat::Form("Dialog") {
      SetCaption("设置");
      Move(150 * kTw, 90 * kTw, 240 * kTw, 120 * kTw);
      // Every Resize records the window state at that moment, so a user's minimise shows up here
      // as 1.
      OnResize = [this] { resizes.push_back(WindowState()); };
    }
    std::vector<int> resizes;
  };
  Dialog& f = plat::TheForm<Dialog>();
  f.Show();
  QWidget* w = WindowOf(f);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QString("设置"));
  // The twips geometry arrives as whole pixels. The default border style gives a frameless window.
  EXPECT_EQ(w->geometry(), QRect(150, 90, 240, 120));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);

  // The window system reports every move; our own must not come back into the model, the
  // user's must.
  f.SetLeft(170 * kTw);
  // Two quick moves from code; after the pump the model still holds the last one, so the window
  // system's report of the first move was not fed back. The move by w->move that follows stands
  // for the user's and must reach the model in twips.
  f.SetLeft(190 * kTw);
  P().Pump(10);
  EXPECT_EQ(f.Left(), 190 * kTw);
  EXPECT_EQ(w->pos(), QPoint(190, 90));
  w->move(300, 200);
  P().Pump(10);
  EXPECT_EQ(f.Left(), 300 * kTw);
  EXPECT_EQ(f.Top(), 200 * kTw);

  // Border style 1 brings the frame back, and the window is still shown afterwards.
  f.SetBorderStyle(1);
  EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->isVisible());
  f.SetCaption("设置 2");
  EXPECT_EQ(w->windowTitle(), QString("设置 2"));

  // Minimising from the window side sets WindowState to 1 and raises exactly one Resize.
  w->setWindowState(Qt::WindowMinimized);  // as the window manager reports the user's click
  EXPECT_EQ(f.WindowState(), 1);
  EXPECT_EQ(f.resizes, std::vector<int>{1});

  f.SetWindowState(0);
  EXPECT_FALSE(w->isMinimized());
  f.Hide();
  EXPECT_FALSE(w->isVisible());
}

// A window manager raises the table window on every click in it: the other windows must be
// transient for it to stay over it, and a side window that shows leaves the keyboard where
// it was. A window made to stay on top, or to stop, is never taken off the screen for it:
// shown anew, it would get a new native window under a window manager, and the side windows
// would stay transient for the one that is gone.
TEST_F(QtTest, SideWindowsStandOverTheTableWindowAndLeaveItTheKeyboard) {
  struct Table : plat::Form {
    Table() : plat::Form("Table") { Move(0, 0, 400 * kTw, 300 * kTw); }
  };
  struct Side : plat::Form {
    Side() : plat::Form("Side") { Move(100 * kTw, 100 * kTw, 120 * kTw, 80 * kTw); }
  };
  // Counts Hide events, so the test can see whether a window was taken off the screen while its
  // stay-on-top or stacking changed.
  struct HideCount : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide) ++hides;
      return false;
    }
  };
  Table& table = plat::TheForm<Table>();
  // The table is shown first, so the side window has a table window to be transient for when it
  // maps.
  table.Show();
  QWidget* tw = WindowOf(table);
  Side& side = plat::TheForm<Side>();
  side.Show();
  QWidget* sw = WindowOf(side);
  ASSERT_NE(sw->windowHandle(), nullptr);
  EXPECT_EQ(sw->windowType(), Qt::Dialog);
  EXPECT_EQ(sw->windowHandle()->transientParent(), tw->windowHandle());
  EXPECT_EQ(tw->windowType(), Qt::Window);
  // What tells the window system to give it no focus as it maps (the offscreen platform
  // activates every window it shows, so the focus itself cannot be watched here).
  EXPECT_TRUE(sw->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(tw->testAttribute(Qt::WA_ShowWithoutActivating));

  // The filters are installed only after both windows are shown, so only hides caused by the calls
  // below are counted.
  HideCount tableHides;
  HideCount sideHides;
  tw->installEventFilter(&tableHides);
  sw->installEventFilter(&sideHides);
  side.SetTopMost(true);
  EXPECT_TRUE(sw->windowFlags() & Qt::WindowStaysOnTopHint);
  table.SetTopMost(true);  // the table's way to come in front of the other programs
  table.SetTopMost(false);
  EXPECT_FALSE(tw->windowFlags() & Qt::WindowStaysOnTopHint);
  // Sending the side window back also clears its stay-on-top. Through all these changes neither
  // window is hidden, and the side window keeps the same transient parent.
  side.SendToBack();
  EXPECT_FALSE(side.TopMost());
  EXPECT_FALSE(sw->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(tableHides.hides, 0);
  EXPECT_EQ(sideHides.hides, 0);
  EXPECT_EQ(sw->windowHandle()->transientParent(), tw->windowHandle());
  EXPECT_TRUE(sw->isVisible());
}

}  // namespace
