// The window link on real sockets in a private directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"
#include "platform/window_link.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

class WindowLinkTest : public ::testing::Test {
 protected:
  // Each test points TARMJ_LINK_DIR at its own temporary directory. TearDown puts back the earlier
  // value, or removes the variable, so later tests in the process see what was set before.
  void SetUp() override {
    if (const char* old = std::getenv("TARMJ_LINK_DIR")) savedDir_ = old;
    setenv("TARMJ_LINK_DIR", dir_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (savedDir_) {
      setenv("TARMJ_LINK_DIR", savedDir_->c_str(), 1);
    } else {
      unsetenv("TARMJ_LINK_DIR");
    }
  }

  TempDir dir_{"tarmj-link"};
  std::optional<std::string> savedDir_;
};

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // a is zero-filled and at most size − 1 bytes are copied, so sun_path always ends with a NUL. A
  // longer path is silently cut.
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

// A datagram socket outside LinkEndpoint, bound at path, as another program would have it.
UniqueFd RawSocketAt(const std::string& path) {
  UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const sockaddr_un a = AddressOf(path);
  // When bind fails, an empty UniqueFd is returned and the socket is closed; callers check
  // Valid().
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return UniqueFd();
  return fd;
}

// Answers messages on peer from another thread until handle returns false or 5 s pass.
std::thread Serve(LinkEndpoint& peer,
                  std::function<bool(LinkEndpoint&, const LinkIncoming&)> handle) {
  // peer is captured by reference, so the thread must be joined before that endpoint is destroyed.
  // poll only waits up to 50 ms; ReceivePending then drains whatever has arrived.
  return std::thread([&peer, handle] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{peer.Fd(), POLLIN, 0};
      poll(&p, 1, 50);
      for (const LinkIncoming& in : peer.ReceivePending()) {
        if (!handle(peer, in)) return;
      }
    }
  });
}

