// The stand-in hall as a process: the command line it builds, the messages it relays
// both ways, and the client it starts. A window link directory of each test's own.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/window_link.h"

// Passed to posix_spawn so that each spawned hall inherits the TARMJ_LINK_DIR that SetUp placed in
// the environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Every wait in these tests ends after at most ten seconds, so a hall that stays silent fails the
// test instead of hanging it.
constexpr auto kDeadline = std::chrono::seconds(10);

// The cases cover each branch. "other hall" changes hallCaption, so field 11 is 1, followed by 大厅
// and the client's default caption. "own caption" keeps the default hall caption but sets its own,
// giving 1, Vexel山庄, 我的桌 and then props 1 and propArg 2. "watch" has five fields followed by 77,
// with no trailing "$".
TEST(HallCommandLine, FieldsFollowTheOptions) {
  struct Case {
    const char* what;
    hall::ClientOptions o;
    const char* line;
    const char* clientCaption;
  };
  hall::ClientOptions direct;
  direct.port = 4000;
  hall::ClientOptions proxy = direct;
  proxy.proxyHost = "10.0.0.1";
  proxy.proxyPort = 1080;
  proxy.proxyUser = "u";
  proxy.proxyPass = "p";
  hall::ClientOptions otherHall = direct;
  otherHall.hallCaption = "大厅";
  hall::ClientOptions ownCaption = direct;
  ownCaption.ownCaption = "我的桌";
  ownCaption.props = 1;
  ownCaption.propArg = 2;
  hall::ClientOptions watch = direct;
  watch.watchId = 77;
  const Case cases[] = {
      {"direct", direct, "player$login$127.0.0.1$4000$测试桌$0$$0$$$0$$$0$0$", "Tarrow麻将"},
      {"proxy", proxy, "player$login$127.0.0.1$4000$测试桌$5$10.0.0.1$1080$u$p$0$$$0$0$",
       "Tarrow麻将"},
      {"other hall", otherHall, "player$login$127.0.0.1$4000$测试桌$0$$0$$$1$大厅$Tarrow麻将$0$0$",
       "Tarrow麻将"},
      {"own caption", ownCaption,
       "player$login$127.0.0.1$4000$测试桌$0$$0$$$1$Vexel山庄$我的桌$1$2$", "我的桌"},
      {"watch", watch, "player$login$127.0.0.1$4000$测试桌$77", "Tarrow麻将"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hall::BuildCommandLine(c.o), c.line) << c.what;
    EXPECT_EQ(hall::ClientCaption(c.o), c.clientCaption) << c.what;
  }
}

