// The stand-in hall: binds a hall caption on the window link, starts the client with a
// launch command line, prints every message the client sends it, answers restore and
// minimise, and posts the hall's orders to the client on request from standard input.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/window_link.h"

// environ is handed to posix_spawn so the client inherits this process's environment, including a
// TARMJ_LINK_DIR that --link-dir set during parsing.
extern char** environ;

namespace {

// Answer compares incoming messages against these three values so that it prints the words restore
// or minimise instead of the raw hex of the wParam.
constexpr std::uint32_t kSysCommand = 0x112;
constexpr std::uint32_t kRestore = 0xF120;
constexpr std::uint32_t kMinimise = 0xF020;
// The poll timeout caps each wait, so the loop rechecks g_stop and the client's exit status about
// every 100 ms even when neither the link nor standard input has anything to read.
constexpr int kPollMs = 100;

// The loop in main runs while this is zero. It is set by SIGINT or SIGTERM, by a quit order, or by
// end of input when no client was started.
volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
  g_stop = 1;
}

// The client member feeds BuildCommandLine and ClientCaption. hallCaption is the caption actually
// bound, and --caption sets both so that the bound caption and the one sent in the command line
// agree.
struct Options {
  hall::ClientOptions client;
  std::string hallCaption = hall::kDefaultHallCaption;
  std::string program;  // the client; empty: tarmj beside this program
  bool startClient = true;
  // When set, the command line is handed to the client exactly as given and BuildCommandLine's
  // result is not used. clientCaption, when set, replaces the caption that orders are posted to.
  std::optional<std::string> commandLine;
  std::optional<std::string> clientCaption;
};

const char kUsage[] =
    "usage: tarmj_hall [options]\n"
    "  --caption TEXT         the hall's window caption (default Vexel山庄)\n"
    "  --client PATH          the client program (default: tarmj beside this program)\n"
    "  --no-client            start no client: bind, print and take orders only\n"
    "  --command-line TEXT    the client's command line as it stands; otherwise built from\n"
    "  --user NAME --login TEXT --server HOST --port N --table TEXT\n"
    "  --proxy HOST:PORT --proxy-user NAME --proxy-pass TEXT\n"
    "  --own-caption TEXT --props N --prop-arg N --watch USERID\n"
    "  --client-caption TEXT  the window the orders go to (default: the client's caption)\n"
    "  --link-dir DIR         the window link's directory, for the hall and the client\n"
    "Orders on standard input, one a line: a message number (0x465, 0x303, 0x400, 0x16 or\n"
    "any other, hex with 0x or decimal) is posted to the client; quit ends the hall.\n";

// Exits with status 2, the same status main returns when the link directory, the bind or the
// client start fails.
[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "tarmj_hall: %s\n%s", problem.c_str(), kUsage);
  std::exit(2);
}

// Accepts only base-10 text that is used up completely, so "" or "12x" ends in Usage. The long
// result is narrowed to int.
int ToInt(const std::string& text, const char* what) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') Usage(std::string("not a number for ") + what + ": " + text);
  return static_cast<int>(v);
}

// Options are taken in order, and a repeated option overrides the earlier one. value() takes the
// next argv entry and advances i past it, so an option's value is never read again as an option.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--caption") {
      o.hallCaption = o.client.hallCaption = value();
    } else if (arg == "--client") {
      o.program = value();
    } else if (arg == "--no-client") {
      o.startClient = false;
    } else if (arg == "--command-line") {
      o.commandLine = value();
    } else if (arg == "--user") {
      o.client.user = value();
    } else if (arg == "--login") {
      o.client.login = value();
    } else if (arg == "--server") {
      o.client.server = value();
    } else if (arg == "--port") {
      o.client.port = ToInt(value(), "--port");
    } else if (arg == "--table") {
      o.client.table = value();
    } else if (arg == "--proxy") {
      const std::string v = value();
      const std::size_t colon = v.rfind(':');
      if (colon == std::string::npos) Usage("--proxy wants HOST:PORT");
      o.client.proxyHost = v.substr(0, colon);
      o.client.proxyPort = ToInt(v.substr(colon + 1), "--proxy");
    } else if (arg == "--proxy-user") {
      o.client.proxyUser = value();
    } else if (arg == "--proxy-pass") {
      o.client.proxyPass = value();
    } else if (arg == "--own-caption") {
      o.client.ownCaption = value();
    } else if (arg == "--props") {
      o.client.props = ToInt(value(), "--props");
    } else if (arg == "--prop-arg") {
      o.client.propArg = ToInt(value(), "--prop-arg");
    } else if (arg == "--watch") {
      o.client.watchId = ToInt(value(), "--watch");
    } else if (arg == "--client-caption") {
      o.clientCaption = value();
    } else if (arg == "--link-dir") {
      // The variable is set in this process so that the hall's own LinkDirectory and Bind see it,
      // and the client started later gets it through environ.
      setenv("TARMJ_LINK_DIR", value().c_str(), 1);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      Usage("unknown option " + arg);
    }
  }
  return o;
}

// Each line is flushed at once because standard output is often a pipe, where stdio would
// otherwise hold the line back. The tests read these lines as they come.
void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// /proc/self/exe gives the real path of this program. If it cannot be read, argv0 is used instead,
// which may be relative. For example, /opt/x/tarmj_hall gives /opt/x/tarmj.
std::string DefaultClientProgram(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return (self.parent_path() / "tarmj").string();
}

