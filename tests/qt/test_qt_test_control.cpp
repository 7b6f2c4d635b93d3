// The test control channel: a program started with TARMJ_TEST_CONTROL takes commands on
// that socket from its event loop; `shot` saves the table as shown, with the windows over
// it where they stand, at their opacity.
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/exit_dialogs.h"
#include "net/rings.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "platform/qt/qt_test_control.h"
#include "platform/system.h"
#include "qt_fixture.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/temp_dir.h"
#include "table/form_layout.h"
#include "table/table_canvas.h"
#include "wiring/program_state.h"

namespace {

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.data(), std::min(path.size(), sizeof a.sun_path - 1));
  return a;
}

// A datagram socket bound at path (and left there when closed, as a crashed program leaves
// it).
plat::UniqueFd BoundSocket(const std::string& path) {
  plat::UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const sockaddr_un a = AddressOf(path);
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return {};
  return fd;
}

bool SendTo(const std::string& path, const std::string& text) {
  plat::UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const sockaddr_un a = AddressOf(path);
  return sendto(fd.Get(), text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&a),
                sizeof a) == static_cast<ssize_t>(text.size());
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue()) <=
         12;
}

class QtTestControlChannel : public QtTest {
 protected:
  void SetUp() override {
    setenv("TARMJ_TEST_CONTROL", Control().c_str(), 1);
    // Not made yet: the first shot makes it.
    setenv("TARMJ_TEST_SHOTS", Shots().c_str(), 1);
    QtTest::SetUp();
  }
  void TearDown() override {
    QtTest::TearDown();
    unsetenv("TARMJ_TEST_CONTROL");
    unsetenv("TARMJ_TEST_SHOTS");
  }

  std::string Control() const { return tmp.File("control"); }
  std::string Shots() const { return tmp.File("shots/e2e"); }
  std::string ShotFile(const std::string& name) const { return Shots() + "/" + name + ".png"; }

  // The table at full scale as a hand finds it: the felt, every wall tile's back.
  MainFormT& ShowTable() {
    InitProgramState();
    g_scaleX = g_scaleY = 1.0f;
    InitGifTables();
    InitFormLayout();
    InitFormLayout2();
    ClearDesk();
    for (int side = 0; side <= 3; ++side) {
      for (int k = 0; k < 36; ++k)
        ShowPaiPicture(static_cast<Integer>(36 * side + k), static_cast<Integer>(8 + 36 * side));
    }
    MainFormT& f = MainForm();
    const double tw = plat::kTwipsPerPixel;
    f.Move(0, 0, 1024 * tw, 768 * tw);
    f.Pic1.Move(0, 0, 1024 * tw, 768 * tw);
    f.Show();
    P().Pump(30);
    return f;
  }

  // Sends a command and pumps until the shot it asks for is there.
  QImage Shoot(const std::string& name) {
    EXPECT_TRUE(SendTo(Control(), "shot " + name));
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(ShotFile(name)); }, 5000))
        << "no " << ShotFile(name);
    return QImage(QString::fromStdString(ShotFile(name)));
  }

  TempDir tmp{"tarmj-qt-control"};
};

TEST_F(QtTestControlChannel, ShotSavesTheTableAsShown) {
  MainFormT& f = ShowTable();
  const QImage shot = Shoot("table");
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), QSize(1024, 768));

  const plat::QtPictureData* felt = plat::QtPicture(f.Pic1.GetPicture());
  ASSERT_NE(felt, nullptr);
  const QPoint middle(1024 / 2 - 20, 768 / 2 - 50);
  EXPECT_TRUE(Near(shot.pixelColor(middle), felt->Image().pixelColor(middle)))
      << shot.pixelColor(middle).name().toStdString();
  // The front tile of the own wall, as its picture shows it.
  const plat::Image& tile = f.MJ_Image(1);
  const QRect r = plat::SnapRect(tile.AbsoluteRectPx());
  const plat::QtPictureData* back = plat::QtPicture(tile.GetPicture());
  ASSERT_NE(back, nullptr);
  const QImage& shown = tile.Stretch() ? back->Scaled(r.size()) : back->Image();
  const QPoint inside(r.width() / 2, r.height() / 2);
  EXPECT_TRUE(Near(shot.pixelColor(r.topLeft() + inside), shown.pixelColor(inside)));
}

