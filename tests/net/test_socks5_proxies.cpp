// The SOCKS5 handshake through real proxies on loopback (microsocks with and without a
// password, dante with a system user) to a loopback stand-in of the game server, and
// against scripted proxies for replies in single bytes and a proxy that never accepts.
// A proxy program that is not installed skips its tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "net/recv_frame.h"
#include "net/rings.h"
#include "net/socks5.h"
#include "platform/form.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/real_net.h"
#include "support/temp_dir.h"
#include "wiring/main_form_events.h"
#include "wiring/program_state.h"

extern char** environ;

namespace {

constexpr int kRealLimitMs = 15000;

// A listening loopback socket on a port below 32768, one that fits a 16-bit signed number
// too.
int ListenLow(int backlog, int& port) {
  std::mt19937 rng(std::random_device{}());
  for (int attempt = 0; attempt < 200; ++attempt) {
    port = std::uniform_int_distribution<int>(20000, 32000)(rng);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, backlog) == 0)
      return fd;
    ::close(fd);
  }
  return -1;
}

int FreeLowPort() {
  int port = 0;
  ::close(ListenLow(1, port));
  return port;
}

int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  ::close(fd);
  return -1;
}

// Reads exactly n bytes within the limit.
bool ReadFully(int fd, std::uint8_t* out, std::size_t n, int limitMs = kRealLimitMs) {
  std::size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, limitMs) <= 0) return false;
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

int AcceptWithin(int listenFd, int limitMs = kRealLimitMs) {
  pollfd p{listenFd, POLLIN, 0};
  if (::poll(&p, 1, limitMs) <= 0) return -1;
  return ::accept(listenFd, nullptr, nullptr);
}

bool Installed(const char* path) {
  return ::access(path, X_OK) == 0;
}

// A program started by the test in its own process group, ended with it.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    if (posix_spawn(&pid_, argv[0], nullptr, &attr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attr);
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
};