// The whole command line is a single argument, argv[1], so no "$" or space in it splits it into
// more arguments. posix_spawn returns an error number rather than setting errno, which is why rc
// is passed to strerror. The result is -1 on failure.
pid_t StartClient(const std::string& program, const std::string& commandLine) {
  std::vector<char*> args = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(commandLine.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    std::fprintf(stderr, "tarmj_hall: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
    return -1;
  }
  return pid;
}

// Produces lines such as "recv 0x112 restore, answered 0", or just "recv 0x16" when both
// parameters are zero. A reply of 0 is sent only when the sender flagged that it waits for one.
void Answer(plat::LinkEndpoint& hall, const plat::LinkIncoming& in) {
  const plat::LinkMessage& m = in.msg;
  std::string line = "recv " + Hex(m.message);
  if (m.message == kSysCommand && m.wParam == kRestore) {
    line += " restore";
  } else if (m.message == kSysCommand && m.wParam == kMinimise) {
    line += " minimise";
  } else if (m.wParam != 0 || m.lParam != 0) {
    line += " " + Hex(m.wParam) + " " + Hex(m.lParam);
  }
  if ((m.flags & plat::kLinkReplyWanted) != 0) {
    hall.Reply(in, 0);
    line += ", answered 0";
  }
  Say(line);
}

// One order from standard input; false when the hall is to end.
bool Order(plat::LinkEndpoint& hall, const std::string& raw, const std::string& clientCaption) {
  // Leading and trailing blanks, tabs and CRs are trimmed. A line that is only blanks is skipped
  // and keeps the hall running.
  const std::size_t b = raw.find_first_not_of(" \t\r");
  if (b == std::string::npos) return true;
  const std::string text = raw.substr(b, raw.find_last_not_of(" \t\r") - b + 1);
  if (text == "quit") return false;
  char* end = nullptr;
  // Base 0 reads "0x465" as hex and "1125" as decimal. Any character left over makes the line an
  // unknown order, and nothing is posted.
  const unsigned long msg = std::strtoul(text.c_str(), &end, 0);
  if (*end != '\0') {
    Say("unknown order " + text);
    return true;
  }
  const auto m = static_cast<std::uint32_t>(msg);
  // Post fails when no window is bound under clientCaption, for example after the client has
  // unbound.
  if (hall.Post(clientCaption, m))
    Say("posted " + Hex(m) + " to " + clientCaption);
  else
    Say("no window " + clientCaption + ": " + Hex(m) + " not posted");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  // The struct is zero-initialised, so the handler is installed with no flags and an empty signal
  // mask.
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);

  // The client refuses a link directory that is not private to its user; say so here
  // rather than as a caption that cannot be bound.
  std::string problem;
  // LinkDirectory returns an empty path and fills in problem when the directory cannot be used.
  if (plat::LinkDirectory(&problem).empty()) {
    std::fprintf(stderr, "tarmj_hall: %s\n", problem.c_str());
    return 2;
  }
  plat::LinkEndpoint hall;
  // Bind fails when the caption is already bound. The test SecondHallWithTheSameCaptionIsRefused
  // expects the exit status 2 returned here.
  if (!hall.Bind(o.hallCaption)) {
    std::fprintf(stderr, "tarmj_hall: cannot bind %s (another hall holds it?)\n",
                 o.hallCaption.c_str());
    return 2;
  }
  Say("bound " + o.hallCaption + " at " + hall.Path());

  // An explicit --client-caption wins. With a verbatim --command-line, the hall cannot know which
  // caption the client will take, so it uses the client's default caption. Otherwise it works the
  // caption out the same way the built command line asks for it.
  const std::string clientCaption = o.clientCaption.value_or(
      o.commandLine ? std::string(hall::kDefaultClientCaption) : hall::ClientCaption(o.client));
  pid_t client = -1;
  if (o.startClient) {
    const std::string program = o.program.empty() ? DefaultClientProgram(argv[0]) : o.program;
    // The line is printed after "started" so that a reader can compare it with what the client
    // received.
    const std::string line = o.commandLine.value_or(hall::BuildCommandLine(o.client));
    client = StartClient(program, line);
    if (client < 0) return 2;
    Say("started " + std::to_string(client) + " " + line);
  }

  // Standard input is made non-blocking so that a read after a wake-up with no data returns at
  // once instead of stalling message handling.
  fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  bool stdinOpen = true;
  std::string pending;
  while (g_stop == 0) {
    // An fd of -1 makes poll ignore that entry. Once input has ended, its lasting POLLHUP
    // therefore no longer wakes the loop at once on every pass.
    pollfd fds[2] = {{hall.Fd(), POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
    poll(fds, 2, kPollMs);
    // Pending link messages are drained on every pass, whether or not poll reported the link's fd
    // as readable.
    for (const plat::LinkIncoming& in : hall.ReceivePending())
      Answer(hall, in);

    // POLLHUP is included because a closed pipe may report only that, and the read that follows
    // returns 0 and marks the end of input.
    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      char buf[512];
      // A negative result, such as EAGAIN, leaves pending and stdinOpen as they were.
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        pending.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0) {
        stdinOpen = false;
        // Without a client there is nothing left to do once the orders have ended.
        if (client < 0) g_stop = 1;
      }
      // Only complete lines are orders. A partial line waits in pending until its newline arrives.
      for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        if (!Order(hall, line, clientCaption)) g_stop = 1;
      }
    }

    // client is positive only when a client was started, so without one this check is skipped.
    if (client > 0) {
      int status = 0;
      if (waitpid(client, &status, WNOHANG) == client) {
        // The hall exits with the client's status. A client killed by a signal gives 128 plus the
        // signal number, for example 137 for SIGKILL (9).
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Messages the client posted just before it ended are still printed.
        for (const plat::LinkIncoming& in : hall.ReceivePending())
          Answer(hall, in);
        Say("client ended " + std::to_string(code));
        return code;
      }
    }
  }
  // Reached after a stop signal, a quit order, or the end of input when no client runs.
  return 0;
}
