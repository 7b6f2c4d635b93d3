// The test control channel: binding its socket, reading commands, and the commands.
#include "platform/qt/qt_test_control.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_view.h"

namespace plat {

namespace {

// Longer datagrams are no command of ours; they are reported and dropped whole.
constexpr std::size_t kMaxCommand = 4096;
// How long a command waits before it looks whether the program holds it, and between looks
// while it does: a fraction of the program's 50 ms tick, and a later turn of the event loop
// than the one that read it, which takes in the frames that arrived with it.
constexpr Ms kLookAgainMs = 10;
// Read and written by the user the program runs as, and by nobody else.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

void Report(const std::string& what) {
  std::fprintf(stderr, "tarmj: test control: %s\n", what.c_str());
}

// ---------------------------------------------------------------- shot

// The program's first window, the one start-up loads before any other.
QWidget* MainWindow() {
  const QtFormView* table = QtFormView::TableView();
  return table ? table->Window() : nullptr;
}

// The order in which windows stand over each other, bottom first: window systems keep
// windows that stay on top over the others, a modal dialog over those, pop-ups and tool
// tips over everything, and the active window over its equals.
int Layer(const QWidget& w) {
  if (w.windowType() == Qt::Popup || w.windowType() == Qt::ToolTip) return 3;
  if (w.isModal()) return 2;
  if (w.windowFlags() & Qt::WindowStaysOnTopHint) return 1;
  return 0;
}

std::vector<QWidget*> WindowsOver(const QWidget* main) {
  std::vector<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == main || !w->isVisible() || w->isMinimized() || w->windowType() == Qt::Desktop) {
      continue;
    }
    windows.push_back(w);
  }
  // The list of windows is kept in creation order; the widget list has no order at all.
  const QWindowList created = QGuiApplication::topLevelWindows();
  auto createdAt = [&](const QWidget* w) { return created.indexOf(w->windowHandle()); };
  const QWidget* active = QApplication::activeWindow();
  std::stable_sort(windows.begin(), windows.end(), [&](const QWidget* a, const QWidget* b) {
    if (Layer(*a) != Layer(*b)) return Layer(*a) < Layer(*b);
    if ((a == active) != (b == active)) return b == active;
    return createdAt(a) < createdAt(b);
  });
  return windows;
}

// A name that stays a file in the shots folder: no path, no hidden file.
bool PlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '.' || ch == '_' || ch == '-';
  });
}

void Shot(std::string_view argument) {
  const std::string name(argument);
  if (!PlainFileName(name)) {
    Report("shot: not a plain file name: '" + name + "' (ignored)");
    return;
  }
  const char* folder = std::getenv("TARMJ_TEST_SHOTS");
  if (folder == nullptr || *folder == '\0') {
    Report("shot " + name + ": TARMJ_TEST_SHOTS names no folder (ignored)");
    return;
  }
  QWidget* main = MainWindow();
  if (main == nullptr || !main->isVisible() || main->isMinimized()) {
    Report("shot " + name + ": the main window is not shown (ignored)");
    return;
  }
  const QImage canvas = ScreenShot(*main);
  const QString dir = QString::fromLocal8Bit(folder);
  if (!QDir().mkpath(dir)) {
    Report("shot " + name + ": cannot make " + std::string(folder));
    return;
  }
  // Whoever waits for the file never sees half a picture.
  QSaveFile file(dir + "/" + QString::fromStdString(name) + ".png");
  if (!file.open(QIODevice::WriteOnly) || !canvas.save(&file, "PNG") || !file.commit()) {
    Report("shot " + name + ": cannot write " + file.fileName().toStdString() + ": " +
           file.errorString().toStdString());
  }
}

// ---------------------------------------------------------------- the pointer

// The words of an argument, split at blanks.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return words;
    s.remove_prefix(first);
    const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
    words.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
}