TEST_F(WindowLinkTest, DirectoryIsCreatedPrivate) {
  const std::string sub = dir_.File("sub");
  // Points the variable at a subdirectory that does not exist yet, so LinkDirectory has to create
  // it.
  setenv("TARMJ_LINK_DIR", sub.c_str(), 1);
  EXPECT_EQ(LinkDirectory(), sub);
  struct stat st {};
  ASSERT_EQ(stat(sub.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(WindowLinkTest, CaptionsAreEscapedIntoFileNames) {
  struct Case {
    const char* caption;
    const char* escaped;
  };
  // Letters, digits, '-', '_' and '.' are kept as they are. Every other byte is written as '%' and
  // two uppercase hex digits, one per UTF-8 byte. '/' and '%' are escaped too, so a caption always
  // maps to a single file name in the directory.
  const Case cases[] = {
      {"Vexel山庄", "Vexel%E5%B1%B1%E5%BA%84"},
      {"a-b_c.9", "a-b_c.9"},
      {"a b/c%", "a%20b%2Fc%25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(LinkEscapeCaption(c.caption), c.escaped);
    EXPECT_EQ(LinkPathFor(c.caption), dir_.File(c.escaped));
  }

  LinkEndpoint hall;
  ASSERT_TRUE(hall.Bind("Vexel山庄"));
  struct stat st {};
  // lstat checks the file at the path itself, which must be a socket.
  ASSERT_EQ(lstat(dir_.File("Vexel%E5%B1%B1%E5%BA%84").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_TRUE(LinkWindowExists("Vexel山庄"));
}

TEST_F(WindowLinkTest, FindsPresentAbsentAndStaleWindows) {
  LinkEndpoint present;
  ASSERT_TRUE(present.Bind("Present"));
  EXPECT_TRUE(LinkWindowExists("Present"));
  EXPECT_FALSE(LinkWindowExists("Absent"));

  // A window that died: its socket file is still there, nobody holds it.
  {
    // The socket closes at the end of this block but its file stays behind. LinkWindowExists has
    // to report no window despite the file, and Bind has to take the caption over.
    UniqueFd dead = RawSocketAt(LinkPathFor("Stale"));
    ASSERT_TRUE(dead.Valid());
  }
  ASSERT_TRUE(std::filesystem::exists(LinkPathFor("Stale")));
  EXPECT_FALSE(LinkWindowExists("Stale"));
  LinkEndpoint heir;
  EXPECT_TRUE(heir.Bind("Stale"));
  EXPECT_TRUE(LinkWindowExists("Stale"));
}

TEST_F(WindowLinkTest, LiveCaptionCannotBeTakenAndUnbindFreesIt) {
  LinkEndpoint first;
  ASSERT_TRUE(first.Bind("Table"));
  LinkEndpoint second;
  // A failed Bind leaves the endpoint unbound, with no path of its own.
  EXPECT_FALSE(second.Bind("Table"));
  EXPECT_FALSE(second.IsBound());

  first.Unbind();
  EXPECT_FALSE(std::filesystem::exists(LinkPathFor("Table")));
  EXPECT_TRUE(second.Bind("Table"));
  {
    LinkEndpoint scoped;
    ASSERT_TRUE(scoped.Bind("Scoped"));
  }
  EXPECT_FALSE(std::filesystem::exists(LinkPathFor("Scoped")));
}

TEST_F(WindowLinkTest, PostedMessageArrivesWithSender) {
  LinkEndpoint table, hall;
  ASSERT_TRUE(table.Bind("Table"));
  ASSERT_TRUE(hall.Bind("Hall"));
  ASSERT_TRUE(table.Post("Hall", 0x0401, 0x12345678, 0xFEDCBA98));
  const auto got = hall.ReceivePending();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg.message, 0x0401u);
  EXPECT_EQ(got[0].msg.wParam, 0x12345678u);
  EXPECT_EQ(got[0].msg.lParam, 0xFEDCBA98u);
  // Post sends flags 0, so the message asks for no reply.
  EXPECT_EQ(got[0].msg.flags, 0u);
  EXPECT_EQ(got[0].senderPath, table.Path());
  EXPECT_TRUE(hall.ReceivePending().empty());

  EXPECT_FALSE(table.Post("Absent", 1));
  LinkEndpoint unbound;
  // An endpoint with no bound path cannot be a sender, so both Post and Send fail.
  EXPECT_FALSE(unbound.Post("Hall", 1));
  EXPECT_FALSE(unbound.Send("Hall", 1, 0, 0, 50).has_value());
}

TEST_F(WindowLinkTest, SpeaksLittleEndianSixteenByteDatagrams) {
  LinkEndpoint table;
  ASSERT_TRUE(table.Bind("Table"));
  const std::string outsidePath = dir_.File("outside");
  UniqueFd outside = RawSocketAt(outsidePath);
  ASSERT_TRUE(outside.Valid());
  const sockaddr_un to = AddressOf(table.Path());
  auto sendRaw = [&](const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(sendto(outside.Get(), bytes.data(), bytes.size(), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()));
  };
  // Only datagrams of exactly 16 bytes count. They hold four little-endian 32-bit words: message,
  // wParam, lParam, flags. Flags 1 is kLinkReplyWanted.
  sendRaw({1, 2, 3});                                         // too short: ignored
  sendRaw(std::vector<std::uint8_t>(17, 0));                  // too long: ignored
  sendRaw({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,    // message, wParam
           0x09, 0x0A, 0x0B, 0x0C, 0x01, 0x00, 0x00, 0x00});  // lParam, flags
  const auto got = table.ReceivePending();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].msg.message, 0x04030201u);
  EXPECT_EQ(got[0].msg.wParam, 0x08070605u);
  EXPECT_EQ(got[0].msg.lParam, 0x0C0B0A09u);
  EXPECT_EQ(got[0].msg.flags, kLinkReplyWanted);
  EXPECT_EQ(got[0].senderPath, outsidePath);

  table.Reply(got[0], 0xA1B2C3D4);
  std::uint8_t reply[32];
  // MSG_DONTWAIT makes this read fail instead of blocking if Reply sent nothing.
  const ssize_t n = recv(outside.Get(), reply, sizeof reply, MSG_DONTWAIT);
  // A reply has 0xFFFFFFFF in the message word, the result little-endian in the second word, and
  // zeros in the rest.
  const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1,
                                              0,    0,    0,    0,    0,    0,    0,    0};
  ASSERT_EQ(n, 16);
  EXPECT_EQ(std::vector<std::uint8_t>(reply, reply + n), expected);
}

TEST_F(WindowLinkTest, SendReturnsTheReply) {
  LinkEndpoint table, hall;
  ASSERT_TRUE(table.Bind("Table"));
  ASSERT_TRUE(hall.Bind("Hall"));
  std::thread server = Serve(hall, [](LinkEndpoint& self, const LinkIncoming& in) {
    // Replies with wParam + lParam, so 40 + 2 gives the 42 checked below.
    self.Reply(in, in.msg.wParam + in.msg.lParam);
    return false;
  });
  const auto result = table.Send("Hall", 0x0402, 40, 2, 3000);
  server.join();
  EXPECT_EQ(result, 42u);
  // Send consumes the reply itself, so it is never queued as a message.
  EXPECT_TRUE(table.ReceivePending().empty());
}

TEST_F(WindowLinkTest, SendGivesUpOnAbsentOrSilentWindow) {
  LinkEndpoint table, slow, hall;
  ASSERT_TRUE(table.Bind("Table"));
  ASSERT_TRUE(slow.Bind("Slow"));
  ASSERT_TRUE(hall.Bind("Hall"));
  EXPECT_FALSE(table.Send("Absent", 1).has_value());
  // Slow never reads its socket, so this Send runs out its 100 ms and returns nothing.
  EXPECT_FALSE(table.Send("Slow", 1, 0, 0, 100).has_value());

  // The reply to the abandoned Send comes late: it must pass neither for a message nor for
  // the answer to the next Send.
  for (const LinkIncoming& in : slow.ReceivePending())
    slow.Reply(in, 7);
  std::thread server = Serve(hall, [](LinkEndpoint& self, const LinkIncoming& in) {
    self.Reply(in, 5);
    return false;
  });
  EXPECT_EQ(table.Send("Hall", 2, 0, 0, 3000), 5u);
  server.join();
  EXPECT_TRUE(table.ReceivePending().empty());
}

TEST_F(WindowLinkTest, SendWaitsTwoSecondsByDefault) {
  LinkEndpoint table, silent;
  ASSERT_TRUE(table.Bind("Table"));
  ASSERT_TRUE(silent.Bind("Silent"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(table.Send("Silent", 1).has_value());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(kLinkReplyTimeoutMs));
  // The 1500 ms above the default timeout leaves room for scheduling delay.
  EXPECT_LT(elapsed, std::chrono::milliseconds(kLinkReplyTimeoutMs + 1500));
}

TEST_F(WindowLinkTest, MessagesArrivingDuringSendAreKeptInOrder) {
  LinkEndpoint table, hall, other;
  ASSERT_TRUE(table.Bind("Table"));
  ASSERT_TRUE(hall.Bind("Hall"));
  ASSERT_TRUE(other.Bind("Other"));
  // Message 99 is queued before Send starts. Messages 100 and 101 arrive during Send, ahead of the
  // reply, and 102 comes after it. All four must come back in arrival order with their senders.
  ASSERT_TRUE(other.Post("Table", 99));
  std::thread server = Serve(hall, [](LinkEndpoint& self, const LinkIncoming& in) {
    self.Post("Table", 100);
    self.Post("Table", 101);
    self.Reply(in, 5);
    self.Post("Table", 102);
    return false;
  });
  const auto result = table.Send("Hall", 1, 0, 0, 3000);
  server.join();
  EXPECT_EQ(result, 5u);
  std::vector<std::uint32_t> messages;
  std::vector<std::string> senders;
  for (const LinkIncoming& in : table.ReceivePending()) {
    messages.push_back(in.msg.message);
    senders.push_back(in.senderPath);
  }
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{99, 100, 101, 102}));
  EXPECT_EQ(senders,
            (std::vector<std::string>{other.Path(), hall.Path(), hall.Path(), hall.Path()}));
}

TEST_F(WindowLinkTest, CaptionTooLongForASocketAddressFails) {
  // sun_path holds 108 bytes; this path is longer whatever the temporary directory.
  const std::string caption(120, 'x');
  LinkEndpoint table, longName;
  ASSERT_TRUE(table.Bind("Table"));
  EXPECT_FALSE(longName.Bind(caption));
  EXPECT_FALSE(LinkWindowExists(caption));
  EXPECT_FALSE(table.Post(caption, 1));
  EXPECT_FALSE(table.Send(caption, 1, 0, 0, 50).has_value());
}

TEST_F(WindowLinkTest, InstanceLockIsRefusedWhileAnotherHoldsIt) {
  const std::string lockPath = LinkDirectory() + "/instance.lock";
  {
    // flock locks belong to the open file description, so this separate descriptor conflicts with
    // AcquireInstanceLock even in the same process.
    UniqueFd other(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(flock(other.Get(), LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(AcquireInstanceLock());
  }
  // other has closed, which releases its lock, so acquiring now succeeds.
  EXPECT_TRUE(AcquireInstanceLock());
  // Asking again in the same process keeps the lock it has.
  EXPECT_TRUE(AcquireInstanceLock());
  UniqueFd other(open(lockPath.c_str(), O_RDWR | O_CLOEXEC));
  // A new descriptor cannot take the lock, which shows the process still holds it.
  EXPECT_NE(flock(other.Get(), LOCK_EX | LOCK_NB), 0);
}

}  // namespace
}  // namespace plat
