// The hall's window link through the Qt backend: messages to a bound form, replies, messages
// from us to the hall, and the end of the program.
#include <poll.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/window_link.h"
#include "qt_fixture.h"

namespace {

class Client : public plat::Form {
 public:
  Client() : plat::Form("Client") {
    SetCaption("麻将 client");
    WindowProc = [this](std::uint32_t msg, std::uint32_t w, std::uint32_t l) {
      received.push_back({msg, w, l});
      return msg + w + l;
    };
    EnableWindowLink();
  }
  std::vector<std::array<std::uint32_t, 3>> received;
};

class LinkTest : public QtTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    setenv("TARMJ_LINK_DIR", dir.path().toUtf8().constData(), 1);
    QtTest::SetUp();
    ASSERT_TRUE(hall.Bind("hall"));
  }
  void TearDown() override {
    QtTest::TearDown();
    hall.Unbind();
    unsetenv("TARMJ_LINK_DIR");
  }
  QTemporaryDir dir;
  plat::LinkEndpoint hall;
};

TEST_F(LinkTest, HallMessagesReachTheFormsWindowProcAndSendGetsItsResult) {
  Client& f = plat::TheForm<Client>();
  ASSERT_TRUE(plat::LinkWindowExists("麻将 client"));

  ASSERT_TRUE(hall.Post("麻将 client", 0x401, 7, 9));
  ASSERT_TRUE(PumpUntil([&] { return f.received.size() == 1; }, 5000));
  EXPECT_EQ(f.received[0], (std::array<std::uint32_t, 3>{0x401, 7, 9}));

  std::atomic<bool> done{false};
  std::optional<std::uint32_t> reply;
  std::thread sender([&] {
    reply = hall.Send("麻将 client", 0x402, 1, 2, 1000);
    done = true;
  });
  PumpUntil([&] { return done.load(); }, 400);
  sender.join();
  EXPECT_EQ(reply, std::optional<std::uint32_t>(0x405));

  f.SetCaption("麻将 client 2");
  EXPECT_FALSE(plat::LinkWindowExists("麻将 client"));
  EXPECT_TRUE(plat::LinkWindowExists("麻将 client 2")) << "re-bound under the new caption";
  plat::UnloadForm(f);
  EXPECT_FALSE(plat::LinkWindowExists("麻将 client 2"));
}

TEST_F(LinkTest, OurMessagesReachTheHallAndItsRepliesComeBack) {
  EXPECT_TRUE(P().WindowExists("hall"));
  EXPECT_FALSE(P().WindowExists("nobody"));
  EXPECT_FALSE(P().PostWindowMessage("nobody", 1, 0, 0));

  // The hall answers from another thread while we wait, with no form bound on our side.
  std::thread answerer([&] {
    pollfd p{hall.Fd(), POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return;
    for (const plat::LinkIncoming& in : hall.ReceivePending())
      hall.Reply(in, in.msg.wParam * 2);
  });
  EXPECT_EQ(P().SendWindowMessage("hall", 0x500, 21, 0), std::optional<std::uint32_t>(42));
  answerer.join();

  EXPECT_TRUE(P().PostWindowMessage("hall", 0x501, 3, 4));
  std::vector<plat::LinkIncoming> got = hall.ReceivePending();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg.message, 0x501u);
}

TEST_F(QtTest, EndingTheProgramRemovesItsWindowAtOnce) {
  // The death test's child runs this test again from the start: it must use the directory
  // the parent chose.
  std::unique_ptr<QTemporaryDir> dir;
  if (std::getenv("TARMJ_LINK_DIR") == nullptr) {
    dir = std::make_unique<QTemporaryDir>();
    setenv("TARMJ_LINK_DIR", dir->path().toUtf8().constData(), 1);
  }
  EXPECT_EXIT(
      {
        Client& f = plat::TheForm<Client>();
        f.OnUnload = [](int&) { std::abort(); };
        P().EndProgram("test");
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(plat::LinkPathFor("麻将 client"))));
  if (dir) unsetenv("TARMJ_LINK_DIR");
}

}  // namespace
