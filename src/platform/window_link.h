// The window link to the hall: top-level windows found by caption and the messages they
// exchange, carried by Unix datagram sockets in one directory.
//
// Protocol (the stand-in hall and outside tests speak it too):
// - Directory: $TARMJ_LINK_DIR, else $XDG_RUNTIME_DIR/tarmj-link, else
//   /tmp/tarmj-link-<uid>; created with mode 0700. Whichever is chosen is used only when
//   it is a real directory (not a symbolic link), owned by the user and closed to everyone
//   else; otherwise the link does not work at all and the client fails at start-up.
// - Only sockets found in the directory itself are used: a symbolic link or any other kind
//   of file at a window's path counts as no window, and binding leaves it alone.
// - A window takes part by binding a datagram socket at <directory>/<escaped caption>:
//   the caption's UTF-8 bytes, every byte outside A-Z a-z 0-9 . _ - written as %XX.
// - A window exists when a datagram socket at its path accepts a connect.
// - Every datagram is 16 bytes: message, wParam, lParam, flags, each an unsigned 32-bit
//   little-endian number. Flags bit 0: the sender waits for a reply.
// - A reply goes to the sender's address: message 0xFFFFFFFF, wParam = result, lParam 0,
//   flags 0. A sender waits for it at most 2 s.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace plat {

struct LinkMessage {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::uint32_t lParam = 0;
  std::uint32_t flags = 0;
};

constexpr std::uint32_t kLinkReplyWanted = 1;
constexpr std::uint32_t kLinkReplyMessage = 0xFFFFFFFFu;
constexpr int kLinkReplyTimeoutMs = 2000;

// The link directory, made (0700) when missing. Empty when it cannot be used safely;
// *problem (when given) then names the directory and what is wrong with it.
std::string LinkDirectory(std::string* problem = nullptr);
// The same directory checked the same way, opened (O_PATH) for work relative to it, so that
// what is checked is what is used even if the path is swapped meanwhile. *path receives
// its path; invalid, with *problem set, when it cannot be used.
UniqueFd OpenLinkDirectory(std::string* path, std::string* problem);
std::string LinkEscapeCaption(const std::string& caption);
// Empty when the directory cannot be used (every use of the path then fails).
std::string LinkPathFor(const std::string& caption);

// True when a window with this caption is bound and alive (a stale file counts as absent).
bool LinkWindowExists(const std::string& caption);

struct LinkIncoming {
  LinkMessage msg;
  std::string senderPath;  // where a reply goes; empty when the sender is unbound
};

// One window's end of the link. Not copyable; the socket file is removed on Unbind and
// on destruction.
class LinkEndpoint {
 public:
  LinkEndpoint() = default;
  ~LinkEndpoint();
  LinkEndpoint(const LinkEndpoint&) = delete;
  LinkEndpoint& operator=(const LinkEndpoint&) = delete;

  // Binds at the caption's path, replacing a stale socket of our own. False when another
  // live window holds the caption, something else is at the path (a symbolic link, a file,
  // another user's socket: left as it is) or the socket cannot be made.
  bool Bind(const std::string& caption);
  void Unbind();
  bool IsBound() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Path() const { return path_; }

  // Datagrams that have arrived, without blocking (including ones set aside while Send
  // waited for its reply). Replies that arrive late are dropped.
  std::vector<LinkIncoming> ReceivePending();
  // Answers a sender bound in the link directory; a sender elsewhere is not answered.
  void Reply(const LinkIncoming& to, std::uint32_t result);

  // Post: false when the window is not found. Send: the reply's wParam, or nullopt when
  // the window is not found or does not answer within timeoutMs. While Send waits nothing
  // else is delivered; other datagrams are kept for ReceivePending.
  bool Post(const std::string& caption, std::uint32_t message, std::uint32_t wParam = 0,
            std::uint32_t lParam = 0);
  std::optional<std::uint32_t> Send(const std::string& caption, std::uint32_t message,
                                    std::uint32_t wParam = 0, std::uint32_t lParam = 0,
                                    int timeoutMs = kLinkReplyTimeoutMs);

 private:
  bool SendTo(const std::string& path, const LinkMessage& m);
  int fd_ = -1;
  std::string caption_;
  std::string path_;
  std::deque<LinkIncoming> setAside_;
};

}  // namespace plat
