// The window link carried by Unix datagram sockets: paths, existence tests, binding, and
// the 16-byte messages with their replies.
//
// A socket address holds at most 107 path bytes and its terminating NUL (sun_path is 108
// bytes on Linux). A caption whose escaped path does not fit cannot take part: Bind, Post,
// Send and LinkWindowExists then fail as for an absent window rather than cut the path.
#include "platform/window_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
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

}  // namespace

std::string LinkDirectory() {
  std::string dir;
  if (const char* env = std::getenv("TARMJ_LINK_DIR"); env != nullptr && *env != '\0') {
    dir = env;
  } else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
    dir = std::string(run) + "/tarmj-link";
  } else {
    dir = "/tmp/tarmj-link-" + std::to_string(getuid());
  }
  // Only the last component is made; an existing directory is left as it is.
  mkdir(dir.c_str(), 0700);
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
  return LinkDirectory() + "/" + LinkEscapeCaption(caption);
}

bool LinkWindowExists(const std::string& caption) {
  if (!UsableName(LinkEscapeCaption(caption))) return false;
  return ProbePath(LinkPathFor(caption)) == 0;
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
    // Only a socket nobody holds is taken over; a live window or some other kind of file
    // at the path is left alone.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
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
  SendTo(to.senderPath, LinkMessage{kLinkReplyMessage, result, 0, 0});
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
  if (fd_ < 0 || !a) return false;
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
