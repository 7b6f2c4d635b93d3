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
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_view.h"

namespace plat {

namespace {

// Longer datagrams are no command of ours; they are reported and dropped whole.
constexpr std::size_t kMaxCommand = 4096;

void Report(const std::string& what) {
  std::fprintf(stderr, "tarmj: test control: %s\n", what.c_str());
}

// ---------------------------------------------------------------- shot

// The program's first window, the one start-up loads before any other.
QWidget* MainWindow() {
  for (Form* f : FormRegistry::Instance().Forms()) {
    if (auto* view = dynamic_cast<QtFormView*>(f->View())) return view->Window();
  }
  return nullptr;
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
  // Painted afresh from the model, as the next repaint would show it, native widgets
  // included.
  QImage canvas = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&canvas);
    const QPoint origin = main->geometry().topLeft();
    for (QWidget* w : WindowsOver(main)) {
      painter.drawPixmap(w->geometry().topLeft() - origin, w->grab());
    }
  }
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

// ---------------------------------------------------------------- commands

// One entry per command: its first word and what runs it with the rest of the line.
struct Command {
  std::string_view name;
  void (*run)(std::string_view argument);
};

constexpr Command kCommands[] = {
    {"shot", Shot},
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
  fd_ = UniqueFd(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd_.Valid() || bind(fd_.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0) {
    *problem = std::strerror(errno);
    return false;
  }
  if (lstat(path_.c_str(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  return true;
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
    // Delivered by the loop, in order with the program's other events; what runs it does
    // not depend on this channel still being there.
    std::string line(buffer, static_cast<std::size_t>(n));
    platform_.Loop().Post(platform_.Now(), [line = std::move(line)] { RunCommand(line); });
  }
}

}  // namespace plat