bool Number(std::string_view word, int& value) {
  const char* end = word.data() + word.size();
  const auto [at, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && at == end;
}

// The main window, shown, or nullptr with the reason reported.
QWidget* ShownMainWindow(std::string_view command) {
  QWidget* main = MainWindow();
  if (main == nullptr || !main->isVisible() || main->isMinimized() ||
      main->windowHandle() == nullptr) {
    Report(std::string(command) + ": the main window is not shown (ignored)");
    return nullptr;
  }
  return main;
}

// X Y in pixels of the main window's client area, the picture a shot saves.
bool PointIn(const QWidget& main, std::string_view x, std::string_view y, QPoint& at) {
  int px = 0;
  int py = 0;
  if (!Number(x, px) || !Number(y, py)) return false;
  at = QPoint(px, py);
  return main.rect().contains(at);
}

// Where a point of the main window lies: in the topmost of the program's windows that a shot
// paints over it there, or in the main window itself; at that window's own pixels.
struct Aim {
  QWidget* window;
  QPoint local;
};

// The window under the point, open to a person's pointer, or nothing with the reason
// reported: while a modal window is up the window system gives the others no input.
std::optional<Aim> AimAt(std::string_view command, QWidget& main, QPoint at) {
  Aim aim{&main, at};
  const QPoint origin = main.geometry().topLeft();
  const std::vector<QWidget*> over = WindowsOver(&main);
  for (auto it = over.rbegin(); it != over.rend(); ++it) {
    QWidget* w = *it;
    // A tip shows over everything and takes no pointer.
    if (w->windowType() == Qt::ToolTip || w->windowHandle() == nullptr) continue;
    if (!w->geometry().contains(origin + at)) continue;
    // A shaped window (a speech bubble) takes the pointer only inside its shape, as the
    // window system hands it over; around it the pointer reaches what lies below.
    const QPoint local = origin + at - w->geometry().topLeft();
    if (!w->mask().isEmpty() && !w->mask().contains(local)) continue;
    aim = {w, local};
    break;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != aim.window && !modal->isAncestorOf(aim.window)) {
    Report(std::string(command) + ": a modal window keeps the pointer from " +
           (aim.window == &main ? "the main window" : "the window there") + " (ignored)");
    return std::nullopt;
  }
  return aim;
}

// Where the commands last left the pointer. Kept on the window itself, so that a new
// window starts with the pointer somewhere else.
constexpr char kPointerAt[] = "tarmjTestPointerAt";

// The event goes to the window as the window system hands it over, not to the widget that
// paints the table: Qt picks the widget under the point (a native list box included), and
// the view maps it onto the form's controls.
void SendMouse(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  const QPointF local(at);
  QMouseEvent e(type, local, local, QPointF(window.mapToGlobal(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(window.windowHandle(), &e);
  window.setProperty(kPointerAt, at);
}

void PointerTo(QWidget& window, QPoint at) {
  const QVariant was = window.property(kPointerAt);
  if (was.isValid() && was.toPoint() == at) return;  // no move where the pointer did not move
  SendMouse(window, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void MovePointer(std::string_view argument) {
  const std::vector<std::string_view> words = Words(argument);
  QWidget* main = ShownMainWindow("move");
  if (main == nullptr) return;
  QPoint at;
  if (words.size() != 2 || !PointIn(*main, words[0], words[1], at)) {
    Report("move: write move X Y, a point in the main window: '" + std::string(argument) +
           "' (ignored)");
    return;
  }
  if (const std::optional<Aim> aim = AimAt("move", *main, at)) PointerTo(*aim->window, aim->local);
}

// The pointer goes there first, as a person's hand takes it there; then the window under it
// becomes the active one, as a click makes it, and the button goes down and up (a double
// click: down, up, the window system's double click, up). A handler may close the window or
// open a modal one on the way: what is left of the gesture is then dropped.
void PointerGesture(std::string_view command, QWidget& main, QPoint at, Qt::MouseButton button,
                    bool twice) {
  std::optional<Aim> aim = AimAt(command, main, at);
  if (!aim) return;
  const QPointer<QWidget> window(aim->window);
  PointerTo(*window, aim->local);
  if (window.isNull() || !window->isVisible()) return;
  aim = AimAt(command, main, at);
  if (!aim || aim->window != window) return;
  if (QApplication::activeWindow() != window) window->activateWindow();
  SendMouse(*window, QEvent::MouseButtonPress, aim->local, button, button);
  if (window.isNull() || window->windowHandle() == nullptr) return;
  SendMouse(*window, QEvent::MouseButtonRelease, aim->local, button, Qt::NoButton);
  if (!twice || window.isNull() || !window->isVisible()) return;
  // Where the double click goes, its release goes too: Qt hands a release on only to a
  // widget that a press reached, and a double click sent on its own is no press to it.
  QWidget* target = window->childAt(aim->local);
  if (target == nullptr) target = window;
  const QPointer<QWidget> pressed(target);
  SendMouse(*window, QEvent::MouseButtonDblClick, aim->local, button, button);
  if (pressed.isNull() || !pressed->isVisible()) return;
  const QPointF local(pressed->mapFrom(window, aim->local));
  QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(aim->local),
                      QPointF(window->mapToGlobal(aim->local)), button, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(pressed, &release);
}

// Two clicks are two clicks, never a double click.
void ClickPointer(std::string_view argument) {
  const std::vector<std::string_view> words = Words(argument);
  QWidget* main = ShownMainWindow("click");
  if (main == nullptr) return;
  QPoint at;
  Qt::MouseButton button = Qt::LeftButton;
  bool understood =
      (words.size() == 2 || words.size() == 3) && PointIn(*main, words[0], words[1], at);
  if (understood && words.size() == 3) {
    if (words[2] == "right") {
      button = Qt::RightButton;
    } else {
      understood = words[2] == "left";
    }
  }
  if (!understood) {
    Report("click: write click X Y [left|right], a point in the main window: '" +
           std::string(argument) + "' (ignored)");
    return;
  }
  PointerGesture("click", *main, at, button, false);
}

void DoubleClickPointer(std::string_view argument) {
  const std::vector<std::string_view> words = Words(argument);
  QWidget* main = ShownMainWindow("dblclick");
  if (main == nullptr) return;
  QPoint at;
  if (words.size() != 2 || !PointIn(*main, words[0], words[1], at)) {
    Report("dblclick: write dblclick X Y, a point in the main window: '" + std::string(argument) +
           "' (ignored)");
    return;
  }
  PointerGesture("dblclick", *main, at, Qt::LeftButton, true);
}

// ---------------------------------------------------------------- the keyboard

// The window that has the keyboard: a modal one, else the program's active window, else the
// main window; nullptr with the reason reported when none is shown.
QWidget* KeyboardWindow(std::string_view command) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  // A display without a window manager activates every window it shows, one that never
  // takes the keyboard (a player's card) included: the keys stay where they were.
  if (active != nullptr && active->isVisible() && active->windowHandle() != nullptr &&
      !active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
    return active;
  return ShownMainWindow(command);
}

// A key goes to the window as the window system hands it over: Qt gives it to the window's
// focused widget, or to the window itself when none has the focus.
void SendKey(QWidget& window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
  QKeyEvent e(type, key, modifiers, text);
  QCoreApplication::sendEvent(window.windowHandle(), &e);
}

void PressAndRelease(QWidget& window, int key, Qt::KeyboardModifiers modifiers,
                     const QString& text) {
  const QPointer<QWidget> alive(&window);
  SendKey(window, QEvent::KeyPress, key, modifiers, text);
  // A handler may close the window on the way; its release goes nowhere then.
  if (alive.isNull() || alive->windowHandle() == nullptr) return;
  SendKey(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

struct NamedKey {
  std::string_view name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, ""},
    {"Shift", Qt::Key_Shift, Qt::ShiftModifier, ""},
};

// A named key, F1 to F12, or a letter or digit (a letter as typed without Shift).
bool KeyNamed(std::string_view name, int& key, Qt::KeyboardModifiers& modifiers, QString& text) {
  modifiers = Qt::NoModifier;
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) {
      key = k.key;
      modifiers = k.modifiers;
      text = QString::fromLatin1(k.text);
      return true;
    }
  }
  if (name.size() == 1) {
    const char ch = name[0];
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      key = Qt::Key_A + ((ch | 0x20) - 'a');
      text = QChar(ch | 0x20);
      return true;
    }
    if (ch >= '0' && ch <= '9') {
      key = Qt::Key_0 + (ch - '0');
      text = QChar(ch);
      return true;
    }
  }
  int f = 0;
  if (name.size() >= 2 && name[0] == 'F' && Number(name.substr(1), f) && f >= 1 && f <= 12 &&
      name[1] != '0' && name[1] != '+') {
    key = Qt::Key_F1 + (f - 1);
    text.clear();
    return true;
  }
  return false;
}

void PressKey(std::string_view argument) {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  if (!KeyNamed(argument, key, modifiers, text)) {
    Report(
        "key: write key NAME: Enter, Backspace, Esc, Alt, Shift, F1 to F12, a letter or a "
        "digit: '" +
        std::string(argument) + "' (ignored)");
    return;
  }
  if (QWidget* window = KeyboardWindow("key")) PressAndRelease(*window, key, modifiers, text);
}

// Text an input method has composed goes to the focused widget at once, as its commit.
void Commit(QWidget& window, const QString& text) {
  QWidget* focus = window.focusWidget();
  if (focus == nullptr || !focus->testAttribute(Qt::WA_InputMethodEnabled)) {
    Report("type: nothing there takes text: '" + text.toStdString() + "' (ignored)");
    return;
  }
  QInputMethodEvent e;
  e.setCommitString(text);
  QCoreApplication::sendEvent(focus, &e);
}

// Letters, digits, the blank and the other signs of the keyboard come as their keys; any
// other character through the input method, a run of them as one commit.
void TypeText(std::string_view argument) {
  const QString text = QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size()));
  const bool control = std::any_of(text.begin(), text.end(), [](QChar ch) {
    return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
  });
  if (text.isEmpty() || control) {
    Report("type: write type TEXT, without control characters: '" + std::string(argument) +
           "' (ignored)");
    return;
  }
  QWidget* window = KeyboardWindow("type");
  if (window == nullptr) return;
  const QPointer<QWidget> alive(window);
  QString composed;
  for (const QChar ch : text) {
    if (alive.isNull()) return;
    const char16_t u = ch.unicode();
    if (u >= 0x80) {
      composed += ch;
      continue;
    }
    if (!composed.isEmpty()) Commit(*window, composed);
    composed.clear();
    const bool capital = u >= 'A' && u <= 'Z';
    const int key = u >= 'a' && u <= 'z' ? u - 0x20 : u;  // Qt's keys are the signs' codes
    if (!alive.isNull())
      PressAndRelease(*window, key, capital ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
  }
  if (!composed.isEmpty() && !alive.isNull()) Commit(*window, composed);
}

// ---------------------------------------------------------------- commands

// One entry per command: its first word and what runs it with the rest of the line.
struct Command {
  std::string_view name;
  void (*run)(std::string_view argument);
};

constexpr Command kCommands[] = {
    {"shot", Shot},          {"move", MovePointer},
    {"click", ClickPointer}, {"dblclick", DoubleClickPointer},
    {"key", PressKey},       {"type", TypeText},
};

std::string_view Trimmed(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

void RunCommand(const std::string& line) {
  const std::string_view text = Trimmed(line);
  const std::size_t blank = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, blank);
  const std::string_view argument =
      blank == std::string_view::npos ? std::string_view() : Trimmed(text.substr(blank));
  for (const Command& c : kCommands) {
    if (c.name == word) {
      c.run(argument);
      return;
    }
  }
  Report("unknown command '" + std::string(text) + "' (ignored)");
}

// ---------------------------------------------------------------- the socket

struct Address {
  sockaddr_un addr{};
  socklen_t length = 0;
};

bool AddressFor(const std::string& path, Address& a) {
  if (path.empty() || path.size() >= sizeof a.addr.sun_path) return false;
  a.addr.sun_family = AF_UNIX;
  std::memcpy(a.addr.sun_path, path.data(), path.size());
  a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return true;
}

// True when a socket file at the address is held by nobody: a client that died left it.
bool Stale(const Address& a) {
  UniqueFd probe(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!probe.Valid()) return false;
  return connect(probe.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0 &&
         errno == ECONNREFUSED;
}

}  // namespace

QImage ScreenShot(QWidget& main) {
  // Painted afresh from the model, as the next repaint would show it, native widgets
  // included.
  QImage canvas = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QPainter painter(&canvas);
  const QPoint origin = main.geometry().topLeft();
  for (QWidget* w : WindowsOver(&main)) {
    // As the window system shows it: nothing outside its shape, at its opacity.
    const QPoint at = w->geometry().topLeft() - origin;
    painter.save();
    painter.setOpacity(w->windowOpacity());
    if (!w->mask().isEmpty()) painter.setClipRegion(w->mask().translated(at));
    painter.drawPixmap(at, w->grab());
    painter.restore();
  }
  return canvas;
}

std::unique_ptr<QtTestControl> QtTestControl::FromEnvironment(Platform& platform) {
  const char* path = std::getenv("TARMJ_TEST_CONTROL");
  if (path == nullptr || *path == '\0') return nullptr;
  return std::make_unique<QtTestControl>(platform, path);
}

QtTestControl::QtTestControl(Platform& platform, std::string path)
    : platform_(platform), path_(std::move(path)) {
  std::string problem;
  if (!Bind(&problem)) {
    fd_.Reset();
    Report("cannot bind " + path_ + ": " + problem);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_.Get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { ReadPending(); });
}

QtTestControl::~QtTestControl() {
  notifier_.reset();  // before the socket it watches
  if (!fd_.Valid()) return;
  fd_.Reset();
  // Only the socket we made: the path may have been taken over by something else since.
  struct stat st {};
  if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == device_ &&
      st.st_ino == inode_) {
    unlink(path_.c_str());
  }
}

bool QtTestControl::Bind(std::string* problem) {
  Address a;
  if (!AddressFor(path_, a)) {
    *problem = "not a usable socket path";
    return false;
  }
  // bind() itself would not follow a symbolic link, but replacing a stale socket must not
  // remove anything but a socket of our own either.
  struct stat st {};
  if (lstat(path_.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      *problem = "a symbolic link is there";
      return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
      *problem = "something other than a socket is there";
      return false;
    }
    if (st.st_uid != geteuid() || !Stale(a)) {
      *problem = "another program's socket is there";
      return false;
    }
    if (unlink(path_.c_str()) != 0 && errno != ENOENT) {
      *problem = std::string("the stale socket cannot be removed: ") + std::strerror(errno);
      return false;
    }
  }
  // Mended: the socket took the umask, so that under umask 000 any local user could drive
  // the program; it is its owner's alone now. The mode a socket has before bind() is the
  // most its file gets, so at no moment does the file let anyone else in.
  fd_ = UniqueFd(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd_.Valid() || fchmod(fd_.Get(), kOwnerOnly) != 0 ||
      bind(fd_.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0) {
    *problem = std::strerror(errno);
    return false;
  }
  // A system that made the file from the umask alone is refused rather than left open.
  struct stat made {};
  if (lstat(path_.c_str(), &made) != 0 || (made.st_mode & 077) != 0) {
    *problem = "the socket cannot be kept to its owner";
    unlink(path_.c_str());
    return false;
  }
  device_ = made.st_dev;
  inode_ = made.st_ino;
  // What the umask took from the owner himself is given back.
  if ((made.st_mode & 07777) != kOwnerOnly && chmod(path_.c_str(), kOwnerOnly) != 0) {
    *problem = std::string("the socket's mode cannot be set: ") + std::strerror(errno);
    unlink(path_.c_str());
    return false;
  }
  return true;
}

void QtTestControl::RunFirstWaiting(Platform& platform, const std::shared_ptr<Waiting>& waiting) {
  if (waiting->commands.empty()) {
    waiting->due = false;
    return;
  }
  const Ms now = platform.Now();
  const Ms settled = waiting->commands.front().readAt + kLookAgainMs;
  Ms next = now;
  if (now < settled) {
    next = settled;
  } else if (platform.TestCommandsHeld()) {
    next = now + kLookAgainMs;
  } else {
    const std::string line = std::move(waiting->commands.front().line);
    waiting->commands.pop_front();
    RunCommand(line);
  }
  platform.Loop().Post(next, [&platform, waiting] { RunFirstWaiting(platform, waiting); });
}

void QtTestControl::ReadPending() {
  for (;;) {
    char buffer[kMaxCommand];
    const ssize_t n = recv(fd_.Get(), buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nothing more waiting
    }
    if (static_cast<std::size_t>(n) > sizeof buffer) {
      Report("a command of " + std::to_string(n) + " bytes (ignored)");
      continue;
    }
    // Delivered by the loop, in order with the program's other events.
    waiting_->commands.push_back(
        {std::string(buffer, static_cast<std::size_t>(n)), platform_.Now()});
    if (!waiting_->due) {
      waiting_->due = true;
      platform_.Loop().Post(
          platform_.Now(), [&platform = platform_, w = waiting_] { RunFirstWaiting(platform, w); });
    }
  }
}

}  // namespace plat
