// The window link carried by Unix datagram sockets: paths, existence tests, binding, and
// the 16-byte messages with their replies.
//
// A socket address holds at most 107 path bytes and its terminating NUL (sun_path is 108
// bytes on Linux). A caption whose escaped path does not fit cannot take part: Bind, Post,
// Send and LinkWindowExists then fail as for an absent window rather than cut the path.
//
// Connecting or sending to a path follows a symbolic link at it, so every path is looked at
// with lstat first and only a socket is used. The directory being private is what makes that
// look meaningful: nobody else can put anything in it between the look and the use.
#include "platform/window_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/system.h"

namespace plat {
namespace {

constexpr std::size_t kDatagramSize = 16;

struct Address {
  sockaddr_un addr{};
  socklen_t length = 0;
};

std::optional<Address> AddressFor(const std::string& path) {
  Address a;
  if (path.empty() || path.size() >= sizeof a.addr.sun_path) return std::nullopt;
  a.addr.sun_family = AF_UNIX;
  std::memcpy(a.addr.sun_path, path.data(), path.size());
  a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return a;
}

// The path a datagram came from; empty for an unbound or abstract sender, which cannot be
// answered by path.
std::string PathOf(const sockaddr_un& addr, socklen_t length) {
  const std::size_t base = offsetof(sockaddr_un, sun_path);
  if (length <= base || addr.sun_path[0] == '\0') return {};
  std::size_t n = std::min<std::size_t>(length - base, sizeof addr.sun_path);
  n = strnlen(addr.sun_path, n);
  return std::string(addr.sun_path, n);
}

UniqueFd DatagramSocket(bool nonBlocking) {
  return UniqueFd(
      socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0));
}

// A connect to a datagram socket succeeds only while someone holds it bound; a file left
// behind by a process that died refuses with ECONNREFUSED. Returns the connect's errno, 0
// when the socket is alive.
int ProbePath(const std::string& path) {
  const auto a = AddressFor(path);
  if (!a) return ENAMETOOLONG;
  UniqueFd probe = DatagramSocket(false);
  if (!probe.Valid()) return errno;
  if (connect(probe.Get(), reinterpret_cast<const sockaddr*>(&a->addr), a->length) == 0) return 0;
  return errno;
}

void PutLe32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t GetLe32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

// Reads one datagram without blocking. False when none is waiting; a datagram of the
// wrong size is consumed and skipped.
bool ReceiveOne(int fd, LinkIncoming& in) {
  for (;;) {
    // One byte more than a message, so that a longer datagram shows as longer.
    std::uint8_t buffer[kDatagramSize + 1];
    sockaddr_un from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (static_cast<std::size_t>(n) != kDatagramSize) continue;
    in.msg.message = GetLe32(buffer);
    in.msg.wParam = GetLe32(buffer + 4);
    in.msg.lParam = GetLe32(buffer + 8);
    in.msg.flags = GetLe32(buffer + 12);
    in.senderPath = PathOf(from, fromLength);
    return true;
  }
}

// Escaped captions "." and ".." would name the directory itself or its parent.
bool UsableName(const std::string& escaped) {
  return !escaped.empty() && escaped != "." && escaped != "..";
}

// The file at path is a socket itself, not a symbolic link to one.
bool SocketFileAt(const std::string& path, struct stat* st = nullptr) {
  struct stat own {};
  if (st == nullptr) st = &own;
  return lstat(path.c_str(), st) == 0 && S_ISSOCK(st->st_mode);
}

std::string ChosenLinkDirectory() {
  if (const char* env = std::getenv("TARMJ_LINK_DIR"); env != nullptr && *env != '\0') return env;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
    return std::string(run) + "/tarmj-link";
  }
  return "/tmp/tarmj-link-" + std::to_string(getuid());
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

UniqueFd OpenLinkDirectory(std::string* path, std::string* problem) {
  const std::string dir = ChosenLinkDirectory();
  if (path != nullptr) *path = dir;
  auto refuse = [&](const std::string& why) {
    if (problem != nullptr) *problem = "link directory " + dir + ": " + why;
    return UniqueFd();
  };
  // Only the last component is made; an existing one is checked, never repaired: a
  // directory someone else made or opened up is not ours to take over.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return refuse(std::string("cannot be made: ") + std::strerror(errno));
  }
  // O_NOFOLLOW with O_DIRECTORY refuses a symbolic link, even one to a fine directory: a
  // link could be turned elsewhere at any time by whoever owns it.
  UniqueFd fd(open(dir.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) {
    const int err = errno;
    struct stat st {};
    if (lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return refuse("a symbolic link");
    if (err == ENOTDIR) return refuse("not a directory");
    return refuse(std::strerror(err));
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return refuse("not a directory");
  if (st.st_uid != geteuid()) {
    return refuse("owned by uid " + std::to_string(st.st_uid) + ", not by this user (uid " +
                  std::to_string(geteuid()) + ")");
  }
  if ((st.st_mode & 077) != 0) {
    return refuse("open to other users (mode " + ModeText(st.st_mode) + ", 0700 wanted)");
  }
  return fd;
}

std::string LinkDirectory(std::string* problem) {
  std::string dir;
  if (!OpenLinkDirectory(&dir, problem).Valid()) return {};
  return dir;
}

std::string LinkEscapeCaption(const std::string& caption) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : caption) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       b == '.' || b == '_' || b == '-';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

std::string LinkPathFor(const std::string& caption) {
  const std::string dir = LinkDirectory();
  if (dir.empty()) return {};
  return dir + "/" + LinkEscapeCaption(caption);
}

bool LinkWindowExists(const std::string& caption) {
  if (!UsableName(LinkEscapeCaption(caption))) return false;
  const std::string path = LinkPathFor(caption);
  return SocketFileAt(path) && ProbePath(path) == 0;
}

LinkEndpoint::~LinkEndpoint() {
  Unbind();
}

bool LinkEndpoint::Bind(const std::string& caption) {
  Unbind();
  if (!UsableName(LinkEscapeCaption(caption))) return false;
  const std::string path = LinkPathFor(caption);
  const auto a = AddressFor(path);
  if (!a) return false;
  UniqueFd fd = DatagramSocket(true);
  if (!fd.Valid()) return false;
  const auto* addr = reinterpret_cast<const sockaddr*>(&a->addr);
  if (bind(fd.Get(), addr, a->length) != 0) {
    if (errno != EADDRINUSE) return false;
    // Only a socket of our own that nobody holds is taken over; a live window, another
    // user's socket, a symbolic link or any other kind of file at the path is left alone.
    struct stat st {};
    if (!SocketFileAt(path, &st) || st.st_uid != geteuid()) return false;
    if (ProbePath(path) != ECONNREFUSED) return false;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    if (bind(fd.Get(), addr, a->length) != 0) return false;
  }
  fd_ = fd.Release();
  caption_ = caption;
  path_ = path;
  return true;
}

void LinkEndpoint::Unbind() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(path_.c_str());
  caption_.clear();
  path_.clear();
  setAside_.clear();
}

std::vector<LinkIncoming> LinkEndpoint::ReceivePending() {
  std::vector<LinkIncoming> out(std::make_move_iterator(setAside_.begin()),
                                std::make_move_iterator(setAside_.end()));
  setAside_.clear();
  if (fd_ < 0) return out;
  LinkIncoming in;
  while (ReceiveOne(fd_, in)) {
    // A reply here belongs to a Send that has already given up.
    if (in.msg.message != kLinkReplyMessage) out.push_back(in);
  }
  return out;
}

void LinkEndpoint::Reply(const LinkIncoming& to, std::uint32_t result) {
  // A sender that did not ask for an answer would only have to throw it away.
  if (fd_ < 0 || to.senderPath.empty() || (to.msg.flags & kLinkReplyWanted) == 0) return;
  // The sender's address is whatever it bound; only one in the link directory is answered.
  const std::string dir = LinkDirectory();
  const std::string& from = to.senderPath;
  if (dir.empty() || from.size() <= dir.size() + 1 || from.compare(0, dir.size(), dir) != 0 ||
      from[dir.size()] != '/') {
    return;
  }
  const std::string name = from.substr(dir.size() + 1);
  if (!UsableName(name) || name.find('/') != std::string::npos) return;
  SendTo(from, LinkMessage{kLinkReplyMessage, result, 0, 0});
}

bool LinkEndpoint::Post(const std::string& caption, std::uint32_t message, std::uint32_t wParam,
                        std::uint32_t lParam) {
  if (fd_ < 0 || !UsableName(LinkEscapeCaption(caption))) return false;
  return SendTo(LinkPathFor(caption), LinkMessage{message, wParam, lParam, 0});
}

std::optional<std::uint32_t> LinkEndpoint::Send(const std::string& caption, std::uint32_t message,
                                                std::uint32_t wParam, std::uint32_t lParam,
                                                int timeoutMs) {
  if (fd_ < 0 || !UsableName(LinkEscapeCaption(caption))) return std::nullopt;
  const std::string target = LinkPathFor(caption);
  if (!SendTo(target, LinkMessage{message, wParam, lParam, kLinkReplyWanted})) {
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    LinkIncoming in;
    while (ReceiveOne(fd_, in)) {
      if (in.msg.message == kLinkReplyMessage) {
        if (in.senderPath == target) return in.msg.wParam;
        continue;  // a late reply from some earlier Send
      }
      setAside_.push_back(in);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return std::nullopt;
  }
}

bool LinkEndpoint::SendTo(const std::string& path, const LinkMessage& m) {
  const auto a = AddressFor(path);
  if (fd_ < 0 || !a || !SocketFileAt(path)) return false;
  std::uint8_t buffer[kDatagramSize];
  PutLe32(buffer, m.message);
  PutLe32(buffer + 4, m.wParam);
  PutLe32(buffer + 8, m.lParam);
  PutLe32(buffer + 12, m.flags);
  for (;;) {
    const ssize_t n = sendto(fd_, buffer, sizeof buffer, 0,
                             reinterpret_cast<const sockaddr*>(&a->addr), a->length);
    if (n >= 0) return static_cast<std::size_t>(n) == sizeof buffer;
    // EAGAIN means the receiver's queue is full: a window that does not read its messages
    // is treated like one that is gone, rather than blocking the caller.
    if (errno != EINTR) return false;
  }
}

}  // namespace plat