// The hall program with its standard input and output on pipes.
class HallProcess {
 public:
  // Both pipes are created O_CLOEXEC so that the test's ends do not leak into the child. The
  // duplicates that adddup2 makes on fds 0 and 1 do not carry that flag, so the hall keeps them.
  explicit HallProcess(std::vector<std::string> args) {
    int in[2], out[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    // The program path is placed first as argv[0], before the options.
    args.insert(args.begin(), TARMJ_HALL_PATH);
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, TARMJ_HALL_PATH, &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // The child's ends are closed here so that closing toHall_ gives the hall end of input, and
    // reading fromHall_ returns 0 once the hall has exited.
    close(in[0]);
    close(out[1]);
    toHall_ = in[1];
    fromHall_ = out[0];
  }
  // Input is closed first, which lets a hall without a client end by itself. A hall that is still
  // running is killed and reaped so that no process outlives the test.
  ~HallProcess() {
    CloseInput();
    close(fromHall_);
    if (pid_ > 0 && !Exited()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Write(const std::string& line) {
    const std::string s = line + "\n";
    EXPECT_EQ(write(toHall_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  void CloseInput() {
    if (toHall_ >= 0) close(toHall_);
    toHall_ = -1;
  }
  // The next printed line that starts with prefix (earlier ones are passed over).
  std::optional<std::string> LineStarting(const std::string& prefix) {
    // Lines that do not match are thrown away. The result is nullopt when the deadline passes or
    // the hall's output closes, and a read error also counts as closed.
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
      for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        // rfind with position 0 matches only at the start of the line, which makes it a
        // starts-with test.
        if (line.rfind(prefix, 0) == 0) return line;
      }
      pollfd p{fromHall_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[512];
        const ssize_t n = read(fromHall_, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        buffer_.append(buf, static_cast<std::size_t>(n));
      }
    }
    return std::nullopt;
  }
  // The exit status, waiting for it up to the deadline.
  std::optional<int> ExitCode() {
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
      if (Exited()) return code_;
      usleep(20000);
    }
    return std::nullopt;
  }

 private:
  // The status is cached in code_ because waitpid can reap a process only once. A hall ended by a
  // signal records -1, which matches no expected exit code.
  bool Exited() {
    if (code_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  pid_t pid_ = -1;
  int toHall_ = -1;
  int fromHall_ = -1;
  std::string buffer_;
  std::optional<int> code_;
};

// Each test gets a fresh temporary directory with the link directory inside it. The hall processes
// and the in-test client endpoint both reach that directory through TARMJ_LINK_DIR.
class HallTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarmj-hall-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    setenv("TARMJ_LINK_DIR", (dir / "link").c_str(), 1);
  }
  void TearDown() override {
    // The fake client is unbound before its directory is removed.
    client.Unbind();
    std::filesystem::remove_all(dir);
  }
  // Messages that reach the fake client before the deadline, until one is msg.
  bool ClientReceives(std::uint32_t msg) {
    // Messages other than msg are consumed and dropped while waiting.
    const auto end = Clock::now() + kDeadline;
    while (Clock::now() < end) {
      for (const plat::LinkIncoming& in : client.ReceivePending())
        if (in.msg.message == msg) return true;
      usleep(20000);
    }
    return false;
  }
  std::filesystem::path dir;
  plat::LinkEndpoint client;
};

TEST_F(HallTool, RelaysMessagesBothWaysAndAnswersWindowCommands) {
  // Binding under the default client caption makes this endpoint the window that a --no-client
  // hall posts its orders to.
  ASSERT_TRUE(client.Bind("Tarrow麻将"));
  HallProcess hall({"--no-client", "--caption", "试验大厅"});
  ASSERT_TRUE(hall.LineStarting("bound 试验大厅"));

  ASSERT_TRUE(client.Post("试验大厅", 0x16));
  EXPECT_EQ(hall.LineStarting("recv"), "recv 0x16");
  // The reply value 0 is the one that Answer sends back for a message that wants a reply.
  EXPECT_EQ(client.Send("试验大厅", 0x112, 0xF120), 0u);
  EXPECT_EQ(hall.LineStarting("recv"), "recv 0x112 restore, answered 0");
  EXPECT_EQ(client.Send("试验大厅", 0x112, 0xF020), 0u);
  EXPECT_EQ(hall.LineStarting("recv"), "recv 0x112 minimise, answered 0");

  // Each order is written as hex text such as "0x465", which exercises Order's base-0 parsing.
  for (std::uint32_t order : {0x465u, 0x303u, 0x400u, 0x16u}) {
    std::ostringstream text;
    text << "0x" << std::hex << order;
    hall.Write(text.str());
    EXPECT_TRUE(ClientReceives(order)) << text.str();
  }
  // The "posted" lines for the first three orders are passed over, because LineStarting skips
  // lines that do not match.
  EXPECT_EQ(hall.LineStarting("posted 0x16"), "posted 0x16 to Tarrow麻将");

  // With the client unbound, Post fails and the hall reports that the window is missing.
  client.Unbind();
  hall.Write("0x303");
  EXPECT_EQ(hall.LineStarting("no window"), "no window Tarrow麻将: 0x303 not posted");
  // With no client running, the end of input stops the hall with status 0.
  hall.CloseInput();
  EXPECT_EQ(hall.ExitCode(), 0);
}

TEST_F(HallTool, StartsTheClientWithItsCommandLineAndEndsWithIt) {
  const std::filesystem::path script = dir / "client.sh";
  const std::filesystem::path seen = dir / "command_line.txt";
  // The script writes its first argument, the whole command line, to a file and exits with 3, so
  // both the line the client received and the way its exit status is passed on can be checked.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << "'\nexit 3\n";
  // Gives the owner read, write and execute permission, so that posix_spawn can run the script.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  HallProcess hall({"--client", script.string(), "--port", "4000", "--user", "东风"});
  ASSERT_TRUE(hall.LineStarting("started"));
  EXPECT_EQ(hall.LineStarting("client ended"), "client ended 3");
  // The hall exits with the client's status, 3.
  EXPECT_EQ(hall.ExitCode(), 3);
  hall::ClientOptions o;
  o.port = 4000;
  o.user = "东风";
  std::ifstream in(seen);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The hall built the line from --port and --user, so it must equal BuildCommandLine called with
  // the same two options.
  EXPECT_EQ(line, hall::BuildCommandLine(o));
}

// Both halls bind the default caption. The second fails Bind and exits with 2.
TEST_F(HallTool, SecondHallWithTheSameCaptionIsRefused) {
  HallProcess first({"--no-client"});
  ASSERT_TRUE(first.LineStarting("bound"));
  HallProcess second({"--no-client"});
  EXPECT_EQ(second.ExitCode(), 2);
}

}  // namespace