TEST_F(QtTestControlChannel, ShotPaintsADialogInWhereItStands) {
  MainFormT& f = ShowTable();
  const double tw = plat::kTwipsPerPixel;
  // Off the screen's corner, so that screen and window positions differ.
  const QPoint origin(30, 20);
  f.Move(origin.x() * tw, origin.y() * tw, f.Width(), f.Height());
  g_bPlaying = -1;
  frmExit& dialog = plat::TheForm<frmExit>();
  const QPoint at(200, 150);  // in the main window
  dialog.Move((origin.x() + at.x()) * tw, (origin.y() + at.y()) * tw, dialog.Width(),
              dialog.Height());
  dialog.Show();
  P().Pump(30);
  const QImage look = WindowOf(dialog)->grab().toImage();
  ASSERT_EQ(look.size(), QSize(300, 180));

  const QImage shot = Shoot("exit");
  ASSERT_EQ(shot.size(), QSize(1024, 768));
  const QImage table = WindowOf(MainForm())->grab().toImage();
  // The dialog is translucent: the table shows through it as much as its opacity lets.
  const double alpha = dialog.Opacity() / 255.0;
  EXPECT_LT(alpha, 1.0);
  const auto through = [alpha](QColor under, QColor over) {
    const auto mix = [alpha](int u, int o) { return static_cast<int>(u + (o - u) * alpha + 0.5); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
  };
  int wrong = 0, differing = 0;
  QPoint firstWrong;
  for (int y = 5; y < look.height(); y += 20) {
    for (int x = 5; x < look.width(); x += 20) {
      const QPoint p(x, y);
      const QColor want = through(table.pixelColor(at + p), look.pixelColor(p));
      if (!Near(shot.pixelColor(at + p), want) && wrong++ == 0) firstWrong = p;
      if (table.pixelColor(at + p) != look.pixelColor(p)) ++differing;
    }
  }
  EXPECT_EQ(wrong, 0) << "the dialog's pixel at " << firstWrong.x() << "," << firstWrong.y()
                      << " and others";
  EXPECT_GT(differing, 20) << "the dialog would not be told from the table";
  // Beside the dialog the table shows.
  EXPECT_EQ(shot.pixelColor(at + QPoint(look.width() + 10, 10)),
            table.pixelColor(at + QPoint(look.width() + 10, 10)));
}

TEST_F(QtTestControlChannel, CommandsWaitForTheLoopNotForASleep) {
  ShowTable();
  ASSERT_TRUE(SendTo(Control(), "shot later"));
  P().Sleep(300);
  EXPECT_FALSE(std::filesystem::exists(ShotFile("later")));
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(ShotFile("later")); }, 5000));
}

// A command sent after frames acts on what they show, however long the program takes to
// handle them: it waits while a frame waits in the receive ring, and the commands keep
// their order.
TEST_F(QtTestControlChannel, CommandsWaitForTheFramesReceivedBeforeThem) {
  ShowTable();
  HoldTestCommandsForReceivedFrames();
  const std::vector<Byte> frame(kFrameSize);
  AppendToRecvRing(frame.data(), frame.size());
  ASSERT_TRUE(SendTo(Control(), "shot first"));
  ASSERT_TRUE(SendTo(Control(), "shot second"));
  P().Pump(300);
  EXPECT_FALSE(std::filesystem::exists(ShotFile("first")));
  // The receive task takes the frame.
  g_recvRead = g_recvWrite;
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(ShotFile("second")); }, 5000));
  ASSERT_TRUE(std::filesystem::exists(ShotFile("first")));
  EXPECT_LE(std::filesystem::last_write_time(ShotFile("first")),
            std::filesystem::last_write_time(ShotFile("second")));
  P().HoldTestCommandsWhile(nullptr);
  ResetNetBuffers();
}