// Waits until something accepts connections on the port.
bool Listening(int port) {
  for (int i = 0; i < 500; ++i) {
    if (const int fd = ConnectTo(port); fd >= 0) {
      ::close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The game server's stand-in: takes one connection, reads the login frame and answers
// with the login result.
class GameServer {
 public:
  GameServer() : fd_(ListenLow(4, port_)) {
    thread_ = std::thread([this] {
      const int conn = AcceptWithin(fd_);
      if (conn < 0) return;
      if (ReadFully(conn, login_.data(), login_.size())) {
        // Marked before answering: the client may test it as soon as the answer arrives.
        gotLogin_ = true;
        const plat::Bytes answer = Frame(INS_LOGIN_RESULT).Value(3, 1).Token(0xAB, 0xCD).ToBytes();
        ::send(conn, answer.data(), answer.size(), MSG_NOSIGNAL);
      }
      pollfd p{conn, POLLIN, 0};
      while (!stop_ && ::poll(&p, 1, 20) == 0) {
      }
      ::close(conn);
    });
  }
  ~GameServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  int Port() const { return port_; }
  bool GotLogin() const { return gotLogin_; }
  plat::Bytes Login() const { return plat::Bytes(login_.begin(), login_.end()); }

 private:
  int port_ = 0;
  int fd_;
  std::array<std::uint8_t, kFrameSize> login_{};
  std::atomic<bool> gotLogin_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class RealProxy : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InstallPlatform(&platform_);
    InitProgramState();
    g_proxyKind = 5;
    g_proxyHost = "127.0.0.1";
    g_serverHost = "127.0.0.1";
    g_loginFrame = Frame(CMD_LOGIN).At(14, 1).Text(16, "tom").Text(32, "secret-login").Wire();
    BindLinkEvents(MainForm());
  }
  void TearDown() override {
    plat::FormRegistry::Instance().Clear();
    plat::InstallPlatform(nullptr);
  }

  // Runs the handshake until it ends one way or the other.
  void Handshake(int proxyPort, const std::string& user, const std::string& pass) {
    g_proxyPort = static_cast<Integer>(proxyPort);
    g_proxyUser = user;
    g_proxyPass = pass;
    ConnectViaProxy(MainForm().Winsock1);
    platform_.RunUntil(
        [] { return g_bGameData != 0 || MainForm().Winsock1.State() != plat::kSockConnected; },
        kRealLimitMs);
  }
  // Frames go both ways: the server got the login frame, its answer reached RecvFrame.
  void ExpectFramesExchanged(const GameServer& server) {
    ASSERT_EQ(g_bGameData, -1) << Boxes();
    ASSERT_TRUE(platform_.RunUntil([] { return RecvBytesWaiting() >= kFrameSize; }, kRealLimitMs));
    EXPECT_TRUE(server.GotLogin());
    EXPECT_EQ(server.Login(), plat::Bytes(g_loginFrame.begin(), g_loginFrame.end()));
    RecvFrame(g_recvBuf);
    TakeToken();
    EXPECT_EQ(Rinfo.cmd, INS_LOGIN_RESULT);
    EXPECT_EQ(Rinfo.value(3), 1);
    EXPECT_EQ(g_token(1), 0xCD);
    EXPECT_EQ(MainForm().Sysmsg(0).Items(), std::vector<std::string>{"连接代理服务器成功！"});
  }
  std::string Boxes() const {
    std::string all;
    for (const auto& b : platform_.messageBoxes)
      all += b.text + ";";
    return all;
  }

  RealNetPlatform platform_;
};

TEST_F(RealProxy, MicrosocksWithUserAndPassword) {
  if (!Installed("/usr/bin/microsocks")) GTEST_SKIP() << "microsocks is not installed";
  GameServer server;
  const int port = FreeLowPort();
  Child proxy({"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "tarmj",
               "-P", "pa55word"});
  ASSERT_TRUE(Listening(port));
  g_serverPort = static_cast<Integer>(server.Port());
  Handshake(port, "tarmj", "pa55word");
  ExpectFramesExchanged(server);
}

TEST_F(RealProxy, MicrosocksWithoutAuthentication) {
  if (!Installed("/usr/bin/microsocks")) GTEST_SKIP() << "microsocks is not installed";
  GameServer server;
  const int port = FreeLowPort();
  Child proxy({"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)});
  ASSERT_TRUE(Listening(port));
  g_serverPort = static_cast<Integer>(server.Port());
  Handshake(port, "", "");
  ExpectFramesExchanged(server);
}

TEST_F(RealProxy, WrongPasswordIsRefused) {
  if (!Installed("/usr/bin/microsocks")) GTEST_SKIP() << "microsocks is not installed";
  const int port = FreeLowPort();
  Child proxy({"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "tarmj",
               "-P", "pa55word"});
  ASSERT_TRUE(Listening(port));
  g_serverPort = 8000;
  Handshake(port, "tarmj", "wrong");
  EXPECT_EQ(Boxes(), "代理服务器用户验证失败！;");
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
}

TEST_F(RealProxy, ConnectToANonListeningServerIsRefused) {
  if (!Installed("/usr/bin/microsocks")) GTEST_SKIP() << "microsocks is not installed";
  const int port = FreeLowPort();
  Child proxy({"/usr/bin/microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)});
  ASSERT_TRUE(Listening(port));
  g_serverPort = static_cast<Integer>(FreeLowPort());
  Handshake(port, "", "");
  EXPECT_EQ(Boxes(), "通过代理连接主站失败！;");
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
}

// Dante checks user names against the system's accounts: the test makes one for itself,
// which needs root.
class SystemUser {
 public:
  explicit SystemUser(std::string name) : name_(std::move(name)) {
    made_ =
        std::system(("useradd -M -s /usr/sbin/nologin " + name_ + " 2>/dev/null").c_str()) == 0 &&
        std::system(("echo '" + name_ + ":pa55word' | chpasswd").c_str()) == 0;
  }
  ~SystemUser() {
    if (made_) std::system(("userdel " + name_ + " 2>/dev/null").c_str());
  }
  bool Made() const { return made_; }

 private:
  std::string name_;
  bool made_ = false;
};

TEST_F(RealProxy, DanteWithUserAndPassword) {
  if (!Installed("/usr/sbin/danted")) GTEST_SKIP() << "dante-server is not installed";
  if (::geteuid() != 0) GTEST_SKIP() << "dante's user check needs a system user; not root";
  const std::string user = "tarmj" + std::to_string(::getpid());
  SystemUser account(user);
  ASSERT_TRUE(account.Made());
  TempDir dir("tarmj-proxy");  // the proxy's configuration and log
  const int port = FreeLowPort();
  std::ofstream(dir.File("danted.conf"))
      << "logoutput: " << dir.File("danted.log") << "\n"
      << "internal: 127.0.0.1 port = " << port << "\n"
      << "external: 127.0.0.1\n"
      << "user.privileged: root\nuser.unprivileged: nobody\n"
      << "clientmethod: none\nsocksmethod: username\n"
      << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
      << "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 command: connect }\n";
  Child proxy({"/usr/sbin/danted", "-f", dir.File("danted.conf"), "-p", dir.File("danted.pid")});
  ASSERT_TRUE(Listening(port));
  GameServer server;
  g_serverPort = static_cast<Integer>(server.Port());
  Handshake(port, user, "pa55word");
  ExpectFramesExchanged(server);
}

// A scripted proxy that writes every reply one byte at a time and then plays the game
// server itself.
TEST_F(RealProxy, RepliesInSingleBytes) {
  int port = 0;
  const int listenFd = ListenLow(1, port);
  std::atomic<bool> loginSeen{false};
  std::thread proxy([&] {
    const int c = AcceptWithin(listenFd);
    if (c < 0) return;
    auto dribble = [c](plat::Bytes bytes) {
      for (std::uint8_t b : bytes) {
        ::send(c, &b, 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    std::array<std::uint8_t, kFrameSize> in{};
    if (!ReadFully(c, in.data(), 4)) return;
    dribble({5, 2});
    if (!ReadFully(c, in.data(), 3 + 2 + 2)) return;
    dribble({1, 0});
    if (!ReadFully(c, in.data(), 10)) return;
    dribble({5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x40});
    if (ReadFully(c, in.data(), kFrameSize) && in[kCmdOffset] == CMD_LOGIN) loginSeen = true;
    const plat::Bytes answer = Frame(INS_LOGIN_RESULT).Value(3, 1).Token(0xAB, 0xCD).ToBytes();
    ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(c);
  });
  g_serverPort = 8000;
  Handshake(port, "ab", "xy");
  EXPECT_EQ(g_bGameData, -1) << Boxes();
  EXPECT_TRUE(platform_.RunUntil([] { return RecvBytesWaiting() >= kFrameSize; }, kRealLimitMs));
  proxy.join();
  ::close(listenFd);
  EXPECT_TRUE(loginSeen);
  RecvFrame(g_recvBuf);
  EXPECT_EQ(Rinfo.cmd, INS_LOGIN_RESULT);
}

// A listener whose queue is full completes no further connection: the client gives up
// after its 10 s (virtual) wait and leaves the rest to the link watchdog.
TEST_F(RealProxy, ProxyThatNeverAcceptsTimesOut) {
  int port = 0;
  const int listenFd = ListenLow(0, port);
  const int filler = ConnectTo(port);
  ASSERT_GE(filler, 0);
  g_proxyPort = static_cast<Integer>(port);
  const plat::Ms start = platform_.Now();
  ConnectViaProxy(MainForm().Winsock1);
  EXPECT_GE(platform_.Now() - start, 10000);
  EXPECT_EQ(MainForm().Winsock1.State(), plat::kSockClosed);
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_EQ(g_bConnecting, 0);
  EXPECT_EQ(Boxes(), "");
  ::close(filler);
  ::close(listenFd);
}

}  // namespace