TEST_F(QtTestControlChannel, WhatIsNoCommandIsReportedAndTheChannelGoesOn) {
  ShowTable();
  struct Case {
    const char* command;
    const char* reported;
  };
  const Case cases[] = {
      {"frobnicate now", "unknown command 'frobnicate now'"},
      {"", "unknown command ''"},
      {"shot", "not a plain file name: ''"},
      {"shot ../outside", "not a plain file name: '../outside'"},
      {"shot .hidden", "not a plain file name: '.hidden'"},
      {"shot a/b", "not a plain file name: 'a/b'"},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases)
    ASSERT_TRUE(SendTo(Control(), c.command)) << c.command;
  const QImage shot = Shoot("after");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(shot.isNull());
  for (const Case& c : cases)
    EXPECT_NE(err.find(c.reported), std::string::npos) << c.reported << " in\n" << err;
  EXPECT_FALSE(std::filesystem::exists(tmp.File("shots/outside.png")));
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Shots()))
    ++files;
  EXPECT_EQ(files, 1);
}

// Whatever the umask the program runs under, no other local user can drive it: the socket
// is made readable and writable by its owner only.
TEST_F(QtTest, TheControlSocketIsItsOwnersAloneWhateverTheUmask) {
  TempDir tmp{"tarmj-qt-control"};
  const std::string path = tmp.File("control");
  for (const mode_t mask : {0000, 0002, 0022, 0077, 0277}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    const mode_t before = umask(mask);
    const plat::QtTestControl control(P(), path);
    umask(before);
    ASSERT_TRUE(control.Bound());
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(S_IRUSR | S_IWUSR));
  }
}

// What may already be at the control path when the program starts; prepare returns a
// socket to hold open meanwhile, when it makes a live one.
struct PathCase {
  const char* name;
  plat::UniqueFd (*prepare)(const TempDir& tmp, const std::string& path);
  bool binds;
};

class QtTestControlPath : public QtTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  TempDir tmp{"tarmj-qt-control"};
};

TEST_P(QtTestControlPath, OnlyAStaleSocketOfOurOwnIsReplaced) {
  const PathCase& c = GetParam();
  const std::string path = tmp.File("control");
  const plat::UniqueFd held = c.prepare(tmp, path);
  struct stat before {};
  const bool existed = lstat(path.c_str(), &before) == 0;

  testing::internal::CaptureStderr();
  auto control = std::make_unique<plat::QtTestControl>(P(), path);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(control->Bound(), c.binds);
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st) == 0, existed || c.binds);
  if (c.binds) {
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_TRUE(err.empty()) << err;
  } else {
    EXPECT_NE(err.find("cannot bind " + path), std::string::npos) << err;
    // Left exactly as it was, and nothing made where a link points.
    EXPECT_EQ(st.st_ino, before.st_ino);
    EXPECT_EQ(st.st_mode, before.st_mode);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("elsewhere")));
  }

  control.reset();
  const bool left = lstat(path.c_str(), &st) == 0;
  EXPECT_EQ(left, !c.binds) << "the channel removes its own socket and nothing else";
}

INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, QtTestControlPath,
    ::testing::Values(PathCase{"Nothing",
                               [](const TempDir&, const std::string&) { return plat::UniqueFd(); },
                               true},
                      PathCase{"StaleSocket",
                               [](const TempDir&, const std::string& path) {
                                 BoundSocket(
                                     path);  // closed at once: the file stays, nobody holds it
                                 return plat::UniqueFd();
                               },
                               true},
                      PathCase{"SymbolicLink",
                               [](const TempDir& tmp, const std::string& path) {
                                 EXPECT_EQ(symlink(tmp.File("elsewhere").c_str(), path.c_str()), 0);
                                 return plat::UniqueFd();
                               },
                               false},
                      PathCase{"File",
                               [](const TempDir&, const std::string& path) {
                                 std::ofstream(path) << "x";
                                 return plat::UniqueFd();
                               },
                               false},
                      PathCase{"LiveSocket",
                               [](const TempDir&, const std::string& path) {
                                 plat::UniqueFd live = BoundSocket(path);
                                 EXPECT_TRUE(live.Valid());
                                 return live;
                               },
                               false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
